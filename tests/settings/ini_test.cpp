/*
 * Tests NactiIni and UlozIni, which load and save the Hlasovnik.ini profile and the .dat list
 * files of one folder. FixtureRecord and Fixture come in pairs: the record is what the fixture
 * file in the test data parses to, so one test saves the record and compares bytes, and another
 * reads the file and compares records. Each test works in a TempDir of its own, and a return code
 * of 0 means success and 1 failure. The cases cover defaults, hand-written spellings, keeping
 * lines the program does not know, list files, failed or broken-off saves, permissions, links and
 * text encodings.
 */
#include "settings/ini.h"

#include "common/cp1250.h"
#include "settings/list_file.h"
#include "tests/support/temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The record the fixture file describes: no field at its default.
TIni FixtureRecord() {
    TIni ini;
    // Aggregate initialisation fills the fields of Obecne in the order settings/ini.h declares
    // them, so these six values must follow that order.
    ini.Obecne = {7, 12, true, false, std::string("žena"_cz), false};
    ini.Hodiny.Cas = 1;
    ini.Teplota.Cas = 2;
    ini.MHD.Cas = 3;
    ini.MHD.Zastavka = std::string("Náměstí Míru"_cz);
    ini.Doprava.Cas = 4;
    ini.Doprava.Vozidla = 2;
    // Zero and 120 are edge values that the reading test checks on their own below.
    ini.Televize.Cas = 0;
    ini.Marela.Cas = 120;
    ini.Albert.Cas = 8;
    ini.Albert.Market = 1;
    ini.DomUcto.Cas = 9;
    ini.Text.Cas = 10;
    return ini;
}

std::string Fixture() {
    // An empty result is reported as a missing fixture, so a later byte mismatch is not taken for
    // a wrong save.
    const std::string bytes = ReadBytes(TestDataDir() / "settings/fixtures/Hlasovnik.ini");
    EXPECT_FALSE(bytes.empty()) << "fixture missing";
    return bytes;
}

// directory_iterator gives no order, so the names are sorted to make two listings comparable.
std::vector<fs::path> FolderEntries(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Ini, MissingFilesGiveTheDefaults) {
    TempDir dir;
    TIni ini = FixtureRecord();
    // A list entry set before loading shows that loading with no files empties the lists too, not
    // only the scalar fields.
    ini.MHD.SmerMesto = {"x"};
    // Missing files are not an error and return 0, unlike a file that is there but cannot be read,
    // which returns 1.
    EXPECT_EQ(NactiIni(ini, dir.path()), 0);
    EXPECT_EQ(ini, TIni());
    EXPECT_EQ(ini.Obecne.Wavy, "acapela");
    EXPECT_EQ(ini.MHD.Zastavka, "Grohova");
    EXPECT_FALSE(ini.Obecne.Zesilit);
    EXPECT_TRUE(ini.Obecne.Asynchro);
    // Every time field defaults to five seconds.
    for (const std::int32_t seconds :
         {ini.Obecne.CasNavigace, ini.Hodiny.Cas, ini.Teplota.Cas, ini.MHD.Cas, ini.Doprava.Cas,
          ini.Televize.Cas, ini.Marela.Cas, ini.Albert.Cas, ini.DomUcto.Cas, ini.Text.Cas})
        EXPECT_EQ(seconds, 5);
    EXPECT_TRUE(ini.MHD.SmerMesto.empty());
}

TEST(Ini, WritesTheWindowsProfileFileByteForByte) {
    TempDir dir;
    // The first save creates the file and the second replaces it, so both paths must give the same
    // bytes.
    EXPECT_EQ(UlozIni(FixtureRecord(), dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), Fixture());

    // Saving again over its own file changes nothing.
    EXPECT_EQ(UlozIni(FixtureRecord(), dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), Fixture());
}

TEST(Ini, ReadsTheWindowsProfileFile) {
    TempDir dir;
    dir.write("Hlasovnik.ini", Fixture());
    TIni ini;
    EXPECT_EQ(NactiIni(ini, dir.path()), 0);
    EXPECT_EQ(ini, FixtureRecord());
    EXPECT_EQ(ini.Televize.Cas, 0); // stays until closed by hand
    EXPECT_EQ(ini.Marela.Cas, 120); // above what the dialog offers, still honoured
}

TEST(Ini, ReadsAHandWrittenFileWithoutRegardToCase) {
    TempDir dir;
    // Upper and lower case, blanks around names and values, and LF line ends are all mixed in one
    // file.
    dir.write("Hlasovnik.ini", std::string("[OBECNÉ]\n"
                                           "  čas NAVIGACE = 9 \n"
                                           "asynchronní ZVUK=0\n"
                                           "[mhd]\n"
                                           "ZASTÁVKA =  Hlavní nádraží \n"
                                           "[domácí ÚČETNICTVÍ]\n"
                                           "ČAS=33\n"
                                           "[albert]\n"
                                           "market=nevím\n"_cz));
    TIni ini;
    EXPECT_EQ(NactiIni(ini, dir.path()), 0);
    EXPECT_EQ(ini.Obecne.CasNavigace, 9);
    EXPECT_FALSE(ini.Obecne.Asynchro);
    EXPECT_EQ(ini.MHD.Zastavka, "Hlavní nádraží"_cz);
    EXPECT_EQ(ini.DomUcto.Cas, 33);
    EXPECT_EQ(ini.Albert.Market, 0); // not a number: the default
    // A key the file leaves out keeps its default.
    EXPECT_EQ(ini.Obecne.CasChyby, 5);
}

TEST(Ini, AsynchronousSoundIsTrueForAnyIntegerButZero) {
    const struct {
        const char* stored;
        // An empty value is not a number, so the default, true, applies, as ReadBool does in the
        // profile tests.
        bool value;
    } cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"2", true}, {"", true}};
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Hlasovnik.ini",
                  std::string("[Obecné]\r\nAsynchronní zvuk="_cz) + c.stored + "\r\n");
        TIni ini;
        NactiIni(ini, dir.path());
        EXPECT_EQ(ini.Obecne.Asynchro, c.value) << '"' << c.stored << '"';
    }
}

// A file from before the free text was read aloud: the setting is on, and the file keeps its
// bytes until the setting is changed, which adds its key at the end of its section.
TEST(Ini, AFileWithoutTheReadAloudKeyKeepsItsBytes) {
    // The key line and its CR LF are cut out of the fixture to make a file from before the setting
    // existed.
    const std::string key = std::string("Číst volný text nahlas=0\r\n"_cz);
    std::string old = Fixture();
    const std::size_t at = old.find(key);
    ASSERT_NE(at, std::string::npos);
    old.erase(at, key.size());
    TempDir dir;
    dir.write("Hlasovnik.ini", old);
    TIni ini;
    ASSERT_EQ(NactiIni(ini, dir.path()), 0);
    EXPECT_TRUE(ini.Obecne.CistText);
    // A save that changes nothing must not add the missing key, so the shortened bytes come back
    // unchanged.
    ASSERT_EQ(UlozIni(ini, dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), old);
    ini.Obecne.CistText = false;
    ASSERT_EQ(UlozIni(ini, dir.path()), 0);
    // The changed setting is appended as the last line of its section, and that gives back the
    // fixture exactly, so in the fixture this key is the last one in its section.
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), Fixture());
    EXPECT_EQ(ini, FixtureRecord());
}

TEST(Ini, SavingKeepsWhatTheProgramDoesNotKnow) {
    TempDir dir;
    // The file has a comment before any section, a lower-case section name, a key the program does
    // not know, a blank line and a foreign section.
    dir.write("Hlasovnik.ini", std::string("; nastavení\r\n"
                                           "[obecné]\r\n"
                                           "Čas chyby=1\r\n"
                                           "Budoucí klíč=ano\r\n"
                                           "\r\n"
                                           "[Jiná verze]\r\n"
                                           "x=y\r\n"_cz));
    TIni ini;
    ini.Obecne.CasChyby = 8;
    ASSERT_EQ(UlozIni(ini, dir.path()), 0);
    const std::string saved = ReadBytes(dir / "Hlasovnik.ini");
    // Only the part before [Hodiny] is compared, because the sections the file lacked are appended
    // after the foreign one. The known keys that were missing go after the section's last
    // non-blank line, so the blank line stays before [Jiná verze].
    EXPECT_EQ(saved.substr(0, saved.find("[Hodiny]")), std::string("; nastavení\r\n"
                                                                   "[obecné]\r\n"
                                                                   "Čas chyby=8\r\n"
                                                                   "Budoucí klíč=ano\r\n"
                                                                   "Čas navigace=5\r\n"
                                                                   "Při mluvení zesílit=0\r\n"
                                                                   "Asynchronní zvuk=1\r\n"
                                                                   "Wavy=acapela\r\n"
                                                                   "Číst volný text nahlas=1\r\n"
                                                                   "\r\n"
                                                                   "[Jiná verze]\r\n"
                                                                   "x=y\r\n"_cz));
    TIni back;
    NactiIni(back, dir.path());
    // Reading back gives the same record, so the unknown key affects no field.
    EXPECT_EQ(back, ini);
}

TEST(Ini, ListFiles) {
    TempDir dir;
    // Blank lines vanish, blanks stay.
    dir.write("Mhd.dat", std::string("Centrum\r\n\r\n  \r\nHlavní\n\n"_cz));
    // A lone CR ends a line as well.
    dir.write("Vesmir.dat", std::string("vesmír\rhvězdy"_cz));
    TIni ini;
    EXPECT_EQ(NactiIni(ini, dir.path()), 0);
    EXPECT_EQ(ini.MHD.SmerMesto, (TIniSeznam{"Centrum", "  ", std::string("Hlavní"_cz)}));
    EXPECT_EQ(ini.Televize.Vesmir,
              (TIniSeznam{std::string("vesmír"_cz), std::string("hvězdy"_cz)}));

    ini.MHD.SmerMesto = {"Centrum", "Hlavní"};
    ini.Doprava.Destinace = {"Brno", "", "Praha"}; // from the dialog: the empty line is written
    ASSERT_EQ(UlozIni(ini, dir.path()), 0);
    // Every entry is followed by CR LF, including the last one.
    EXPECT_EQ(ReadBytes(dir / "Mhd.dat"), "Centrum\r\nHlavní\r\n");
    EXPECT_EQ(ReadBytes(dir / "Doprava.dat"), "Brno\r\n\r\nPraha\r\n");
    EXPECT_EQ(ReadBytes(dir / "Albert_hlidat.dat"), "\r\n"); // empty list: a lone CR LF
    EXPECT_EQ(ReadBytes(dir / "Albert_kapitoly.dat"), "\r\n");

    TIni back;
    NactiIni(back, dir.path());
    // On reading, the empty line written from the dialog is dropped, so this list does not come
    // back the same as it was saved.
    EXPECT_EQ(back.Doprava.Destinace, (TIniSeznam{"Brno", "Praha"}));
    EXPECT_TRUE(back.Albert.Hlidat.empty());
}

TEST(Ini, AFailedSaveKeepsTheOldFiles) {
    TempDir dir;
    fs::create_directory(dir / "Hlasovnik.ini"); // the target cannot be replaced
    // A list file is blocked too, and the other lists must still be written.
    fs::create_directory(dir / "Vesmir.dat");
    TIni ini;
    ini.Doprava.Destinace = {"Brno"};
    EXPECT_EQ(UlozIni(ini, dir.path()), 1);
    EXPECT_TRUE(fs::is_directory(dir / "Hlasovnik.ini"));
    EXPECT_EQ(ReadBytes(dir / "Doprava.dat"), "Brno\r\n"); // the other files are still saved
    EXPECT_EQ(NactiIni(ini, dir.path()), 1);               // unreadable: defaults, code 1
    EXPECT_EQ(ini.Hodiny.Cas, 5);
    // Doprava.dat is still read although the profile could not be, so each file is loaded on its
    // own.
    EXPECT_EQ(ini.Doprava.Destinace, TIniSeznam{"Brno"});
}

TEST(Ini, AnInterruptedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string old(std::string("[Hodiny]\r\nČas=7\r\n"_cz));
    dir.write("Hlasovnik.ini", old);
    dir.write("Mhd.dat", "a\r\n");
    const auto before = FolderEntries(dir.path());

    // The disk takes no more than 16 bytes per file: every write of the save breaks off midway.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TIni ini;
    ini.MHD.SmerMesto = {"Centrum", "Hlavní nádraží", "Nemocnice"};
    const int result = UlozIni(ini, dir.path());
    // The limit and the signal are restored before any check, so later tests and gtest's own
    // output are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), old);
    EXPECT_EQ(ReadBytes(dir / "Mhd.dat"), "a\r\n");
    // The empty lists need two bytes each, under the 16-byte limit, so they are created. The three
    // entries of Mhd.dat need more, so it keeps its old bytes. That leaves 2 old files plus 4 new
    // ones, and no temporary copies.
    EXPECT_EQ(FolderEntries(dir.path()).size(), 6u); // the old two, four short lists, no leftovers
    for (const auto& name : before) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

TEST(Ini, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    dir.write("Hlasovnik.ini", "[Hodiny]\r\nx=1\r\n");
    // Without write permission on the folder, no new file can be made beside the old one.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(UlozIni(TIni(), dir.path()), 1);
    // Full permission is restored before the check, so the folder can be read and later removed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"), "[Hodiny]\r\nx=1\r\n");
}

TEST(Ini, FilePermissions) {
    TempDir dir;
    // The mask 027 clears group write and every bit for others, so a file made readable and
    // writable for all ends up owner read-write and group read.
    const mode_t previous = umask(027);
    EXPECT_EQ(UlozIni(TIni(), dir.path()), 0);
    umask(previous);
    using fs::perms;
    EXPECT_EQ(fs::status(dir / "Hlasovnik.ini").permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
    fs::permissions(dir / "Mhd.dat", perms::owner_read | perms::owner_write);
    EXPECT_EQ(UlozIni(TIni(), dir.path()), 0); // a replaced file keeps its own permissions
    EXPECT_EQ(fs::status(dir / "Mhd.dat").permissions(), perms::owner_read | perms::owner_write);
}

TEST(Ini, ASymbolicLinkStaysALink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    dir.write("real/Hlasovnik.ini", "[Text]\r\n");
    // The relative target is resolved against the folder of the link.
    fs::create_symlink("real/Hlasovnik.ini", dir / "Hlasovnik.ini");
    TIni ini;
    ini.Text.Cas = 11;
    // The save goes through the link: the link stays a link, and the value is read back through
    // it.
    EXPECT_EQ(UlozIni(ini, dir.path()), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "Hlasovnik.ini"));
    TIni back;
    NactiIni(back, dir.path());
    EXPECT_EQ(back.Text.Cas, 11);
}

} // namespace

namespace {

TEST(Ini, AFileSavedAsUtf8IsReadAsUtf8AndSavedAsWindows1250) {
    // This literal has no suffix, so it stays as the UTF-8 text of the source file.
    const std::string utf8 = "[Obecné]\r\nČas chyby=7\r\n[MHD]\r\nZastávka=Náměstí Míru\r\n";
    const std::string cp1250(Utf8ToCp1250(utf8));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
                 {"UTF-8", utf8},
                 {"Windows-1250", cp1250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Hlasovnik.ini", c.bytes);
        // The list file is written in the same encoding as the profile of each case.
        dir.write("Mhd.dat", Cp1250ToUtf8("Náměstí\r\n"_cz)); // a list the same way
        TIni ini;
        EXPECT_EQ(NactiIni(ini, dir.path()), 0);
        EXPECT_EQ(ini.Obecne.CasChyby, 7);
        EXPECT_EQ(ini.MHD.Zastavka, "Náměstí Míru"_cz);
        EXPECT_EQ(ini.MHD.SmerMesto, TIniSeznam{std::string("Náměstí"_cz)});
        ini.Obecne.CasChyby = 8;
        ASSERT_EQ(UlozIni(ini, dir.path()), 0);
        // Windows-1250 again, each key once.
        EXPECT_EQ(ReadBytes(dir / "Hlasovnik.ini"),
                  "[Obecné]\r\nČas chyby=8\r\n[MHD]\r\nZastávka=Náměstí Míru\r\n"_cz);
    }
}

} // namespace
