#pragma once
// A main window on its own program folder (settings written there, the default sound set linked
// in), with the sound recorded instead of played and the clock and screen fixed. It shows the
// program's kinds, or those of a table of the test's own.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/main/form1.h"
#include "common/canvas.h"
#include "common/datetime.h"
#include "platform/audio.h"
#include "settings/ini.h"
#include "tests/support/temp_dir.h"

class TWavy;

class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    // Settings the window will load (written as the program's settings file).
    void Settings(const std::function<void(TIni&)>& change);
    // Creates and shows the window for the launch parameters and waits for its first display.
    TForm1& Start(const std::vector<std::string>& parameters);
    TForm1& Start(const std::vector<std::string>& parameters, KindTable kinds);
    TForm1& form() { return *form_; }
    const std::filesystem::path& programFolder() const { return dir_.path(); }
    // The temporary folder the window makes its working folder in.
    const std::filesystem::path& tempFolder() const { return temp_.path(); }
    // Processes events until `done` or the time runs out; returns `done()`.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds);
    // Copies the canvas into the build folder's screenshots for people to look at.
    void SaveScreenshot(const std::string& name) const;

    RecordingAudio audio;

private:
    TempDir dir_;
    TempDir temp_;
    TIni ini_;
    std::unique_ptr<TForm1> form_;
};

// The object of the kind the window shows, as its class; the test program stops when it is
// another.
template <class Kind> Kind& ShownKind(const TForm1& form) {
    auto* kind = dynamic_cast<Kind*>(form.CurrentKind());
    if (!kind) std::abort();
    return *kind;
}

// The colour 0x00BBGGRR of a canvas pixel, and its channels.
TColor PixelAt(const QImage& image, int x, int y);
inline int Red(TColor c) {
    return static_cast<int>(c & 0xFF);
}
inline int Green(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int Blue(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The smallest rectangle around the pixels of the area that pass the test; empty when none.
QRect Ink(const QImage& image, QRect area, const std::function<bool(TColor)>& test);

// Whether the text whose ink (pixels passing `ink`) fills `box` ends in "…": its last three blobs
// of ink, column by column from the right, are dots, small and in the lower half of the line,
// where a letter cut off would stand tall.
bool EndsInEllipsis(const QImage& image, QRect box, const std::function<bool(TColor)>& ink);

// One text that must stay in its column: the ink in `band` (its line, from the column's left
// edge to past its right edge) lies from `left` to before `right`; a text that is `cut` ends in
// "…" close to `right`, one that is not shows no "…".
struct ColumnText {
    std::string what;
    QRect band;
    int left, right;
    std::function<bool(TColor)> ink;
    bool cut;
};
::testing::AssertionResult InColumn(const QImage& image, const ColumnText& text);

// The size of a text in the canvas font of this size and style.
QSize Extent(std::string_view text, int size, FontStyles style);

// The snippets `say` gives on a speech object of its own over the sound set in `folder`: what a
// phrase is expected to hold, built as the program builds it.
std::vector<std::string> Said(const std::function<void(TWavy&)>& say,
                              const std::filesystem::path& folder);
// The snippet lists one after the other.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);
