// Saving beside other windows and beside files that cannot be read: a save writes what this
// window changed, and never a file it could not read whole.

#include "common/cp1250.h"
#include "common/text_file.h"
#include "settings/atomic_file.h"
#include "settings/ini.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `work` as a user the file permissions bind: in a child process as nobody when the tests
// run as the superuser, otherwise here. Returns what `work` returns (-1 when the child failed).
int AsOrdinaryUser(const std::function<int()>& work) {
    if (geteuid() != 0) return work();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A folder the ordinary user of AsOrdinaryUser may write in.
void OpenToEveryone(const fs::path& folder) {
    fs::permissions(folder, fs::perms::all);
}

std::vector<std::string> LeftoverNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') names.push_back(e.path().filename());
    return names;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A process number that no process has any more.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Save, AClosingWindowKeepsWhatAnotherWindowSaved) {
    TempDir dir;
    TIni first;
    first.MHD.SmerMesto = {"Centrum"};
    ASSERT_EQ(UlozIni(first, dir.path()), 0);

    // Two windows read the same files.
    TIni clock, settings;
    NactiIni(clock, dir.path());
    NactiIni(settings, dir.path());
    // One confirms new settings.
    settings.Hodiny.Cas = 30;
    settings.MHD.SmerMesto = {"Centrum", "Nádraží"};
    ASSERT_EQ(UlozIni(settings, dir.path()), 0);
    const std::string saved = ReadBytes(dir / "Hlasovnik.ini");

    // The other closes without a change: it writes nothing.
    ASSERT_EQ(UlozIni(clock, dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), saved);
    // Its own change goes in beside the other's.
    clock.Text.Cas = 12;
    ASSERT_EQ(UlozIni(clock, dir.path()), 0);

    TIni back;
    NactiIni(back, dir.path());
    EXPECT_EQ(back.Hodiny.Cas, 30);
    EXPECT_EQ(back.MHD.SmerMesto, (TIniSeznam{"Centrum", std::string("Nádraží"_cz)}));
    EXPECT_EQ(back.Text.Cas, 12);
}

TEST(Save, FilesMissingAtTheSaveAreWrittenWhole) {
    TempDir dir;
    TIni ini;
    NactiIni(ini, dir.path()); // nothing there yet: the first run
    ASSERT_EQ(UlozIni(ini, dir.path()), 0);
    EXPECT_NE(ReadBytes(dir / "Hlasovnik.ini").find("[Text]\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "Albert_kapitoly.dat"), "\r\n");
}

// What takes the place of a settings file in the cases below.
struct Blocker {
    const char* what;
    std::function<void(const fs::path&)> make;
};

const std::vector<Blocker>& Blockers() {
    static const std::vector<Blocker> blockers{
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"larger than the limit",
         [](const fs::path& p) {
             std::string text;
             while (text.size() <= kMaxSettingsFileBytes) text += "[a]\r\nb=1\r\n";
             WriteFile(p, text);
         }},
        {"unreadable (mode 000)",
         [](const fs::path& p) {
             WriteFile(p, "a\r\n[Hodiny]\r\nČas=1\r\n");
             fs::permissions(p, fs::perms::none);
         }},
    };
    return blockers;
}

// The state of a file as a test compares it: its type, its target and its bytes.
std::string Fingerprint(const fs::path& file) {
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0) return "missing";
    std::string print = std::to_string(st.st_mode) + " " + std::to_string(st.st_size);
    if (S_ISLNK(st.st_mode)) print += " -> " + fs::read_symlink(file).string();
    if (S_ISREG(st.st_mode)) {
        const TFileBytes bytes = ReadRegularFile(file, 2 * kMaxSettingsFileBytes);
        print += " " + std::to_string(std::hash<std::string>()(bytes.bytes));
    }
    return print;
}

TEST(Save, AFileThatCannotBeReadWholeIsNeverRewritten) {
    for (const char* name : {kMhdFileName, kIniFileName}) {
        for (const Blocker& blocker : Blockers()) {
            SCOPED_TRACE(std::string(name) + ": " + blocker.what);
            TempDir dir;
            OpenToEveryone(dir.path());
            blocker.make(dir / name);
            const std::string before = Fingerprint(dir / name);

            // Load, change everything the file holds and more, save, then close (save again).
            const int result = AsOrdinaryUser([&] {
                TIni ini;
                if (NactiIni(ini, dir.path()) != 1) return 10;
                if (ini.Hodiny.Cas != 5 || !ini.MHD.SmerMesto.empty()) return 11;
                ini.Hodiny.Cas = 9;
                ini.MHD.SmerMesto = {"Centrum"};
                std::vector<TIniChyba> chyby;
                if (UlozIni(ini, dir.path(), &chyby) != 1) return 12;
                if (chyby.size() != 1 || chyby[0].Soubor != dir / name) return 13;
                if (PopisChyb(chyby).find(name) == std::string::npos) return 14;
                UlozIni(ini, dir.path());
                return 0;
            });
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Fingerprint(dir / name), before);
            EXPECT_TRUE(LeftoverNames(dir.path()).empty());
            if (std::string(name) == kMhdFileName) { // the other files were saved
                TIni back;
                NactiIni(back, dir.path());
                EXPECT_EQ(back.Hodiny.Cas, 9);
            }
        }
    }
}

TEST(Save, WritesInPlaceWhenOnlyTheFileIsWritable) {
    TempDir dir;
    dir.write("Hlasovnik.ini", "; moje\r\n[Hodiny]\r\nČas=7\r\n"_cz);
    dir.write("Mhd.dat", "a\r\n");
    fs::permissions(dir / "Mhd.dat", fs::perms::owner_read | fs::perms::others_read);
    // A folder of someone else's: its files may be written, no new file may be made in it.
    if (geteuid() == 0) {
        ASSERT_EQ(chown((dir / "Hlasovnik.ini").c_str(), kNobody, kNobody), 0);
        fs::permissions(dir.path(),
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    } else {
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    std::vector<TIniChyba> chyby;
    const int result = AsOrdinaryUser([&] {
        TIni ini;
        NactiIni(ini, dir.path());
        ini.Hodiny.Cas = 40;
        ini.MHD.SmerMesto = {"b"};
        const int saved = UlozIni(ini, dir.path(), &chyby);
        return saved == 1 && chyby.size() == 1 ? 0 : 20 + saved;
    });
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), "; moje\r\n[Hodiny]\r\nČas=40\r\n"_cz);
    // The list belongs to the folder's owner: it cannot be written, and says why.
    EXPECT_EQ(ReadBytes(dir / "Mhd.dat"), "a\r\n");
    EXPECT_TRUE(LeftoverNames(dir.path()).empty());
}

TEST(Save, TheCzechTextNamesTheFileAndTheCause) {
    TempDir dir;
    TIni ini;
    NactiIni(ini, dir.path());
    ini.Text.Cas = 3;
    std::vector<TIniChyba> chyby;
    EXPECT_EQ(UlozIni(ini, dir / "chybi", &chyby), 1);
    ASSERT_EQ(chyby.size(), 1u); // the lists, unchanged, lose nothing
    EXPECT_EQ(PopisChyb(chyby), std::string("Soubor „"_cz) +
                                    (dir / "chybi/Hlasovnik.ini").string() +
                                    std::string("“ nelze zapsat: složka neexistuje."_cz));
}

TEST(Save, LoadingRemovesTheCopiesOfAKilledSave) {
    TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    const std::vector<std::string> stale{".Hlasovnik.ini." + ended + ".Ab12Cd", ".Mhd.dat.Xy34Zw"};
    const std::vector<std::string> kept{".Mhd.dat." + running + ".Qr56St", // being written
                                        ".Jiny.dat.Xy34Zw", "Mhd.dat"};
    for (const auto& name : stale) dir.write(name, "x");
    for (const auto& name : kept) dir.write(name, "x");
    // The copy without a process number was left more than a minute ago.
    fs::last_write_time(dir / ".Mhd.dat.Xy34Zw",
                        fs::file_time_type::clock::now() - std::chrono::minutes(2));
    TIni ini;
    NactiIni(ini, dir.path());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

} // namespace
