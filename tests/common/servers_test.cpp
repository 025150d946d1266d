/*
 * Checks the built-in server settings, how ReadServers lays an INI file over them, and how
 * LoadServers publishes the result through Servers(). The read tests show that a key missing from
 * the file, or given an unusable value, keeps its DefaultServers() value, and that the file itself
 * is left unchanged. LoadServers takes a folder holding Servery.ini and changes process-wide
 * settings, so the last test calls SetServers to put the built-in values back for later tests.
 */
#include "common/cp1250.h"
#include "common/download.h"
#include "common/servers.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Servers, BuiltInValuesHaveTheirForm) {
    const TServery s = DefaultServers();
    const std::string sites[] = {s.Web.Portal,
                                 s.Web.CeskaTelevize,
                                 s.Web.PrimaZoom,
                                 s.Web.KinoSvet,
                                 s.Web.NationalGeographic,
                                 s.Web.Spektrum,
                                 s.Web.SpektrumHome,
                                 s.Web.Letaky,
                                 s.Web.Porovnani,
                                 s.Web.Predpoved};
    for (const std::string& site : sites) {
        EXPECT_NE(site.find("://"), std::string::npos) << site;
        EXPECT_NE(site.back(), '/') << site;
    }
    // The login is inserted in front of "www." of an "http://" address.
    EXPECT_TRUE(s.Web.Portal.starts_with("http://www."));
    EXPECT_EQ(s.Web.PortalUzivatel.size(), 6u);
    EXPECT_EQ(s.Web.PortalHeslo.size(), 6u);
    EXPECT_EQ(s.Web.CasPripojeni, 10);
    EXPECT_EQ(s.Web.CasStahovani, 30);
    EXPECT_EQ(s.Pocasi.Uzivatel.size(), 7u);
    EXPECT_EQ(s.Pocasi.Heslo.size(), 6u);
    EXPECT_EQ(s.Marela.Uzivatel.size(), 9u);
    EXPECT_EQ(s.Marela.Heslo.size(), 6u);
    EXPECT_EQ(s.Marela.Login, "uzivat");
    EXPECT_EQ(s.DomUcto.Server, "localhost");
    EXPECT_EQ(s.DomUcto.Uzivatel, "root");
    EXPECT_EQ(s.DomUcto.Heslo.size(), 3u);
    // The two database entries are cast to const TServer* so the initializer list has a single
    // element type and one loop can check every port.
    for (const TServer* db : {static_cast<const TServer*>(&s.Pocasi),
                              static_cast<const TServer*>(&s.Marela), &s.DomUcto})
        EXPECT_EQ(db->Port, 3306);
    EXPECT_EQ(s.Aktualizace.Port, 21);
    EXPECT_EQ(s.Aktualizace.Adresar, "/www/soft_update/hlasovnik/");
}

TEST(Servers, FileOverridesOnlyTheKeysItHas) {
    TempDir dir;
    // The file mixes CRLF and LF lines, key and section names in other letter cases, spaces around
    // "=", a quoted value with a trailing space, a non-numeric time, a repeated Portal and a
    // negative port, so one read shows which of them override.
    const std::string ini = std::string("; servery pro test\r\n"
                                        "[WEB]\r\n"
                                        "portal = http://www.localhost:8080/\r\n"
                                        "PortalHeslo=\"tajn\xE9 \"\r\n"
                                        "CasStahovani=5\r\n"
                                        "CasPripojeni=nula\r\n"
                                        "Portal=http://www.druhy.cz\r\n"
                                        "[marela]\n"
                                        "Port=3307\n"
                                        "Login=jiny\n"
                                        "[Aktualizace]\r\n"
                                        "Adresar=/jinde/\r\n"
                                        "Port=-1\r\n");
    const auto file = dir.write("Servery.ini", ini);
    const TServery s = ReadServers(file);
    const TServery d = DefaultServers();
    EXPECT_EQ(s.Web.Portal, "http://www.localhost:8080"); // first key wins, no trailing "/"
    // The quotes are removed, but the space inside them and the high byte are kept as they are.
    EXPECT_EQ(s.Web.PortalHeslo, "tajn\xE9 ");
    EXPECT_EQ(s.Web.PortalUzivatel, d.Web.PortalUzivatel);
    EXPECT_EQ(s.Web.CasStahovani, 5);
    EXPECT_EQ(s.Web.CasPripojeni, d.Web.CasPripojeni); // not a number: built-in value
    EXPECT_EQ(s.Web.Letaky, d.Web.Letaky);
    EXPECT_EQ(s.Marela.Port, 3307);
    EXPECT_EQ(s.Marela.Login, "jiny");
    EXPECT_EQ(s.Marela.Server, d.Marela.Server);
    EXPECT_EQ(s.Aktualizace.Adresar, "/jinde/");
    // Port=-1 does not replace the built-in 21, although Adresar from the same section is taken.
    EXPECT_EQ(s.Aktualizace.Port, 21);
    EXPECT_EQ(ReadBytes(file), ini); // read, never written
}

TEST(Servers, FileSavedAsUtf8IsUnderstood) {
    TempDir dir;
    // The text starts with a UTF-8 byte order mark, and the expected password is the "_cz"
    // literal, so the value comes out converted to the bytes that literal gives.
    const TServery s = ReadServers(dir.write("Servery.ini", "\xEF\xBB\xBF[DomUcto]\nHeslo=žluť\n"));
    EXPECT_EQ(s.DomUcto.Heslo, "žluť"_cz);
}

TEST(Servers, MissingFileKeepsTheBuiltInValues) {
    TempDir dir;
    const TServery s = ReadServers(dir / "Servery.ini");
    EXPECT_EQ(s.Web.Portal, DefaultServers().Web.Portal);
    EXPECT_EQ(s.Aktualizace.Server, DefaultServers().Aktualizace.Server);
}

TEST(Servers, LoadedTimeoutsApplyToDownloads) {
    TestHttpServer server;
    // The server never answers this path, so the download can only end by its time limit.
    server.stall("/rezident/mhd_.php");
    TempDir dir;
    // With CasStahovani=1 the download should give up after about one second; the built-in 30
    // would far exceed the 2500 ms bound checked below.
    dir.write("Servery.ini", "[Web]\r\nPortal=" + server.base() + "\r\nCasStahovani=1\r\n");
    LoadServers(dir.path());
    EXPECT_EQ(Servers().Web.Portal, server.base());
    QElapsedTimer clock;
    clock.start();
    // A download that times out yields an empty string instead of a page.
    EXPECT_EQ(DownloadTextWithLogin(Servers().Web.Portal + "/rezident/mhd_.php",
                                    Servers().Web.PortalUzivatel, Servers().Web.PortalHeslo),
              "");
    EXPECT_LT(clock.elapsed(), 2500);
    // EXPECT failures do not stop the test, so this reset still runs and later tests see the
    // built-in servers.
    SetServers(DefaultServers());
}
