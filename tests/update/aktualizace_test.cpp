/*
 * Tests the update check and apply against a local FTP site built by UpdateSite. TestAktualizace
 * compares the manifest's dates with the program folder and returns a code, listing in Soubory the
 * files to fetch. Aktualizace, always called after a check on the same object, backs up the old
 * files, stages the downloads, copies them in, some under stand-by names, and hands over to the
 * updater through the Predani callbacks. Handover records those callbacks instead of ending the
 * test process. Fault cases inject server misbehaviour through TestFtpFaults and change
 * TFTP_Klient's limits, then put them back.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <thread>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/identity.h"
#include "common/paths.h"
#include "tests/update/update_site.h"
#include "update/aktualizace.h"
#include "update/aktualizace_programu.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Names(const TAktualizaceSoftware& update) {
    std::vector<std::string> names;
    // The JmenoSouboru of each entry in Soubory, in the order the check listed them.
    for (const auto& s : update.Soubory) names.push_back(s.JmenoSouboru);
    return names;
}

std::string Today10() {
    // Today in the 10-character form carried by the backup and staging folder names.
    return DateToSqlText(Today());
}

// Names in the program folder that begin with the prefix.
std::vector<std::string> FoldersStartingWith(const fs::path& folder, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path().filename().string());
    // Sorted so results do not depend on directory order: "_Old_" plus a day sorts before the same
    // name with "_0" added.
    std::sort(found.begin(), found.end());
    return found;
}

bool Executable(const fs::path& file) {
    // Only the owner's execute bit counts.
    return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::string WaitForFile(const fs::path& file) {
    // Waits up to 100 × 50 ms, that is 5 s, for the file to appear, then 50 ms more so a writer
    // that has just created it can finish.
    for (int i = 0; i < 100 && !fs::exists(file); ++i) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(50ms);
    return ReadBytes(file);
}

// The hand-over of a test: the program folder's "hlasovnik" with two launch words; ending the
// process and the error box are only noted.
struct Handover {
    bool ended = false;
    std::vector<QString> errors;

    void install(TAktualizaceSoftware& update) {
        // ProgramFolder() must already name the site's program folder, since the updater's
        // recorded arguments are compared with pf / "hlasovnik".
        update.Predani.Program = ProgramFolder() / "hlasovnik";
        update.Predani.Parametry = {"TELEVIZE", "3"};
        // Only recorded: the test process goes on, and ended shows whether the apply reached its
        // hand-over.
        update.Predani.Ukoncit = [this] { ended = true; };
        update.Predani.ChybaKopirovani = [this](const QString& text) { errors.push_back(text); };
    }
};

// Five names. After OldAndNew, a check finds 5: four files are older locally and update.dat has no
// local copy.
const std::string kManifest = "hlasovnik=2016-05-02\r\nProgram.exe=2016-05-02\r\n"
                              "libhl.so.1=2016-05-02\r\nSlova.txt=2016-05-02\r\n"
                              "update.dat=2016-05-02\r\n";

// A server with new versions of four files and the recording updater; the program folder with
// their old versions (dated a day earlier) and no update.dat.
void OldAndNew(const UpdateSite& site) {
    site.onServer("update.ini", kManifest);
    site.onServer("hlasovnik", "new program");
    site.onServer("Program.exe", "new exe");
    site.onServer("libhl.so.1", "new lib");
    site.onServer("Slova.txt", "new words");
    site.onServer("update.dat", kRecordingUpdater);
    // The old program gets owner read, write and execute, so it counts as executable.
    fs::permissions(site.local("hlasovnik", "old program"), fs::perms::owner_all);
    site.local("Program.exe", "old exe");
    site.local("libhl.so.1", "old lib");
    site.local("Slova.txt", "old words");
}

} // namespace

TEST(TestAktualizace, Codes) {
    struct Case {
        const char* what;
        Files server;
        Files local; // name and date
        int code;
        std::vector<std::string> names;
        // The defaults are a well-behaved server, the real update folder and the right password.
        // Each case overrides only what it tests.
        TestFtpFaults faults = {};
        std::string folder = kUpdateFolder;
        std::string password = TestFtpServer::kPassword;
    };
    // A complete site with a manifest, the updater and one file. Cases whose fault lies elsewhere
    // reuse it.
    const Files both = {{"update.ini", "Program.exe=2016-05-02\r\n"},
                        {"update.dat", "#!/bin/sh\n"},
                        {"Program.exe", "new"}};
    TestFtpFaults refuseManifest, stallListing;
    refuseManifest.failRetr = {"update.ini"};
    stallListing.stallNameList = true;
    // Negative codes are failures. Zero or more is the number of files listed: for example, an
    // older Program.exe plus a missing local update.dat gives 2 with both names.
    const std::vector<Case> cases = {
        {"no manifest", {{"update.dat", ""}}, {}, -1, {}},
        {"no updater", {{"update.ini", "Program.exe=2016-05-02\r\n"}}, {}, -2, {}},
        {"manifest not downloadable", both, {}, -3, {}, refuseManifest},
        {"empty manifest", {{"update.ini", "\r\n\r\n"}, {"update.dat", ""}}, {}, -5, {}},
        {"no = line", {{"update.ini", "Program.exe 2016\r\n"}, {"update.dat", ""}}, {}, -6, {}},
        {"login refused", both, {}, -103, {}, {}, kUpdateFolder, "spatne"},
        {"no such folder", both, {}, -104, {}, {}, "/www/nic/"},
        {"listing stalls", both, {}, -202, {}, stallListing},
        {"same date", both, {{"Program.exe", "2016-05-02"}, {"update.dat", "2016-05-01"}}, 0, {}},
        {"newer on the server",
         both,
         {{"Program.exe", "2016-05-01"}, {"update.dat", "2016-05-01"}},
         1,
         {"Program.exe"}},
        {"updater missing locally",
         both,
         {{"Program.exe", "2016-05-01"}},
         2,
         {"Program.exe", "update.dat"}},
        {"named in the manifest, missing on the server",
         {{"update.ini", "Chybi.txt=2099-01-01\r\nProgram.exe=2016-05-02\r\n"},
          {"update.dat", ""},
          {"Program.exe", "new"}},
         {{"Program.exe", "2016-05-02"}, {"update.dat", "2016-05-01"}},
         0,
         {}},
    };
    // The stalled listing ends by the watchdog; one second is enough here.
    TFTP_Klient::NastavitLimity(1s, 30s);
    // Each case gets a fresh site and program folder, so no case sees another's files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateSite site(c.faults);
        for (const auto& [name, bytes] : c.server) site.onServer(name, bytes);
        // Every local file holds "old"; only the dates differ between cases.
        for (const auto& [name, date] : c.local) site.local(name, "old", date);
        TAktualizaceSoftware update;
        EXPECT_EQ(update.TestAktualizace("127.0.0.1", TestFtpServer::kUser, c.folder, c.password,
                                         site.server.port()),
                  c.code);
        EXPECT_EQ(Names(update), c.names);
        // No case may create a file for a manifest name that is missing on the server.
        EXPECT_FALSE(fs::exists(site.program / "Chybi.txt"));
    }
    // Puts back 5 s and 30 s, the same values the stall test below restores.
    TFTP_Klient::NastavitLimity(5s, 30s);
}

TEST(TestAktualizace, ListsTheFilesForTheQuestionAndLogsTheCheck) {
    UpdateSite site;
    site.onServer("update.ini", "Program.exe=2016-05-02\r\n");
    // update.dat is not in the manifest and has no local copy, so it is listed with today as its
    // new date, an all-zero old date and 0 B as its old size.
    site.onServer("update.dat", std::string(30, 'u'));
    // 2048 bytes are listed as 2 kB with three decimals after a comma, and the 3-byte "old" as 3
    // B.
    site.onServer("Program.exe", std::string(2048, 'n'));
    site.local("Program.exe", "old", "2016-05-01");
    TAktualizaceSoftware update;
    // Program.exe is a day older locally and update.dat is absent, which gives 2.
    ASSERT_EQ(site.check(update), 2);
    // Each entry ends in a bare \r, not \r\n.
    EXPECT_EQ(update.SeznamAktualizaci(),
              "Program.exe -> date new: 2016-05-02; date old: 2016-05-01; size new: 2,000 kB; "
              "size old: 3 B\r"
              "update.dat -> date new: " +
                  Today10() + "; date old: 0000-00-00; size new: 30 B; size old: 0 B\r");
    // The question holds the count and then the same list.
    const std::string question = OtazkaAktualizace(2, update.SeznamAktualizaci());
    EXPECT_TRUE(
        question.starts_with(std::string("Byla nalezena nová verze programu \r\rChcete "
                                         "program aktualizovat ?\r\rPočet nalezených "
                                         "souborů k aktualizaci: 2\r\rProgram.exe -> "_cz)));

    // The check uploads its log, so the log can be read on the server once the check returns. The
    // log counts 1 and names only Program.exe, although the check returned 2.
    const std::string log =
        ReadBytes(site.serverFolder() / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
    EXPECT_NE(log.find(std::string("Spuštěn test aktualizace"_cz)), std::string::npos);
    EXPECT_NE(log.find(std::string("Ukončen test aktualizace: nalezena nová aktualizace... Počet "
                                   "souborů: 1\r\n"_cz)),
              std::string::npos);
    EXPECT_NE(log.find("     Soubor 1: Program.exe\r\n"), std::string::npos);
}

TEST(Aktualizace, BacksUpStagesTheRunningProgramAndHandsOverToTheUpdater) {
    UpdateSite site;
    OldAndNew(site);
    const fs::path pf = site.program.path();
    const std::string date = Today10();

    TAktualizaceSoftware update;
    Handover handover;
    handover.install(update);
    // Four older files plus the missing update.dat.
    ASSERT_EQ(site.check(update), 5);
    EXPECT_EQ(update.Aktualizace(nullptr, true), 0);
    // The apply reached the hand-over without any copy error.
    EXPECT_TRUE(handover.ended);
    EXPECT_TRUE(handover.errors.empty());

    // The running program and its libraries wait under their stand-by names for update.dat.
    const Files expected = {
        {"hlasovnik", "old program"}, {"hlasovnik.ex_", "new program"},
        {"Program.exe", "old exe"},   {"Program.ex_", "new exe"},
        {"libhl.so.1", "old lib"},    {"libhl.so.1.dl_", "new lib"},
        {"Slova.txt", "new words"},   {"update.dat", std::string(kRecordingUpdater)}};
    // The program, Program.exe and the library keep their old bytes beside a stand-by copy.
    // Slova.txt and update.dat are replaced directly.
    for (const auto& [name, bytes] : expected) EXPECT_EQ(ReadBytes(pf / name), bytes) << name;
    // The updater must be executable, since the hand-over ran it, and the old program keeps its
    // execute bit.
    EXPECT_TRUE(Executable(pf / "update.dat"));
    EXPECT_TRUE(Executable(pf / "hlasovnik"));
    // The backup holds the old versions; the staging folder is gone.
    EXPECT_EQ(FoldersStartingWith(pf, "_Old_"), std::vector<std::string>{"_Old_" + date});
    EXPECT_EQ(FoldersStartingWith(pf, "_New_"), std::vector<std::string>{});
    for (const auto& [name, bytes] : Files{{"hlasovnik", "old program"},
                                           {"Program.exe", "old exe"},
                                           {"libhl.so.1", "old lib"},
                                           {"Slova.txt", "old words"}})
        EXPECT_EQ(ReadBytes(pf / ("_Old_" + date) / name), bytes) << name;
    // update.dat had no local copy, so nothing of it was backed up.
    EXPECT_FALSE(fs::exists(pf / ("_Old_" + date) / "update.dat"));

    // The recording updater writes its arguments one per line: the pid of this test process, since
    // Ukoncit does not end it, then the program path and the two launch words.
    EXPECT_EQ(WaitForFile(pf / "updater_args.txt"), "--pid=" + std::to_string(::getpid()) + "\n" +
                                                        (pf / "hlasovnik").string() +
                                                        "\nTELEVIZE\n3\n");
    const fs::path uploaded =
        site.serverFolder() / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log");
    // 11 is the byte count of "new program", the size the check listed.
    EXPECT_NE(ReadBytes(uploaded).find("Aktualizace: OK: FTP.FromFTP(hlasovnik,_New_" + date +
                                       "/hlasovnik.ex_,11)"),
              std::string::npos);

    // The same day again (the recording updater put nothing in place, so the staged files are
    // still old): a second backup folder beside the first, the log folder reused.
    TAktualizaceSoftware again;
    handover.install(again);
    // 3: the three files kept under stand-by names are still old in place, while Slova.txt and
    // update.dat were replaced.
    ASSERT_EQ(site.check(again), 3);
    EXPECT_EQ(again.Aktualizace(nullptr, false), 0);
    // A second backup on the same day takes the suffix _0 instead of overwriting the first.
    EXPECT_EQ(FoldersStartingWith(pf, "_Old_"),
              (std::vector<std::string>{"_Old_" + date, "_Old_" + date + "_0"}));
    EXPECT_EQ(ReadBytes(pf / ("_Old_" + date + "_0") / "hlasovnik"), "old program");
    // The stand-by copy still holds the new program after the second apply.
    EXPECT_EQ(ReadBytes(pf / "hlasovnik.ex_"), "new program");
}

// An update killed while it downloaded left its staging folder with a partial file: the next
// update removes it (and one of the same day), and keeps every backup.
TEST(Aktualizace, StagingLeftByAKilledUpdateIsRemovedByTheNext) {
    UpdateSite site;
    OldAndNew(site);
    const fs::path pf = site.program.path();
    const std::string date = Today10();
    // An older day's staging folder with a partial download, and an empty staging folder for
    // today.
    fs::create_directories(pf / "_New_2026-01-05");
    std::ofstream(pf / "_New_2026-01-05" / "hlasovnik.ex_.part") << "half";
    fs::create_directories(pf / ("_New_" + date));
    // An older backup, which must survive the apply.
    fs::create_directories(pf / "_Old_2026-01-05");
    std::ofstream(pf / "_Old_2026-01-05" / "hlasovnik") << "older program";

    TAktualizaceSoftware update;
    Handover handover;
    handover.install(update);
    ASSERT_EQ(site.check(update), 5);
    EXPECT_EQ(update.Aktualizace(nullptr, false), 0);
    // Both staging folders are gone, the older day's included.
    EXPECT_EQ(FoldersStartingWith(pf, "_New_"), std::vector<std::string>{});
    EXPECT_EQ(FoldersStartingWith(pf, "_Old_"),
              (std::vector<std::string>{"_Old_2026-01-05", "_Old_" + date}));
    EXPECT_EQ(ReadBytes(pf / "_Old_2026-01-05" / "hlasovnik"), "older program");
    EXPECT_EQ(ReadBytes(pf / "hlasovnik.ex_"), "new program");
}

// A download that is not exactly the listed size (the server's file changed after the check)
// fails the apply: nothing changes, backup and staging are removed.
TEST(Aktualizace, ADownloadOfAnotherSizeChangesNothing) {
    // One byte short and nine bytes over the checked size of 9 bytes both fail.
    for (const char* changed : {"new word", "new words and more"}) {
        SCOPED_TRACE(changed);
        UpdateSite site;
        OldAndNew(site);
        TAktualizaceSoftware update;
        Handover handover;
        handover.install(update);
        ASSERT_EQ(site.check(update), 5);
        // The server's file changes after the check, so the listed size no longer matches.
        site.onServer("Slova.txt", changed);
        // Code 3, and the hand-over never happens.
        EXPECT_EQ(update.Aktualizace(nullptr, false), 3);
        EXPECT_FALSE(handover.ended);
        const fs::path pf = site.program.path();
        // The prefix "_" covers both _Old_ and _New_, so neither a backup nor a staging folder is
        // left.
        EXPECT_EQ(FoldersStartingWith(pf, "_"), std::vector<std::string>{});
        for (const auto& [name, bytes] : Files{{"hlasovnik", "old program"},
                                               {"Program.exe", "old exe"},
                                               {"libhl.so.1", "old lib"},
                                               {"Slova.txt", "old words"}})
            EXPECT_EQ(ReadBytes(pf / name), bytes) << name;
        // No stand-by copy and no updater appear.
        for (const char* name : {"hlasovnik.ex_", "Program.ex_", "libhl.so.1.dl_", "update.dat"})
            EXPECT_FALSE(fs::exists(pf / name)) << name;
    }
}

// Every file of the folder below it (but the log) with its bytes and permissions.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by path relative to the folder, so two snapshots are equal only when names,
    // permissions and bytes all match.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        // The log folder and everything in it are skipped, because a failed apply still writes its
        // log there.
        if (name == "log") {
            it.disable_recursion_pending();
            continue;
        }
        // symlink_status gives a link's own permissions, not its target's.
        const auto perms = static_cast<int>(it->symlink_status().permissions());
        // A regular file gives its permissions, ":" and its bytes, for example "448:old words"
        // with owner rwx. Anything else gives its permissions and "/".
        files[name] = std::to_string(perms) + (it->is_regular_file() ? ":" + ReadBytes(*it) : "/");
    }
    return files;
}

// A server that misbehaves while one file downloads: the apply gives up within the stall limit,
// reports the failed download, and leaves the program folder as it was (no backup, no staging,
// no partial file); the log says which download failed.
TEST(Aktualizace, AServerThatMisbehavesDuringADownloadChangesNothing) {
    struct Case {
        const char* what;
        TestFtpFaults faults;
    };
    const std::vector<std::string> words = {"Slova.txt"};
    std::vector<Case> cases(4);
    // Each case misbehaves on Slova.txt only, in the way its description says.
    cases[0].what = "data connection closed after half, reported as complete";
    cases[0].faults.cutRetr = words;
    cases[1].what = "one byte a second";
    cases[1].faults.trickleRate = 1;
    cases[1].faults.trickleOnly = words;
    cases[2].what = "data connection open and silent";
    cases[2].faults.silentRetr = words;
    cases[3].what = "300 MB more than the listed size";
    cases[3].faults.oversizeRetr = words;
    // The stall limit the hostile download is given up after.
    TFTP_Klient::NastavitLimity(5s, 2s);
    // Each case gets a fresh site with its own faults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateSite site(c.faults);
        OldAndNew(site);
        // Large enough to be on its way when the server misbehaves; the fourth of five downloads.
        site.onServer("Slova.txt", std::string(256 * 1024, 'w'));
        TAktualizaceSoftware update;
        Handover handover;
        handover.install(update);
        ASSERT_EQ(site.check(update), 5);
        const fs::path pf = site.program.path();
        // Taken after the check, so the comparison covers only what the apply does.
        const auto before = Snapshot(pf);

        const auto start = std::chrono::steady_clock::now();
        // The same download-failure code for all four faults.
        EXPECT_EQ(update.Aktualizace(nullptr, false), kAktualizaceStazeni);
        const auto took = std::chrono::steady_clock::now() - start;
        // Given up after the 2 s stall limit; the rest of the apply is quick. Without the floor
        // rate and the download's bound the trickle would take days, the silent one for ever.
        EXPECT_LT(took, 20s);
        // Prints each case's duration for a person reading the test output.
        std::cout << "[ row ] " << c.what << ": "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";

        EXPECT_FALSE(handover.ended);
        // The same names, permissions and bytes as before the apply.
        EXPECT_EQ(Snapshot(pf), before);
        EXPECT_EQ(FoldersStartingWith(pf, "_"), std::vector<std::string>{});
        const std::string log = ReadBytes(pf / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
        // libhl.so.1 was downloaded before Slova.txt, so the failure came after an earlier
        // download had succeeded.
        EXPECT_NE(log.find("Aktualizace: OK: FTP.FromFTP(libhl.so.1,"), std::string::npos);
        EXPECT_NE(log.find("Aktualizace: chyba: FTP.FromFTP(Slova.txt,_New_" + Today10() +
                           "/Slova.txt,262144)"),
                  std::string::npos);
    }
    // Back to 5 s and a 30 s stall limit.
    TFTP_Klient::NastavitLimity(5s, 30s);
}

// A final copy refused (a folder stands where the staged program file must go): the error box
// names both files, the staging folder goes, the backup stays, and the files after it are
// untouched.
TEST(Aktualizace, ARefusedFinalCopyShowsTheBoxAndKeepsTheBackup) {
    UpdateSite site;
    OldAndNew(site);
    const fs::path pf = site.program.path();
    // A folder named Program.ex_, with a file inside, makes the copy of the staged Program.ex_
    // fail.
    site.program.write("Program.ex_/inside", "in the way");
    const std::string date = Today10();
    TAktualizaceSoftware update;
    Handover handover;
    handover.install(update);
    // The default goes to the box the window layer installs.
    QString shown;
    // The default error box goes to this capture. It is reset to nullptr after the apply so that
    // nothing keeps a reference to this local afterwards.
    NastavitOknoChybyKopirovani([&shown](const QString& text) { shown = text; });
    // The default callback replaces Handover's recorder, so the text arrives through the installed
    // box.
    update.Predani.ChybaKopirovani = VychoziPredani().ChybaKopirovani;
    ASSERT_EQ(site.check(update), 5);

    // 4: a final copy failed.
    EXPECT_EQ(update.Aktualizace(nullptr, false), 4);
    NastavitOknoChybyKopirovani(nullptr);
    // The title, the staged source and the target in the program folder, separated by bare \r.
    EXPECT_EQ(shown, QString::fromStdString(
                         "Error\rFrom: " + (pf / ("_New_" + date) / "Program.ex_").string() +
                         "\rTo: " + (pf / "Program.ex_").string()));
    EXPECT_FALSE(handover.ended);
    EXPECT_EQ(FoldersStartingWith(pf, "_New_"), std::vector<std::string>{});
    EXPECT_EQ(FoldersStartingWith(pf, "_Old_"), std::vector<std::string>{"_Old_" + date});
    for (const auto& [name, bytes] : Files{{"hlasovnik", "old program"},
                                           {"Program.exe", "old exe"},
                                           {"libhl.so.1", "old lib"},
                                           {"Slova.txt", "old words"}})
        EXPECT_EQ(ReadBytes(pf / ("_Old_" + date) / name), bytes) << name;
    // The copy before the refused one is in place; those after it never happened.
    EXPECT_EQ(ReadBytes(pf / "hlasovnik.ex_"), "new program");
    // The folder in the way is left as it was.
    EXPECT_EQ(ReadBytes(pf / "Program.ex_" / "inside"), "in the way");
    // The failure at the second copy stopped Slova.txt, the library and update.dat.
    EXPECT_EQ(ReadBytes(pf / "Slova.txt"), "old words");
    EXPECT_FALSE(fs::exists(pf / "libhl.so.1.dl_"));
    EXPECT_FALSE(fs::exists(pf / "update.dat"));
}

TEST(Aktualizace, StandByNames) {
    struct Case {
        const char* name;
        const char* staged;
    };
    // The program's own name (the second argument) gets .ex_ appended. Any-case .exe becomes .ex_
    // and .dll becomes .dl_, and .so names, with or without version numbers, get .dl_ appended.
    // update.dat, the program's .ini and "also.solid", whose "so" is not a .so suffix, keep their
    // names.
    for (const Case c : {Case{"hlasovnik", "hlasovnik.ex_"}, Case{"Program.EXE", "Program.ex_"},
                         Case{"pixlar.dll", "pixlar.dl_"}, Case{"libhl.so", "libhl.so.dl_"},
                         Case{"libhl.so.1.2", "libhl.so.1.2.dl_"}, Case{"update.dat", "update.dat"},
                         Case{"hlasovnik.ini", "hlasovnik.ini"}, Case{"also.solid", "also.solid"}})
        EXPECT_EQ(NazevKPredani(c.name, "hlasovnik"), c.staged) << c.name;
}

// The menu item's sequence: check, question, apply.
TEST(AktualizovatProgram, ChecksAsksAndAppliesOnlyWhenConfirmed) {
    struct Case {
        const char* what;
        bool manifestThere;
        const char* localDate;
        bool answer;
        TAktualizaceProgramu::Stav stav;
        int kod;
        std::string zprava;
        bool asked;
    };
    // Only a successful check that finds something newer asks the question. A refusal ends with
    // code 0 and no message, and only Hotovo reaches the hand-over.
    const std::vector<Case> cases = {
        {"nothing newer", true, "2016-05-02", true, TAktualizaceProgramu::ZadnaNova, 0,
         std::string("Žádná nová verze programu nebyla nalezena..."_cz), false},
        {"check fails", false, "2016-05-01", true, TAktualizaceProgramu::ChybaHledani, -1,
         std::string("Při hledání nové verze programu došlo k chybě číslo -1"_cz), false},
        {"not confirmed", true, "2016-05-01", false, TAktualizaceProgramu::Odmitnuto, 0, "", true},
        {"confirmed", true, "2016-05-01", true, TAktualizaceProgramu::Hotovo, 0,
         std::string("Aktualizace proběhla úspěšně..."_cz), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateSite site;
        // Without the manifest the check fails with -1, as in the Codes test.
        if (c.manifestThere) site.onServer("update.ini", "Slova.txt=2016-05-02\r\n");
        site.onServer("update.dat", kRecordingUpdater);
        site.onServer("Slova.txt", "new words");
        site.local("Slova.txt", "old words", c.localDate);
        // A local update.dat is present, so the check counts only Slova.txt, which matches the 1
        // in the question.
        fs::permissions(site.local("update.dat", std::string(kRecordingUpdater)),
                        fs::perms::owner_all);
        TAktualizaceSoftware update;
        Handover handover;
        handover.install(update);
        // The connection details the menu item uses: the site's test server and folder.
        TServeryAktualizace server;
        server.Server = "127.0.0.1";
        server.Port = site.server.port();
        server.Uzivatel = TestFtpServer::kUser;
        server.Heslo = TestFtpServer::kPassword;
        server.Adresar = kUpdateFolder;
        std::string question;
        const TAktualizaceProgramu r =
            AktualizovatProgram(update, server, [&](const std::string& text) {
                question = text;
                return c.answer;
            });
        EXPECT_EQ(r.stav, c.stav);
        EXPECT_EQ(r.Kod, c.kod);
        EXPECT_EQ(r.Zprava, c.zprava);
        EXPECT_EQ(!question.empty(), c.asked);
        if (c.asked) {
            // Exactly the question built from the count 1 and the check's list.
            EXPECT_EQ(question, OtazkaAktualizace(1, update.SeznamAktualizaci()));
        }
        // Only a finished apply hands over, and only then does Slova.txt hold the new bytes.
        EXPECT_EQ(handover.ended, c.stav == TAktualizaceProgramu::Hotovo);
        EXPECT_EQ(ReadBytes(site.program / "Slova.txt"),
                  c.stav == TAktualizaceProgramu::Hotovo ? "new words" : "old words");
    }
}
