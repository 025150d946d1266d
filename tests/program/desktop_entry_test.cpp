// The desktop entry: written into the private desktop's data folder, valid for
// desktop-file-validate, and read back by GLib (as the desktop's menus and docks read it), which
// must start the program of a folder with an awkward name with exactly the kind's keyword. The real
// program installs and removes it from its command line.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "program/desktop_entry.h"
#include "program/kinds_table.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"

namespace fs = std::filesystem;

namespace {

struct Finished {
    int exitCode = -1;
    std::string output;
};

Finished RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll().toStdString();
    return run;
}

// GLib starts the entry, or one of its actions, as a desktop does.
constexpr char kLaunch[] = R"(
import sys, gi
gi.require_version('Gio', '2.0')
from gi.repository import Gio
info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if info is None:
    sys.exit(2)
if len(sys.argv) > 2 and sys.argv[2] == '--icon':
    print(info.get_icon().to_string(), end='')
elif len(sys.argv) > 2:
    info.launch_action(sys.argv[2], None)
else:
    info.launch([], None)
)";

// What the stand-in program was started with, one argument a line; waits for it to run.
std::string LaunchedWith(const fs::path& entry, const fs::path& record, const char* action) {
    fs::remove(record);
    QStringList arguments{QStringLiteral("-c"), QString::fromUtf8(kLaunch),
                          QString::fromStdString(entry.string())};
    if (action != nullptr) arguments << QString::fromUtf8(action);
    const Finished run = RunProgram(QStringLiteral("/usr/bin/python3"), arguments);
    if (run.exitCode != 0) return "launch failed: " + run.output;
    for (int i = 0; i < 300 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ReadBytes(record);
}

TEST(DesktopEntry, IsValidAndStartsTheProgramOfItsFolderWithEachKind) {
    TestDesktop desktop;
    TempDir dir;
    // A folder name that needs quoting and escaping.
    const fs::path folder = dir / "Můj \"program\" $HOME `x` \\ (1)";
    fs::create_directories(folder);
    const fs::path program = folder / "hlasovnik";
    const fs::path record = dir / "args.txt";
    // The stand-in records its arguments, written whole before the file appears.
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() +
                         ".part' && mv '" + record.string() + ".part' '" + record.string() + "'\n";
    {
        const fs::path written = dir.write("stand-in", script);
        fs::copy_file(written, program);
        fs::permissions(program, fs::perms::owner_all);
    }

    ASSERT_EQ(InstallDesktopEntry(ProgramKinds(), program), deOk);
    const fs::path entry = desktop.path() / "data" / "applications" / kDesktopEntryName;
    ASSERT_EQ(DesktopEntryFile(), entry);
    ASSERT_TRUE(fs::exists(entry));

    const Finished validate = RunProgram(QStringLiteral("desktop-file-validate"),
                                         {QString::fromStdString(entry.string())});
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    EXPECT_EQ(validate.output, "") << ReadBytes(entry);

    const std::string text = ReadBytes(entry);
    const Finished icon =
        RunProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QString::fromUtf8(kLaunch),
                    QString::fromStdString(entry.string()), QStringLiteral("--icon")});
    EXPECT_EQ(icon.output, (folder / "hlasovnik.svg").string());
    // One action per kind with a keyword, in the table's order; the kind menu is the entry itself.
    std::string actions;
    for (const KindEntry& kind : ProgramKinds())
        if (!kind.keyword.empty()) actions += std::string(kind.keyword) + ';';
    EXPECT_NE(text.find("\nActions=" + actions + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Odjezdy MHD\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Domácí účetnictví\n"), std::string::npos) << text;

    EXPECT_EQ(LaunchedWith(entry, record, nullptr), "\n"); // no argument: the kind menu
    EXPECT_EQ(LaunchedWith(entry, record, "MHD"), "MHD\n");
    EXPECT_EQ(LaunchedWith(entry, record, "DOMUCTO"), "DOMUCTO\n");

    // Installed again: replaced, not doubled; removed: gone, and removing again is no fault.
    ASSERT_EQ(InstallDesktopEntry(ProgramKinds(), program), deOk);
    EXPECT_EQ(ReadBytes(entry), text);
    EXPECT_EQ(RemoveDesktopEntry(), deOk);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(RemoveDesktopEntry(), deOk);
    EXPECT_EQ(fs::directory_iterator(entry.parent_path()), fs::directory_iterator());
}

TEST(DesktopEntry, FollowsTheDataFolderOfTheEnvironment) {
    TestDesktop desktop;
    TempDir home;
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const std::string savedData = std::getenv("XDG_DATA_HOME");
    setenv("HOME", home.path().c_str(), 1);
    // Without $XDG_DATA_HOME, and with a relative one (which is ignored): under the home folder.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DesktopEntryFile(), home / ".local/share/applications/hlasovnik.desktop");
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(DesktopEntryFile(), home / ".local/share/applications/hlasovnik.desktop");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(InstallDesktopEntry(ProgramKinds(), home / "hlasovnik"), deNoDataFolder);
    // Paths an entry cannot hold, or GLib would refuse.
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    EXPECT_EQ(InstallDesktopEntry(ProgramKinds(), home / "ne\xe8itelne" / "hlasovnik"),
              deUnsupportedPath);
    EXPECT_EQ(InstallDesktopEntry(ProgramKinds(), home / "100%" / "hlasovnik"), deUnsupportedPath);
    EXPECT_FALSE(fs::exists(DesktopEntryFile()));
    setenv("HOME", savedHome.c_str(), 1);
}

// The real program, as ./run.sh passes the options on.
TEST(DesktopEntry, TheProgramInstallsAndRemovesItFromItsCommandLine) {
    TestDesktop desktop;
    const QString program = QStringLiteral(HL_PROGRAM_FILE);
    const fs::path entry = DesktopEntryFile();

    const Finished install = RunProgram(program, {QStringLiteral("--install-desktop")});
    EXPECT_EQ(install.exitCode, 0) << install.output;
    EXPECT_NE(install.output.find("Hlasovnik je v nabídce aplikací"), std::string::npos)
        << install.output;
    EXPECT_NE(ReadBytes(entry).find("\nExec=" + fs::canonical(HL_PROGRAM_FILE).string() + "\n"),
              std::string::npos)
        << ReadBytes(entry);

    const Finished remove = RunProgram(program, {QStringLiteral("--remove-desktop")});
    EXPECT_EQ(remove.exitCode, 0) << remove.output;
    EXPECT_FALSE(fs::exists(entry));
}

} // namespace
