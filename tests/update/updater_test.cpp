#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/identity.h"
#include "tests/support/temp_dir.h"
#include "tests/update/signing.h"
#include "tools/update/updater.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Masked to the permission bits, so file-type bits never take part in a comparison.
fs::perms Mode(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
}

// Lines come without their newline; a missing file gives an empty vector, which WaitForLines
// treats as nothing written yet.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Waits up to `limit` for the file to hold `count` lines.
std::vector<std::string> WaitForLines(const fs::path& file, std::size_t count,
                                      std::chrono::milliseconds limit) {
    // Polls every 50 ms because the writer is another process this test has no handle on; at the
    // deadline it returns whatever is there, so the caller's comparison shows the shortfall.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto lines = Lines(file);
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        lines = Lines(file);
    }
    return lines;
}

// The program folder of a test: the stand-in program as "hlasovnik" and the updater beside it.
struct ProgramFolder {
    TempDir dir;
    // Initialised from dir, which works only because dir is declared first and members are built
    // in declaration order.
    fs::path program = dir / "hlasovnik";
    // The old version's size, the number the first word of its runs.txt lines must show.
    std::uintmax_t size = 0;

    ProgramFolder() {
        fs::copy_file(HL_DUMMY_PROGRAM_PATH, program);
        fs::copy_file(HL_UPDATER_PATH, dir / "update.dat");
        size = fs::file_size(program);
    }
    // A new version of the program, staged: the same executable with 16 bytes more at its end.
    void StageNewVersion() const {
        const fs::path staged = dir / "hlasovnik.ex_";
        fs::copy_file(program, staged);
        std::ofstream(staged, std::ios::app | std::ios::binary) << "0123456789abcdef";
        // Mode 0644, no execute bit: the tests show that the updater makes the replaced program
        // executable again.
        fs::permissions(staged, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
    }
};

TEST(Updater, CommandLine) {
    auto full = ParseUpdaterCommand({"--pid=4321", "/opt/Hlasovnik/hlasovnik", "TELEVIZE", "3"});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pid, 4321);
    EXPECT_EQ(full->program, fs::path("/opt/Hlasovnik/hlasovnik"));
    EXPECT_EQ(full->parameters, (std::vector<std::string>{"TELEVIZE", "3"}));

    auto bare = ParseUpdaterCommand({"hlasovnik"});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->pid);
    EXPECT_EQ(bare->program, fs::current_path() / "hlasovnik"); // made absolute
    EXPECT_TRUE(bare->parameters.empty());

    // Each is refused: no arguments, an empty program, a pid with no program, and pid values that
    // are empty, non-numeric, followed by junk, negative or zero.
    const std::vector<std::vector<std::string>> unusable = {
        {},
        {""},
        {"--pid=12"},
        {"--pid=", "/p"},
        {"--pid=x1", "/p"},
        {"--pid=12x", "/p"},
        {"--pid=-3", "/p"},
        {"--pid=0", "/p"},
    };
    for (const auto& arguments : unusable)
        EXPECT_FALSE(ParseUpdaterCommand(arguments)) << arguments.size();
}

TEST(Updater, StagedNamesMapToTheFilesTheyReplace) {
    TempDir dir;
    // "new" and "LIB" exist in no form, so their cases show the target a staged name gets when
    // nothing is there to replace.
    for (const char* existing : {"tool.exe", "lib.dll", "hlasovnik", "both", "both.exe"})
        dir.write(existing, "old");
    // An existing ".exe" is preferred to the bare stem ("both.ex_" gives "both.exe"), otherwise
    // the stem is the target; only the last suffix is stripped ("archive.tar"), an upper-case
    // suffix counts, and names with another suffix or no stem map to nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"tool.ex_", "tool.exe"},
        {"lib.dl_", "lib.dll"},
        {"hlasovnik.ex_", "hlasovnik"},
        {"both.ex_", "both.exe"},
        {"new.ex_", "new"},
        {"LIB.DL_", "LIB"},
        {"notes.txt", ""},
        {"tool.exe", ""},
        {".ex_", ""},
        {"archive.tar.dl_", "archive.tar"},
    };
    for (const auto& [staged, target] : cases)
        EXPECT_EQ(StagedTarget(dir / staged), *target ? dir / target : fs::path()) << staged;
}

TEST(Updater, StagedFilesReplaceTheirTargetsAndFailuresLeaveBothFiles) {
    TempDir dir;
    dir.write("tool.exe", "old tool");
    fs::permissions(dir / "tool.exe",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    dir.write("tool.ex_", "new tool");
    dir.write("hlasovnik.ex_", "new program");
    fs::permissions(dir / "hlasovnik.ex_", fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::others_read);
    dir.write("readme.txt", "text");
    fs::create_directory(dir / "folder");
    dir.write("folder.ex_", "cannot replace a folder");

    const ReplaceResult result = ApplyStagedFiles(dir.path());

    // Compared as a whole vector, so the order of the replaced targets is part of what is tested.
    EXPECT_EQ(result.replaced, (std::vector<fs::path>{dir / "hlasovnik", dir / "tool.exe"}));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("folder.ex_"), std::string::npos);

    EXPECT_EQ(ReadBytes(dir / "tool.exe"), "new tool");
    // The existing target keeps its own mode 0750, not the staged file's.
    EXPECT_EQ(Mode(dir / "tool.exe"),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(ReadBytes(dir / "hlasovnik"), "new program");
    // "hlasovnik" did not exist, so it takes the staged 0644 with execute added wherever read is
    // set: 0755.
    EXPECT_EQ(Mode(dir / "hlasovnik"), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    EXPECT_FALSE(fs::exists(dir / "tool.ex_"));
    EXPECT_FALSE(fs::exists(dir / "hlasovnik.ex_"));
    // The failed one: the staged file stays for the next run, the folder is untouched.
    EXPECT_EQ(ReadBytes(dir / "folder.ex_"), "cannot replace a folder");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(ReadBytes(dir / "readme.txt"), "text");
    // Nothing written beside the targets is left over.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "folder.ex_", "hlasovnik", "readme.txt",
                                               "tool.exe"}));
}

TEST(Updater, WatchedProcessEndsWhenItExitsOrIsAZombie) {
    QProcess sleeper;
    // 0.3 s is well inside WaitForEnd's 5 s, so the wait must see the end.
    sleeper.start("/bin/sleep", {"0.3"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const WatchedProcess watched = WatchProcess(sleeper.processId());
    EXPECT_TRUE(IsRunning(watched));
    EXPECT_TRUE(WaitForEnd(watched, 5s));
    EXPECT_FALSE(IsRunning(watched));
    sleeper.waitForFinished();

    // Ended but not yet collected by its parent.
    const pid_t child = fork();
    // The child ends at once and is reaped only by the waitpid below, so until then it stays a
    // zombie.
    if (child == 0) _exit(0);
    const WatchedProcess zombie{child, WatchProcess(getpid()).startTime};
    std::this_thread::sleep_for(100ms);
    // False after 100 ms although the zombie is not yet collected: an ended but unreaped process
    // counts as not running.
    EXPECT_FALSE(IsRunning(zombie));
    waitpid(child, nullptr, 0);

    // After waitpid the number names no process at all.
    EXPECT_FALSE(IsRunning(WatchProcess(child))); // gone
    // A process number now used by another process is not the one watched.
    EXPECT_FALSE(IsRunning(WatchedProcess{getpid(), 1}));
}

TEST(Updater, ProgramStillRunningLeavesEverythingAlone) {
    ProgramFolder folder;
    folder.StageNewVersion();
    QProcess runner;
    runner.start("/bin/sleep", {"5"});
    ASSERT_TRUE(runner.waitForStarted());
    UpdaterCommand command{runner.processId(), folder.program, {"HODINY"}};
    // sleep 5 outlives the 200 ms limit, so RunUpdater must give up with kUpdaterStillRunning,
    // replacing and starting nothing.
    EXPECT_EQ(RunUpdater(command, 200ms), kUpdaterStillRunning);
    EXPECT_TRUE(fs::exists(folder.dir / "hlasovnik.ex_"));
    EXPECT_EQ(fs::file_size(folder.program), folder.size);
    // Waits past the limit, so that a late start of the program would have written runs.txt by
    // now.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(fs::exists(folder.dir / "runs.txt")); // not started
    // Killed and collected so that no sleep is left behind the test.
    runner.kill();
    runner.waitForFinished();
}

// A program path that names no file: the staged files beside it stay staged.
TEST(Updater, MissingProgramIsRefusedBeforeAnythingIsTouched) {
    ProgramFolder folder;
    folder.StageNewVersion();
    fs::create_directory(folder.dir / "slozka");
    // A path that does not exist and a path to a folder are both refused as no program.
    for (const fs::path& program : {folder.dir / "chybi", folder.dir / "slozka"}) {
        // Without a pid there is nothing to wait for, so the refusal can only come from the
        // program path.
        EXPECT_EQ(RunUpdater(UpdaterCommand{std::nullopt, program, {}}, 200ms), kUpdaterNoProgram)
            << program;
        EXPECT_TRUE(fs::exists(folder.dir / "hlasovnik.ex_")) << program;
        EXPECT_EQ(fs::file_size(folder.program), folder.size) << program;
    }

    // The same through update.dat itself.
    QProcess updater;
    updater.start(QString::fromStdString((folder.dir / "update.dat").string()),
                  {QString::fromStdString((folder.dir / "chybi").string()), "HODINY"});
    // 20 s bound, so a hung updater fails the test instead of blocking it.
    ASSERT_TRUE(updater.waitForFinished(20000));
    EXPECT_EQ(updater.exitCode(), kUpdaterNoProgram);
    EXPECT_TRUE(fs::exists(folder.dir / "hlasovnik.ex_"));
    EXPECT_EQ(fs::file_size(folder.program), folder.size);
}

// update.dat run by hand: waits for the named process, then starts the program with the
// parameters, Czech words unchanged.
TEST(Updater, WaitsForTheProcessThenStartsTheProgramWithItsParameters) {
    ProgramFolder folder;
    QProcess running;
    running.start("/bin/sleep", {"1"});
    ASSERT_TRUE(running.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    QProcess updater;
    updater.start(QString::fromStdString((folder.dir / "update.dat").string()),
                  {QStringLiteral("--pid=%1").arg(running.processId()),
                   QString::fromStdString(folder.program.string()), QString::fromUtf8("Dobrý"),
                   QStringLiteral("den")});
    ASSERT_TRUE(updater.waitForFinished(20000));
    EXPECT_EQ(updater.exitCode(), kUpdaterOk) << updater.readAllStandardError().toStdString();
    // At least 800 ms after a one-second sleep started: the updater waited for that pid rather
    // than starting the program at once.
    EXPECT_GE(clock.elapsed(), 800);
    running.waitForFinished();

    // runs.txt is written by the program the updater started, which may still be running after the
    // updater has exited, so the test waits for the line.
    const auto lines = WaitForLines(folder.dir / "runs.txt", 1, 20s);
    // Nothing was staged, so the old size shows; "Dobrý" must come through byte for byte in UTF-8.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(folder.size) + " Dobrý den"}));
}

// The whole restart with real processes: the program hands over through StartUpdater and ends;
// the updater waits for it, puts the staged new version in place and starts it with the
// parameters.
TEST(Updater, RestartThroughTheUpdaterStartsTheNewVersion) {
    ProgramFolder folder;
    folder.StageNewVersion();

    QProcess program;
    program.start(QString::fromStdString(folder.program.string()), {"RESTART", "TELEVIZE", "3"});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);

    const auto lines = WaitForLines(folder.dir / "runs.txt", 3, 20s);
    // In order: the old version started with all its arguments, its "ended" mark, then the new
    // version (16 bytes longer) started with the parameters alone, without RESTART.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(folder.size) + " RESTART TELEVIZE 3",
                                               "ended",
                                               std::to_string(folder.size + 16) + " TELEVIZE 3"}));
    EXPECT_FALSE(fs::exists(folder.dir / "hlasovnik.ex_"));
    EXPECT_EQ(fs::file_size(folder.program), folder.size + 16);
    // The staged copy had no execute bit, so this shows the replaced program was made executable.
    EXPECT_EQ(::access(folder.program.c_str(), X_OK), 0);
}

// With the key update.pub, update.dat puts the staged files in place only when the signed list the
// apply left beside them verifies and gives their bytes; otherwise it removes them unused, says
// why, and starts the program as it is.
TEST(Updater, WithAKeyOnlyVerifiedStagedFilesArePutInPlace) {
    struct Case {
        const char* what;
        std::function<void(const ProgramFolder&, const TestKey&)> tamper;
        int exit;
        const char* refusal; // UTF-8; "" when the new version goes in place
    };
    const std::vector<Case> cases = {
        {"verified", [](const ProgramFolder&, const TestKey&) {}, kUpdaterOk, ""},
        {"a staged file changed after the apply",
         [](const ProgramFolder& f, const TestKey&) {
             // One more byte changes the file's SHA-256 but leaves the signed list valid.
             std::ofstream(f.dir / "hlasovnik.ex_", std::ios::app | std::ios::binary) << "x";
         },
         kUpdaterNotVerified,
         "Soubor hlasovnik se liší od podepsaného seznamu souborů update.sha256 (má jiný otisk "
         "SHA-256): byl po podepsání změněn."},
        {"a staged file the list does not name",
         [](const ProgramFolder& f, const TestKey&) { f.dir.write("extra.dl_", "library"); },
         kUpdaterNotVerified, "Soubor extra.dl_ není v podepsaném seznamu souborů update.sha256."},
        {"the list changed",
         [](const ProgramFolder& f, const TestKey&) {
             // A single added newline is enough to break the list's signature.
             std::ofstream(f.dir / "update.sha256", std::ios::app) << "\n";
         },
         kUpdaterNotVerified,
         "Podpis update.sha256.sig nepatří k seznamu souborů update.sha256 a klíči update.pub: "
         "seznam byl po podepsání změněn, nebo ho podepsal jiný klíč."},
        {"no list",
         [](const ProgramFolder& f, const TestKey&) { fs::remove(f.dir / "update.sha256"); },
         kUpdaterNotVerified,
         "Chybí podepsaný seznam souborů update.sha256: aktualizaci nelze ověřit."},
        {"another key",
         [](const ProgramFolder& f, const TestKey&) {
             // A fresh pair made elsewhere replaces update.pub, so the real signature no longer
             // matches; the refusal reads the same as for a changed list.
             TempDir other;
             fs::copy_file(MakeKey(other.path(), "other").publicKey, f.dir / "update.pub",
                           fs::copy_options::overwrite_existing);
         },
         kUpdaterNotVerified,
         "Podpis update.sha256.sig nepatří k seznamu souborů update.sha256 a klíči update.pub: "
         "seznam byl po podepsání změněn, nebo ho podepsal jiný klíč."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.StageNewVersion();
        TempDir keys;
        const TestKey key = MakeKey(keys.path(), "mine");
        // update.pub in the program folder is what turns verification on.
        fs::copy_file(key.publicKey, folder.dir / "update.pub");
        // The list as the apply leaves it: signed on the server, where the file has its own name.
        TempDir server;
        // On the server the new version has its own name "hlasovnik"; the updater has to map that
        // listed name to the staged "hlasovnik.ex_". Slova.txt is listed but not staged, so list
        // lines without a staged file are not refused.
        fs::copy_file(folder.dir / "hlasovnik.ex_", server / "hlasovnik");
        server.write("Slova.txt", "words");
        ASSERT_EQ(SignFolder(key, server.path()), 0);
        fs::copy_file(server / "update.sha256", folder.dir / "update.sha256");
        fs::copy_file(server / "update.sha256.sig", folder.dir / "update.sha256.sig");
        c.tamper(folder, key);

        QProcess updater;
        updater.start(QString::fromStdString((folder.dir / "update.dat").string()),
                      {QString::fromStdString(folder.program.string()), "HODINY"});
        ASSERT_TRUE(updater.waitForFinished(20000));
        const std::string said = updater.readAllStandardError().toStdString();
        EXPECT_EQ(updater.exitCode(), c.exit) << said;
        // The program starts either way: the new version or the old one.
        const bool replaced = *c.refusal == 0;
        const auto size = replaced ? folder.size + 16 : folder.size;
        EXPECT_EQ(WaitForLines(folder.dir / "runs.txt", 1, 20s),
                  std::vector<std::string>{std::to_string(size) + " HODINY"});
        EXPECT_EQ(fs::file_size(folder.program), size);
        // Either way no staged file is left: used, or removed unused after a refusal.
        EXPECT_FALSE(fs::exists(folder.dir / "hlasovnik.ex_"));
        EXPECT_FALSE(fs::exists(folder.dir / "extra.dl_"));
        // Only refusals have a message and a log line to check.
        if (replaced) continue;
        EXPECT_NE(said.find(std::string("update.dat: ") + c.refusal + "\n"), std::string::npos)
            << said;
        // The log file is named after the computer name in CP1250, and its lines are CP1250 ending
        // in CRLF, so the expected UTF-8 refusal is converted before the search.
        const std::string log =
            ReadBytes(folder.dir / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
        EXPECT_NE(log.find("update.dat: chyba: podpis: " + Utf8ToCp1250(c.refusal) + "\r\n"),
                  std::string::npos);
    }
}

} // namespace
