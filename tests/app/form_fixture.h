#pragma once
// A main window on its own program folder (settings written there, the default sound set linked
// in), with the sound recorded instead of played and the clock and screen fixed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio.h"
#include "datetime.h"
#include "form1.h"
#include "ini.h"
#include "temp_dir.h"

class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    // Settings the window will load (written as the program's settings file).
    void Settings(const std::function<void(TIni&)>& change);
    // Creates and shows the window for the launch parameters and waits for its first display.
    TForm1& Start(const std::vector<std::string>& parameters);
    TForm1& form() { return *form_; }
    const std::filesystem::path& programFolder() const { return dir_.path(); }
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

// The colour 0x00BBGGRR of a canvas pixel.
TColor PixelAt(const QImage& image, int x, int y);
