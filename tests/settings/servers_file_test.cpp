// Servery.ini edited by the settings dialog: the changed values go in, every other byte stays,
// and the file is the user's alone afterwards.

#include "settings/servers_file.h"

#include "common/cp1250.h"
#include "common/text_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Returns the permission bits of the file, the 07777 mask keeping the setuid, setgid and sticky
// bits with the rwx bits, or 0 when stat fails, so a missing file never matches an expected mode
// such as 0600.
unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ServersFile, ASaveWritesTheChangesAndKeepsEveryOtherByte) {
    TempDir dir;
    // By hand on Linux: LF line ends, comments, unknown keys and sections, quotes, any case,
    // Windows-1250 letters, no line end after the last line.
    const std::string original = std::string("; Servery pro Hlasovník\n"
                                             "[web]\n"
                                             "# portál\n"
                                             "PORTAL = http://www.localhost:8080/\n"
                                             "PortalHeslo=\"tajné \"\n"
                                             "Budouci=klíč\n"
                                             "\n"
                                             "[Pocasi]\n"
                                             "Server=meteo.example.cz\n"
                                             "heslo=staré\n"
                                             "[Cizí]\n"
                                             "x=y\n"
                                             "[Aktualizace]\n"
                                             "Server=ftp.example.cz"_cz);
    const fs::path file = dir.write("Servery.ini", original);
    // Mode 0644 before the save, so the 0600 checked afterwards shows that the save itself took
    // the group and others bits away.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Kod 0 is a full read; reading drops the portal's trailing slash and takes off the quotes
    // while keeping the blank inside them.
    const TServeryNactene read = NactiServery(dir.path());
    ASSERT_EQ(read.Kod, 0);
    EXPECT_EQ(read.Hodnoty.Web.Portal, "http://www.localhost:8080");
    EXPECT_EQ(read.Hodnoty.Web.PortalHeslo, "tajné "_cz);

    // Six fields change, three in sections the file has ([web], [Pocasi], [Aktualizace]) and three
    // in sections it lacks ([DomUcto], [Databaze]).
    TServery changed = read.Hodnoty;
    changed.Web.Portal = "http://www.portal.example.cz";
    changed.Pocasi.Heslo = "nové heslo"_cz;
    changed.Pocasi.Port = 3307;
    changed.Aktualizace.Adresar = " /hlasovník/ "_cz;
    changed.DomUcto.Uzivatel = "účetní"_cz;
    changed.Databaze.CasOdpovedi = 12;
    // Another window wrote meanwhile: its line stays.
    dir.write("Servery.ini", original + "\nUzivatel=druhy");

    TIniChyba chyba;
    // Gets both the values as read and the changed ones, and writes only the fields where the two
    // differ into the file as it is on disk now, so Uzivatel=druhy, equal in both, is not
    // overwritten; 0 is success.
    ASSERT_EQ(UlozServery(read.Hodnoty, changed, dir.path(), &chyba), 0);
    // A changed line keeps its key's case (PORTAL, heslo) but loses the blanks around "="; a new
    // key goes after the last line of its section; a value with edge blanks gets quotes; new
    // sections go to the end; the LF ends and the missing end of the last line are kept.
    EXPECT_EQ(ReadBytes(file), std::string("; Servery pro Hlasovník\n"
                                           "[web]\n"
                                           "# portál\n"
                                           "PORTAL=http://www.portal.example.cz\n"
                                           "PortalHeslo=\"tajné \"\n"
                                           "Budouci=klíč\n"
                                           "\n"
                                           "[Pocasi]\n"
                                           "Server=meteo.example.cz\n"
                                           "heslo=nové heslo\n"
                                           "Port=3307\n"
                                           "[Cizí]\n"
                                           "x=y\n"
                                           "[Aktualizace]\n"
                                           "Server=ftp.example.cz\n"
                                           "Uzivatel=druhy\n"
                                           "Adresar=\" /hlasovník/ \"\n"
                                           "[DomUcto]\n"
                                           "Uzivatel=účetní\n"
                                           "[Databaze]\n"
                                           "CasOdpovedi=12"_cz));
    EXPECT_EQ(ModeOf(file), 0600u);

    // The expected values are the changed ones plus what the other window wrote, since the save
    // merged both.
    const TServery back = ReadServers(file);
    EXPECT_FALSE(ServeryRozdilne(back, [&] {
        TServery expected = changed;
        expected.Aktualizace.Uzivatel = "druhy";
        return expected;
    }()));
}

TEST(ServersFile, ValuesKeepTheEncodingOfTheFile) {
    // An empty file means no file is written first, so the save has to create one.
    const struct {
        const char* what;
        std::string file;
        std::string written; // the file after Login = "Šárka"
    } cases[] = {
        {"Windows-1250", std::string("[Marela]\r\nServer=ž.cz\r\n"_cz),
         std::string("[Marela]\r\nServer=ž.cz\r\nLogin=Šárka\r\n"_cz)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[Marela]\r\nServer=ž.cz\r\n",
         "\xEF\xBB\xBF[Marela]\r\nServer=ž.cz\r\nLogin=Šárka\r\n"},
        {"plain ASCII", "[marela]\r\nServer=z.cz\r\n",
         "[marela]\r\nServer=z.cz\r\nLogin=Šárka\r\n"},
        {"a new file", "", "[Marela]\r\nLogin=Šárka\r\n"},
    };
    // A fresh folder per case, so no case sees another's file.
    for (const auto& c : cases) {
        TempDir dir;
        if (!c.file.empty()) dir.write("Servery.ini", c.file);
        const TServeryNactene read = NactiServery(dir.path());
        TServery changed = read.Hodnoty;
        // Only Login differs, so the saved file differs from the starting one by one line added at
        // the end of [Marela]; a new file gets its own [Marela] header and CR LF ends.
        changed.Marela.Login = "Šárka"_cz;
        ASSERT_EQ(UlozServery(read.Hodnoty, changed, dir.path()), 0) << c.what;
        EXPECT_EQ(ReadBytes(dir / "Servery.ini"), c.written) << c.what;
        // Read back, Login comes out as the same _cz value whatever encoding the file is in.
        EXPECT_EQ(ReadServers(dir / "Servery.ini").Marela.Login, "Šárka"_cz) << c.what;
        EXPECT_EQ(ModeOf(dir / "Servery.ini"), 0600u) << c.what;
    }
}

TEST(ServersFile, NoChangeWritesNothingAndAFileNotReadWholeIsNeverWritten) {
    TempDir dir;
    const fs::path file = dir.write("Servery.ini", "[Web]\r\nPortal=http://www.a.cz\r\n");
    // Mode 0604, so a rewrite would show up as 0600.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const TServeryNactene read = NactiServery(dir.path());
    // Read and changed values are the same, so nothing is to be written: 0 and the untouched mode
    // show that the file was left alone.
    EXPECT_EQ(UlozServery(read.Hodnoty, read.Hodnoty, dir.path()), 0);
    EXPECT_EQ(ModeOf(file), 0604u);

    // Larger than a settings file may be: read as far as the limit, never replaced by a part.
    const std::string large = "[Web]\r\n" + std::string(kMaxSettingsFileBytes, ';');
    dir.write("Servery.ini", large);
    // Kod 4 marks a file cut off at the limit.
    EXPECT_EQ(NactiServery(dir.path()).Kod, 4);
    TServery changed = read.Hodnoty;
    changed.Web.Predpoved = "https://pocasi.example.cz";
    TIniChyba chyba;
    // A real change against a file that could not be read whole gives 1, with the read code and
    // the path in chyba, and the file keeps its full size.
    EXPECT_EQ(UlozServery(read.Hodnoty, changed, dir.path(), &chyba), 1);
    EXPECT_EQ(chyba.Cteni, 4);
    EXPECT_EQ(chyba.Soubor, file);
    EXPECT_EQ(ReadBytes(file).size(), large.size());
    // The message built from the error list must contain this word, checked in its Windows-1250
    // form.
    EXPECT_NE(PopisChyb({chyba}).find("nepřepíše"_cz), std::string::npos);

    // A folder in the file's place.
    fs::remove(file);
    // A directory at the file's path: the save fails again, with some nonzero read code whose
    // value the test leaves open.
    fs::create_directory(file);
    EXPECT_EQ(UlozServery(read.Hodnoty, changed, dir.path(), &chyba), 1);
    EXPECT_NE(chyba.Cteni, 0);
}

} // namespace
