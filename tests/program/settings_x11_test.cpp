// The settings files as the running program meets them, each instance its own process on a real
// X server (under Xvfb at 1920 × 1080), with its own program folder: a window that closes after
// another one saved, files that never end, and what a killed instance left behind.

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "settings/ini.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

// paths.h has a function of the same name: the test folder is named by its class.
using Folder = class ProgramFolder;

// Waits for the clock's window of the process, then for the process to end by itself.
void ShowsAndClosesByItself(QProcess& process) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    const long pid = static_cast<long>(process.processId());
    const auto window = x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid == pid && w.width == 400; }, 20000);
    EXPECT_TRUE(window);
    const bool finished = process.waitForFinished(30000);
    if (!window || !finished) {
        // What the program said, for whoever has to find out why.
        ADD_FAILURE() << "standard error of the program: "
                      << process.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(ProgramSettings, AClosingWindowLeavesWhatAnotherSaved) {
    Folder folder;
    TIni ini;
    ini.Hodiny.Cas = 3;
    ini.MHD.SmerMesto = {"Centrum"};
    ASSERT_EQ(UlozIni(ini, folder.path()), 0);

    auto clock = folder.Start({"HODINY"});
    XServer x;
    ASSERT_TRUE(x.Connected());
    const long pid = static_cast<long>(clock->processId());
    ASSERT_TRUE(x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid == pid; }, 20000));
    // Meanwhile another instance saves new settings.
    TIni other;
    NactiIni(other, folder.path());
    other.Text.Cas = 44;
    other.MHD.SmerMesto = {std::string("Nádraží"_cz)};
    ASSERT_EQ(UlozIni(other, folder.path()), 0);

    ASSERT_TRUE(clock->waitForFinished(20000));
    TIni back;
    NactiIni(back, folder.path());
    EXPECT_EQ(back.Text.Cas, 44);
    EXPECT_EQ(back.MHD.SmerMesto, other.MHD.SmerMesto);
    EXPECT_EQ(back.Hodiny.Cas, 3);
}

TEST(ProgramSettings, FilesThatNeverEndOrAreTooLargeAreLeftAsTheyWere) {
    const struct {
        const char* what;
        bool fifo;
    } cases[] = {{"a FIFO as Hlasovnik.ini, Mhd.dat linked to /dev/zero", true},
                 {"Hlasovnik.ini above the limit", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        std::string big;
        if (c.fifo) {
            ASSERT_EQ(mkfifo((folder / "Hlasovnik.ini").c_str(), 0600), 0);
            fs::create_symlink("/dev/zero", folder / "Mhd.dat");
        } else {
            while (big.size() <= kMaxSettingsFileBytes) big += "[Hodiny]\r\nx=1\r\n";
            std::ofstream(folder / "Hlasovnik.ini", std::ios::binary) << big;
        }

        auto clock = folder.Start({"HODINY"});
        ShowsAndClosesByItself(*clock);
        const std::string errors = clock->readAllStandardError().toStdString();
        EXPECT_NE(errors.find("Hlasovnik.ini"), std::string::npos) << errors;

        if (c.fifo) {
            EXPECT_TRUE(fs::is_fifo(folder / "Hlasovnik.ini"));
            EXPECT_TRUE(fs::is_symlink(folder / "Mhd.dat"));
            EXPECT_EQ(fs::read_symlink(folder / "Mhd.dat"), "/dev/zero");
            EXPECT_TRUE(fs::is_character_file("/dev/zero")); // not replaced through the link
        } else {
            EXPECT_TRUE(ReadBytes(folder / "Hlasovnik.ini") == big);
        }
    }
}

TEST(ProgramSettings, WhatAKilledInstanceLeftIsRemovedAtStart) {
    Folder folder;
    TIni ini;
    ini.Hodiny.Cas = 1;
    ASSERT_EQ(UlozIni(ini, folder.path()), 0);
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string copy = ".Hlasovnik.ini." + std::to_string(ended) + ".Ab12Cd";
    std::ofstream(folder / copy) << "[Hodiny]\r\n";
    // A working folder of an instance that was killed, and one of a running instance (this).
    fs::path running;
    ASSERT_EQ(CreateWorkFolder(folder / "tmp", "hlasovnik_exe", true, "", running), 0);
    fs::create_directory(folder / "tmp/hlasovnik_exe(2)");
    std::ofstream(folder / "tmp/hlasovnik_exe(2)" / kWorkFolderOwnerFile) << ended << " 1\n";

    auto clock = folder.Start({"HODINY"});
    ShowsAndClosesByItself(*clock);
    EXPECT_FALSE(fs::exists(folder / copy));
    EXPECT_FALSE(fs::exists(folder / "tmp/hlasovnik_exe(2)"));
    EXPECT_TRUE(fs::exists(running));
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(folder / "tmp")) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{running}); // its own went at its close
}

} // namespace
