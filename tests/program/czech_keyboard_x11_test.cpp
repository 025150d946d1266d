// Digit keys on the Czech keyboard layout, in the program as a user starts it on a real X server
// (the test runs under Xvfb): the number row types "+ ě š č ř ž ý á í é" there, and each of its
// keys must still act as its digit. The keys are pressed through XTest, as a keyboard does, so
// they go through the server's layout.

#include <gtest/gtest.h>

#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sstream>

#include "settings/ini.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

// Presses and releases a physical key (its X keycode) in the window, as the keyboard would.
void PressKey(Display* display, Window window, unsigned int keycode) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XSync(display, False);
    Pause(150);
}

// The spoken phrases of a transcript, one per "phrase:" line.
std::vector<std::string> Phrases(const std::string& transcript) {
    std::vector<std::string> phrases;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("phrase: ")) phrases.push_back(line.substr(8));
    return phrases;
}

TEST(CzechKeyboard, NumberRowKeysSpeakTheirDigits) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ASSERT_EQ(QProcess::execute("setxkbmap", {"cz"}), 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
    // The number row (keycodes 10 … 19 for 1 … 9, 0) types the Czech letters now.
    const KeySym czechRow[] = {XK_plus,   XK_ecaron, XK_scaron, XK_ccaron, XK_rcaron,
                               XK_zcaron, XK_yacute, XK_aacute, XK_iacute, XK_eacute};
    for (unsigned int i = 0; i < 10; ++i)
        ASSERT_EQ(XkbKeycodeToKeysym(display, static_cast<KeyCode>(10 + i), 0, 0), czechRow[i]);

    TIni ini;
    ini.Hodiny.Cas = 60;
    ProgramFolder folder;
    folder.Settings(ini);
    const auto started = folder.Start({"HODINY"}, {"HLASOVNIK_TRANSCRIPT=1"});
    QProcess& program = *started;
    const long pid = static_cast<long>(program.processId());
    const auto window = x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid == pid && w.width == 400; }, 20000);
    ASSERT_TRUE(window);

    // The clock speaks first; the keys follow its phrase.
    std::string transcript;
    for (int attempt = 0; attempt < 100 && Phrases(transcript).empty(); ++attempt) {
        program.waitForReadyRead(100);
        transcript += program.readAllStandardError().toStdString();
    }
    ASSERT_EQ(Phrases(transcript).size(), 1u) << transcript;
    for (unsigned int keycode = 10; keycode <= 19; ++keycode)
        PressKey(display, window->id, keycode);
    PressKey(display, window->id, XKeysymToKeycode(display, XK_Escape));
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    XCloseDisplay(display);

    // After the clock's own phrase, one per key: 1 … 9, 0.
    transcript += program.readAllStandardError().toStdString();
    std::vector<std::string> phrases = Phrases(transcript);
    ASSERT_FALSE(phrases.empty());
    phrases.erase(phrases.begin());
    std::vector<std::string> digits;
    for (const char* digit : {"1", "2a", "3", "4", "5", "6", "7", "8", "9", "0"})
        digits.push_back(std::string(digit) + ".wav pause:0.5 konec.wav");
    EXPECT_EQ(phrases, digits);
}

} // namespace
