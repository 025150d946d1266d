/*
 * Tests the lookup of desktop applications: which program is the default for a MIME type, an
 * extension or a file, and how the Exec line of its .desktop entry becomes a program and an
 * argument list. The Desktop fixture builds a private desktop inside a TempDir through TestDesktop
 * and points PATH and TMPDIR into it. It saves each variable it changes, once, so that TearDown
 * can restore or unset it. Its helpers write executable scripts, .desktop entries under
 * data/applications and mimeapps.list files, which each test combines before asking for a result.
 */
#include "platform/desktop.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"

#include <gtest/gtest.h>

#include <QMimeDatabase>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private desktop: XDG folders, PATH and TMPDIR inside a temporary folder.
class Desktop : public ::testing::Test {
protected:
    // PATH holds only the private bin folder, so a program is found by name only if the test wrote
    // it there with Program.
    void SetUp() override {
        Set("PATH", (dir_ / "bin").string());
        Set("TMPDIR", (dir_ / "tmp").string());
        for (const char* d : {"bin", "tmp"}) fs::create_directories(dir_ / d);
    }
    void TearDown() override {
        // Puts back each variable changed through Set. A variable that was unset before the test
        // is unset again rather than left empty.
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

    // The old value is saved only on the first change, so a second Set on the same name cannot
    // overwrite the saved value with the test's own.
    void Set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    // An executable file in the private PATH (or at `place`).
    fs::path Program(const std::string& name, const fs::path& place = {}) {
        const fs::path file = place.empty() ? dir_ / "bin" / name : place / name;
        fs::create_directories(file.parent_path());
        // TempDir::write takes a path relative to the temporary folder, so the absolute file path
        // is made relative first.
        dir_.write(fs::relative(file, dir_.path()).string(), "#!/bin/sh\n");
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    // Writes a minimal application entry under data/applications; extra lines such as MimeType,
    // Icon or Hidden are appended after Exec.
    void Entry(const std::string& relative, const std::string& exec,
               const std::string& extra = "") {
        dir_.write("data/applications/" + relative,
                   "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n" + extra);
    }
    // where is a folder relative to the temporary folder, such as "config" for the user's list or
    // "share/applications" for a data folder's list.
    void Associations(const std::string& where, const std::string& text) {
        dir_.write(where + "/mimeapps.list", text);
    }

    TempDir dir_;
    // desktop_ is built from dir_.path(), which works only because dir_ is declared first and
    // members are initialised in declaration order.
    TestDesktop desktop_{dir_.path()};
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(Desktop, TextEditorIsTheDefaultForPlainText) {
    // The editor sits in a folder outside PATH and its name has a blank, so the Exec line must be
    // unquoted to find it; %F adds nothing to the program path.
    const fs::path editor = Program("my editor", dir_ / "apps");
    Entry("editor.desktop", "\"" + editor.string() + "\" %F");
    Associations("config", "[Default Applications]\ntext/plain=editor.desktop;\n");
    EXPECT_EQ(TextEditorCommand(), editor);
    // A type derived from plain text (C source) falls back to the plain-text default.
    EXPECT_EQ(FindAssociatedProgram("c"), editor);
}

TEST_F(Desktop, AssociatedProgramByExtensionOrFile) {
    const fs::path browser = Program("browser");
    // The Exec line names the program bare, so it is resolved through the private PATH.
    Entry("web-browser.desktop", "browser --new-window %u"); // found in PATH
    // gone.desktop has no entry, so the lookup goes on to the next id in the list.
    Associations("config", "[Default Applications]\ntext/html=gone.desktop;web-browser.desktop\n");
    // The extension works with or without its dot, and as part of a file name.
    for (const char* asked : {"htm", ".htm", "page.htm"})
        EXPECT_EQ(FindAssociatedProgram(asked), browser) << asked;
    EXPECT_FALSE(fs::exists(dir_ / "tmp/_.htm")); // the stand-in file is gone again
    // A real file with HTML content, looked up by the file itself rather than by a name alone.
    const fs::path page = dir_.write("page.html", "<html><body>x</body></html>");
    EXPECT_EQ(FindAssociatedProgram(page), browser);
}

TEST_F(Desktop, PrecedenceAndFallbacks) {
    const fs::path first = Program("first"), second = Program("second"), third = Program("third");
    Entry("first.desktop", "first %f", "MimeType=image/png;\n");
    // An entry in a subfolder gets an id made from the subfolder and the file name joined by a
    // dash.
    Entry("kde/second.desktop", "second %f"); // id "kde-second.desktop"
    Entry("third.desktop", "third %f", "MimeType=image/gif;image/png;\n");
    // The user's config list wins over the data folders' list.
    Associations("config", "[Default Applications]\nimage/png=kde-second.desktop\n");
    Associations("share/applications", "[Default Applications]\nimage/png=third.desktop\n");
    EXPECT_EQ(DefaultApplicationFor("image/png"), second);
    // Without a default: the installed applications for the type, less the removed ones.
    Associations("config", "[Removed Associations]\nimage/png=first.desktop\n");
    Associations("share/applications", "");
    EXPECT_EQ(DefaultApplicationFor("image/png"), third);
    // A hidden entry does not count.
    Entry("third.desktop", "third %f", "MimeType=image/png;\nHidden=true\n");
    EXPECT_EQ(DefaultApplicationFor("image/png"), fs::path());
}

TEST_F(Desktop, CommandIsTheWholeExecLineWithItsFieldCodes) {
    // Launchers in the private PATH, so the Exec lines below resolve to real files there.
    Program("flatpak");
    Program("env");
    Program("sh");
    const fs::path app = Program("my app", dir_ / "apps");
    // The target holds a blank and a %, so it must pass as one argument with no splitting and no
    // field-code expansion.
    const std::string url = "http://www.localhost/a b?c=%C1";
    struct Case {
        const char* name;
        std::string exec;
        const char* program;
        std::vector<std::string> arguments; // "TARGET" stands for the target, "ENTRY" for the file
    };
    // Expected expansions: %u, %U and %f become the target as one word, or part of one as in
    // --file=. %i becomes "--icon" and the Icon value, and %c the localised Name. %k becomes the
    // entry's path, %% a single % and %d nothing. A quoted "%f stays" is kept literally. In double
    // quotes, backslash escapes quote, dollar, backquote and itself; single quotes keep
    // everything.
    const Case cases[] = {
        {"flatpak",
         "flatpak run --branch=stable --command=firefox --file-forwarding org.mozilla.firefox "
         "@@u %u @@",
         "flatpak",
         {"run", "--branch=stable", "--command=firefox", "--file-forwarding", "org.mozilla.firefox",
          "@@u", "TARGET", "@@"}},
        {"snap",
         "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop "
         "/snap/bin/firefox %U",
         "env",
         {"BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop",
          "/snap/bin/firefox", "TARGET"}},
        {"shell, standard quoting",
         R"(sh -c "exec editor \"\$1\" \\\\ \`x\`" sh %f)",
         "sh",
         {"-c", R"(exec editor "$1" \ `x`)", "sh", "TARGET"}},
        {"shell, single quotes",
         R"(sh -c 'exec editor "$1"' sh %f)",
         "sh",
         {"-c", R"(exec editor "$1")", "sh", "TARGET"}},
        {"path with spaces, the other codes",
         "\"" + app.string() + "\" %i --name=%c %k 100%% %d \"%f stays\" --file=%f",
         "my app",
         {"--icon", "app-icon", "--name=Prohlížeč", "ENTRY", "100%", "%f stays", "--file=TARGET"}},
        {"no field code: the target is appended",
         "flatpak run org.app",
         "flatpak",
         {"run", "org.app", "TARGET"}},
    };
    // The path that %k must produce, the entry being rewritten on each pass.
    const fs::path entry = dir_ / "data/applications/web.desktop";
    Associations("config", "[Default Applications]\ntext/html=web.desktop\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry("web.desktop", c.exec, "Icon=app-icon\nName[cs]=Prohlížeč\n");
        std::vector<std::string> expected;
        for (std::string a : c.arguments) {
            // TARGET may be a whole argument or part of one ("--file=TARGET"), so only that part
            // is replaced.
            if (const auto at = a.find("TARGET"); at != std::string::npos) a.replace(at, 6, url);
            expected.push_back(a == "ENTRY" ? entry.string() : a);
        }
        // With a Czech LANG, %c takes the value of Name[cs] rather than Name.
        Set("LANG", "cs_CZ.UTF-8");
        const DesktopCommand command = AssociatedCommand("htm", url);
        EXPECT_FALSE(command.program.empty());
        EXPECT_EQ(command.program.filename(), c.program);
        EXPECT_EQ(command.arguments, expected);
        // The program-only lookup must agree with the program of the full command.
        EXPECT_EQ(FindAssociatedProgram("htm"), command.program);
    }
    // Without a target the file codes vanish; an unfinished quote makes no command.
    Entry("web.desktop", "flatpak run org.app %U --x");
    // With an empty target, %U is dropped rather than passed as an empty argument; "--x" after it
    // stays.
    EXPECT_EQ(DefaultCommandFor("text/html", "").arguments,
              (std::vector<std::string>{"run", "org.app", "--x"}));
    // The unfinished double quote makes the Exec line unreadable, so no program is returned.
    Entry("web.desktop", "flatpak \"run");
    EXPECT_EQ(DefaultCommandFor("text/html", url).program, fs::path());
}

TEST_F(Desktop, PackagedApplicationsReceiveThePage) {
    // Launchers that note their arguments, one per line, in a file beside them.
    const std::string noteArguments = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                      "done > \"$0.args\"\n";
    for (const char* name : {"flatpak", "env"}) {
        dir_.write(std::string("bin/") + name, noteArguments);
        fs::permissions(dir_ / "bin" / name, fs::perms::owner_all);
    }
    Associations("config", "[Default Applications]\ntext/html=web.desktop\n");
    // The page carries percent escapes, which must reach the launcher unchanged and not be decoded
    // or read as field codes.
    const std::string page = "http://www.localhost/rezident/marela.php?sel=KALEND%C1%D8";
    struct Case {
        const char* exec;
        const char* launcher;
        std::string arguments;
    };
    const Case cases[] = {
        {"flatpak run --file-forwarding org.mozilla.firefox @@u %u @@", "flatpak",
         "run\n--file-forwarding\norg.mozilla.firefox\n@@u\n" + page + "\n@@\n"},
        {"env BAMF_DESKTOP_FILE_HINT=/x/firefox_firefox.desktop /snap/bin/firefox %u", "env",
         "BAMF_DESKTOP_FILE_HINT=/x/firefox_firefox.desktop\n/snap/bin/firefox\n" + page + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        Entry("web.desktop", c.exec);
        const DesktopCommand browser = AssociatedCommand("htm", page);
        ASSERT_EQ(browser.program, dir_ / "bin" / c.launcher);
        ASSERT_TRUE(RunProgram(browser.program, browser.arguments, true));
        const fs::path noted = dir_ / "bin" / (std::string(c.launcher) + ".args");
        // Polls for up to 500 × 10 ms = 5 s, since the launcher writes its file while running on
        // its own.
        for (int i = 0; i < 500 && ReadBytes(noted).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ReadBytes(noted), c.arguments);
    }
}

TEST_F(Desktop, NothingAssociated) {
    EXPECT_EQ(FindAssociatedProgram("xyzunknownext"), fs::path());
    EXPECT_EQ(TextEditorCommand(), fs::path());
    // An empty extension finds nothing.
    EXPECT_EQ(FindAssociatedProgram(""), fs::path());
    // No temporary folder for the stand-in file: no result even with an association.
    Program("browser");
    Entry("b.desktop", "browser");
    Associations("config", "[Default Applications]\ntext/html=b.desktop\n");
    // TMPDIR now names a folder that does not exist, so the temporary file for the lookup cannot
    // be made and the result is empty despite b.desktop.
    Set("TMPDIR", (dir_ / "missing").string());
    EXPECT_EQ(FindAssociatedProgram("htm"), fs::path());
}

// Every test program runs on a desktop of its own: the viewers, browsers and editors installed
// on the machine are not there, while the types of files still are.
TEST(TestProgramDesktop, HoldsNoApplicationOfTheMachine) {
    for (const char* type :
         {"image/png", "image/jpeg", "text/html", "text/plain", "inode/directory"})
        EXPECT_EQ(DefaultApplicationFor(type), fs::path()) << type;
    EXPECT_EQ(FindAssociatedProgram("png"), fs::path());
    // The MIME database still maps a .png name to image/png, so the empty results above come from
    // the missing applications, not from unknown types.
    EXPECT_EQ(QMimeDatabase().mimeTypeForFile("a.png", QMimeDatabase::MatchExtension).name(),
              "image/png");
}

TEST(TempFolder, StripsTrailingSeparators) {
    const char* old = std::getenv("TMPDIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // Trailing separators are stripped. The root alone stays "/" (next case), and an unset TMPDIR
    // gives "/tmp".
    setenv("TMPDIR", "/var/tmp///", 1);
    EXPECT_EQ(SystemTempFolder(), "/var/tmp");
    setenv("TMPDIR", "/", 1);
    EXPECT_EQ(SystemTempFolder(), "/");
    unsetenv("TMPDIR");
    EXPECT_EQ(SystemTempFolder(), "/tmp");
    // Only a value that was there before is put back; if TMPDIR was unset, it stays unset from the
    // step above.
    if (saved) setenv("TMPDIR", saved->c_str(), 1);
}

} // namespace
