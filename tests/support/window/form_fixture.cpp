/*
 * Sets up a main window on a temporary program folder with the Wav folder linked in. It also
 * installs a recording audio backend, a 1920x1080 screen and a fixed clock, and the destructor
 * undoes these globals. Settings edits the ini, which Start writes before building the window. The
 * free functions help assertions: the bounding box of ink, ellipsis detection, column fit, text
 * extent and expected speech snippets.
 */
#include "tests/support/window/form_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "common/drawing.h"
#include "platform/screen.h"
#include "program/kinds_table.h"
#include "speech/wavy.h"

FormFixture::FormFixture() {
    std::filesystem::create_directory_symlink(std::filesystem::path(HL_PROGRAM_DIR) / "Wav",
                                              dir_ / "Wav");
    SetAudioBackend(&audio);
    SetScreenSize(ScreenSize{1920, 1080});
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0));
    ini_.Obecne.Asynchro = true;
}

namespace {

// With HL_CAPTURE_DIR set, every window test leaves the last canvas and the last phrase of its
// window there (<suite>.<test>.png and .txt), so that two builds can be compared file by file.
void CaptureLastState(TForm1& form) {
    const QByteArray dir = qgetenv("HL_CAPTURE_DIR");
    if (dir.isEmpty()) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Slashes in parameterized test names would create subfolders, so they become underscores.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string base = dir.toStdString() + "/" + name;
    form.canvasImage().save(QString::fromStdString(base + ".png"), "PNG");
    std::ofstream phrase(base + ".txt", std::ios::binary);
    for (const std::string& snippet : form.Speech().Snippets()) phrase << snippet << '\n';
}

} // namespace

FormFixture::~FormFixture() {
    // Captured before the window is destroyed, because the canvas and the speech belong to it.
    if (form_) CaptureLastState(*form_);
    form_.reset();
    // Nothing may still play from the recording backend once it goes.
    SetAudioBackend(nullptr);
    SetScreenSize(std::nullopt);
    SetClock(std::nullopt);
}

void FormFixture::Settings(const std::function<void(TIni&)>& change) {
    change(ini_);
}

TForm1& FormFixture::Start(const std::vector<std::string>& parameters) {
    // Uses the program's own kinds table.
    return Start(parameters, ProgramKinds());
}

TForm1& FormFixture::Start(const std::vector<std::string>& parameters, KindTable kinds) {
    // The settings are written here, so a Settings call made after Start no longer reaches the
    // window.
    UlozIni(ini_, dir_.path());
    TForm1Setup setup;
    setup.launch = ParseLaunchParameters(parameters, kinds);
    setup.programFolder = dir_.path();
    setup.programPath = dir_ / "hlasovnik";
    setup.tempFolder = temp_.path();
    setup.kinds = kinds;
    form_ = std::make_unique<TForm1>(std::move(setup));
    bool drawn = false;
    QObject::connect(form_.get(), &TForm1::FirstDrawn, [&drawn] { drawn = true; });
    form_->show();
    // The result is not checked: after 5 s without FirstDrawn, the form is returned anyway.
    WaitFor([&drawn] { return drawn; }, 5000);
    return *form_;
}

bool FormFixture::WaitFor(const std::function<bool()>& done, int milliseconds) {
    return QTest::qWaitFor(done, milliseconds);
}

void FormFixture::SaveScreenshot(const std::string& name) const {
    // Only valid after Start, because form_ is dereferenced without a check.
    form_->canvasImage().save(QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/" + name),
                              "PNG");
}

TColor PixelAt(const QImage& image, int x, int y) {
    return FromQRgb(image.pixel(x, y));
}

QRect Ink(const QImage& image, QRect area, const std::function<bool(TColor)>& test) {
    QRect box;
    // The area is clipped to the image first, so no pixel outside it is read. Each passing pixel
    // grows the box by union. Example: passing pixels at (3,4) and (7,5) give a box from x 3 to 7
    // and y 4 to 5.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(PixelAt(image, x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

bool EndsInEllipsis(const QImage& image, QRect box, const std::function<bool(TColor)>& ink) {
    box &= image.rect();
    if (box.isEmpty()) return false;
    // Walking left from the right edge, three times, empty columns are skipped and the next run of
    // inked columns forms one blob. Each blob must be at most small+1 columns wide and small rows
    // tall, with its top in the lower half. Example: a box 20 rows tall at y 0 gives small 5, so a
    // dot may be 6 wide, 5 tall and begin at y 10 or lower.
    const int small = std::max(2, box.height() / 4);
    int x = box.right();
    for (int dot = 0; dot < 3; ++dot) {
        const auto inked = [&](int column, int& top, int& bottom) {
            bool any = false;
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (ink(PixelAt(image, column, y))) {
                    if (!any) top = y;
                    bottom = y;
                    any = true;
                }
            return any;
        };
        int top = 0, bottom = 0;
        while (x >= box.left() && !inked(x, top, bottom)) --x;
        // Reaching the left edge before three blobs are found means no ellipsis.
        if (x < box.left()) return false;
        int blobTop = box.bottom(), blobBottom = box.top(), width = 0;
        for (; x >= box.left() && inked(x, top, bottom); --x, ++width) {
            blobTop = std::min(blobTop, top);
            blobBottom = std::max(blobBottom, bottom);
        }
        if (width > small + 1 || blobBottom - blobTop + 1 > small ||
            blobTop < box.top() + box.height() / 2)
            return false;
    }
    return true;
}

::testing::AssertionResult InColumn(const QImage& image, const ColumnText& text) {
    // The checks run in order and the first failure is reported: some ink, ink within [left,
    // right), an ellipsis exactly when cut, and a cut text ending within 40 pixels of right.
    // Example: with right 300, a cut text whose ink ends at 255 fails, since 255 < 260.
    const QRect ink = Ink(image, text.band, text.ink);
    if (ink.isEmpty()) return ::testing::AssertionFailure() << text.what << ": no ink";
    if (ink.left() < text.left || ink.right() >= text.right)
        return ::testing::AssertionFailure()
               << text.what << ": ink from " << ink.left() << " to " << ink.right()
               << ", the column from " << text.left << " to before " << text.right;
    const bool ellipsis = EndsInEllipsis(image, ink, text.ink);
    if (ellipsis != text.cut)
        return ::testing::AssertionFailure()
               << text.what << (text.cut ? ": does not end in \"…\"" : ": ends in \"…\"");
    // Cut, it fills its column up to about a letter.
    if (text.cut && ink.right() < text.right - 40)
        return ::testing::AssertionFailure()
               << text.what << ": cut at " << ink.right() << ", far before " << text.right;
    return ::testing::AssertionSuccess();
}

QSize Extent(std::string_view text, int size, FontStyles style) {
    // The scratch image only gives TextExtent a canvas to carry the font size and style.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas c(scratch);
    c.font.size = size;
    c.font.style = style;
    return TextExtent(c, text);
}

std::vector<std::string> Said(const std::function<void(TWavy&)>& say,
                              const std::filesystem::path& folder) {
    // A fresh TWavy has a phrase begun before say runs, so Items holds only the snippets that say
    // added.
    TWavy speech;
    speech.Open(folder, false, false);
    speech.BeginPhrase();
    say(speech);
    return speech.Items();
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    // Parts are joined in argument order, with duplicates kept.
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
