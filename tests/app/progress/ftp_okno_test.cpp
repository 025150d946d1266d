#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "app/progress/core_windows.h"
#include "app/progress/ftp_okno.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "update/ftp_klient.h"

namespace {

constexpr const char* kFolder = "/www/soft_update/hlasovnik/";

// The own progress window while it shows.
const TFTP_Okno* ShownWindow() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (const auto* window = dynamic_cast<const TFTP_Okno*>(w); window && window->isVisible())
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
    EXPECT_FALSE(client.FromFTP("data.bin", local / "data.bin", 300000));
    EXPECT_EQ(seenMaximum, 300000);
    EXPECT_EQ(lastValue, 300000);
    EXPECT_EQ(seenText, "Stahuji soubor data.bin...");
    EXPECT_EQ(windowText, "Stahuji soubor data.bin...");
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
    EXPECT_EQ(window.size(), QSize(240, 60));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    const QLabel* label = window.Popisek();
    const QProgressBar* gauge = window.Ukazatel();
    EXPECT_EQ(label->text(), "Stahuji soubor update.ini...");
    EXPECT_NEAR(label->x() + label->width() / 2, 120, 2);
    EXPECT_EQ(gauge->height(), 20);
    EXPECT_EQ(gauge->y(), 2 * label->y() + label->fontMetrics().height());
    EXPECT_NEAR(gauge->x() + gauge->width() / 2, 120, 2);
    EXPECT_EQ(gauge->value(), 400);
    EXPECT_EQ(gauge->maximum(), 1000);
    if (const QByteArray shot = qgetenv("HLASOVNIK_SCREENSHOT"); !shot.isEmpty())
        window.grab().save(QString::fromLocal8Bit(shot));
    // A size beyond the gauge's range is scaled, not wrapped.
    window.Start(std::string("x"), 6'000'000'000LL);
    window.Progress(3'000'000'000LL);
    EXPECT_GT(gauge->maximum(), 0);
    EXPECT_NEAR(static_cast<double>(gauge->value()) / gauge->maximum(), 0.5, 0.01);
}
