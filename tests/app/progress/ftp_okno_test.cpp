/*
 * Tests TFTP_Okno, the progress window that the program's FTP transfers show, against a
 * TestFtpServer on loopback. A TFTP_Klient set up with a TFTP_CiziUkazatel reports progress to the
 * caller's gauge and label, and the own window shows alongside them. The tests watch the gauge's
 * valueChanged signal to see the window while a transfer is still running. ShownWindow finds that
 * window among the top-level widgets. A TFTP_Okno made on its own is used to check the layout, the
 * scaling of large sizes and Esc.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/progress/core_windows.h"
#include "app/progress/ftp_okno.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "update/ftp_klient.h"

namespace {

// The remote folder passed to Init. The server.write calls use the same folder without the leading
// slash, relative to the server's root.
constexpr const char* kFolder = "/www/soft_update/hlasovnik/";

// The own progress window while it shows.
TFTP_Okno* ShownWindow() {
    // The list holds every top-level widget, so a dynamic_cast picks out the window. Only a
    // visible one counts, so a window hidden after its transfer gives nullptr.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TFTP_Okno*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

// The program's with-window transfers show the own window as well as a caller's gauge and label;
// the gauge and label are as hidden afterwards as they were before.
TEST(FtpOkno, ATransferDrivesTheOwnWindowAndTheCallersGaugeAndLabel) {
    InstallCoreWindows();
    TestFtpServer server;
    server.write("www/soft_update/hlasovnik/data.bin", std::string(300000, 'd'));
    TempDir local;
    QProgressBar gauge;
    QLabel label;
    int seenMaximum = -1, lastValue = -1;
    QString seenText, windowText;
    // valueChanged fires during the transfer, so this samples the state mid-transfer: the gauge's
    // maximum, the caller's label and the own window's caption. The last values seen stay for the
    // checks after FromFTP returns.
    QObject::connect(&gauge, &QProgressBar::valueChanged, [&](int v) {
        seenMaximum = gauge.maximum();
        lastValue = v;
        seenText = label.text();
        if (const TFTP_Okno* window = ShownWindow()) windowText = window->Popisek()->text();
    });

    TFTP_Klient client;
    TFTP_CiziUkazatel display(&gauge, &label);
    ASSERT_EQ(client.Init("127.0.0.1", TestFtpServer::kUser, kFolder, TestFtpServer::kPassword,
                          true, &display, server.port()),
              kFtpPripojeno);
    // FromFTP gives false here and true for the cancelled download below, so false means the file
    // arrived. The size passed, 300000, becomes the gauge's maximum.
    EXPECT_FALSE(client.FromFTP("data.bin", local / "data.bin", 300000));
    EXPECT_EQ(seenMaximum, 300000);
    EXPECT_EQ(lastValue, 300000);
    EXPECT_EQ(seenText, "Stahuji soubor data.bin...");
    EXPECT_EQ(windowText, "Stahuji soubor data.bin...");
    // The gauge and label were never shown, so these checks prove the transfer leaves them hidden.
    EXPECT_FALSE(gauge.isVisible());
    EXPECT_FALSE(label.isVisible());
    EXPECT_EQ(ShownWindow(), nullptr); // hidden after the transfer
    client.Odpojit();
}

TEST(FtpOkno, ShowsTheStatusCentredAndTheGaugeBelowIt) {
    TFTP_Okno window;
    window.Start(std::string("Stahuji soubor update.ini..."), 1000);
    window.Progress(400);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(240, 95));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    const QLabel* label = window.Popisek();
    const QProgressBar* gauge = window.Ukazatel();
    EXPECT_EQ(label->text(), "Stahuji soubor update.ini...");
    // The window is 240 wide, so a centred widget has its middle at 120. The 2-pixel tolerance
    // allows for integer halving.
    EXPECT_NEAR(label->x() + label->width() / 2, 120, 2);
    EXPECT_EQ(gauge->height(), 20);
    // The gap between the label's text and the gauge equals the label's top margin: label.y + text
    // height + label.y.
    EXPECT_EQ(gauge->y(), 2 * label->y() + label->fontMetrics().height());
    EXPECT_NEAR(gauge->x() + gauge->width() / 2, 120, 2);
    EXPECT_EQ(gauge->value(), 400);
    EXPECT_EQ(gauge->maximum(), 1000);
    // "Storno" under the gauge, centred.
    const QPushButton* storno = window.Storno();
    EXPECT_TRUE(storno->isVisible());
    EXPECT_EQ(storno->text(), "Storno");
    EXPECT_GE(storno->y(), gauge->y() + gauge->height());
    EXPECT_LE(storno->y() + storno->height(), 95);
    EXPECT_NEAR(storno->x() + storno->width() / 2, 120, 2);
    EXPECT_FALSE(window.Zruseno());
    // A screenshot is saved only when HLASOVNIK_SCREENSHOT names a file.
    if (const QByteArray shot = qgetenv("HLASOVNIK_SCREENSHOT"); !shot.isEmpty())
        window.grab().save(QString::fromLocal8Bit(shot));
    // A size beyond the gauge's range is scaled, not wrapped.
    window.Start(std::string("x"), 6'000'000'000LL);
    window.Progress(3'000'000'000LL);
    EXPECT_GT(gauge->maximum(), 0);
    EXPECT_NEAR(static_cast<double>(gauge->value()) / gauge->maximum(), 0.5, 0.01);
}

// "Storno" (or Esc) gives a download up at once: it fails as any failed download, the old file
// stays. Input for other windows is dropped while the window shows.
TEST(FtpOkno, StornoGivesTheDownloadUp) {
    InstallCoreWindows();
    TestFtpFaults faults;
    // 300000 bytes at 20000 a second take 15 s. The transfer is therefore still running when
    // Storno is clicked, and the 10 s bound below shows that the cancel ended it early.
    faults.trickleRate = 20000; // 15 s for the file
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/data.bin", std::string(300000, 'd'));
    TempDir local;
    const std::filesystem::path target = local.write("data.bin", "old");
    QProgressBar gauge;
    QPushButton elsewhere(QStringLiteral("Jinde"));
    elsewhere.show();
    int elsewhereClicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++elsewhereClicks; });
    bool pressed = false;
    // A value of 0 comes before any data, so the click waits for real progress. pressed makes sure
    // Storno is clicked only once, even though later values keep arriving.
    QObject::connect(&gauge, &QProgressBar::valueChanged, [&](int v) {
        if (pressed || v == 0) return;
        TFTP_Okno* window = ShownWindow();
        if (!window) return;
        // This click on another window comes first. elsewhereClicks staying 0 shows that such
        // input is dropped while the window shows.
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
        QTest::mouseClick(window->Storno(), Qt::LeftButton);
        pressed = true;
    });
    TFTP_Klient client;
    TFTP_CiziUkazatel display(&gauge, nullptr);
    ASSERT_EQ(client.Init("127.0.0.1", TestFtpServer::kUser, kFolder, TestFtpServer::kPassword,
                          true, &display, server.port()),
              kFtpPripojeno);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.FromFTP("data.bin", target, 300000));
    EXPECT_TRUE(pressed);
    EXPECT_LT(clock.elapsed(), 10000);
    // The cancelled download leaves the earlier content of the target in place.
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(elsewhereClicks, 0);
    EXPECT_EQ(ShownWindow(), nullptr);
    client.Odpojit();

    // Esc in the window does the same.
    TFTP_Okno window;
    window.Start("x", 10);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.Zruseno());
    // A new Start clears Zruseno, so one cancel does not carry over into the next transfer.
    window.Start("y", 10);
    EXPECT_FALSE(window.Zruseno());
    window.Stop();
}
