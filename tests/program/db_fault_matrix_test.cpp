// The fault matrix of the database kinds: the weather, the portal and the household accounts are
// each started in the real main window against the private MariaDB server, directly or through a
// proxy that misbehaves, with the server down, a wrong password, an answer stalled in the middle,
// the connection killed in the middle of the session, a 10 MB cell, NULL in every column and the
// dates 0000-00-00 and 9999-12-31. Every row ends within its bound with the kind's Czech error
// (or its normal result where the data still reads), leaves the settings as they were and leaves
// no process behind. The weather's forecast site goes through the faults of the web kinds.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/cp1250.h"
#include "db/local_server.h"
#include "db/sql.h"
#include "kinds/portal/portal_drawing.h"
#include "kinds/portal/portal_kind.h"
#include "settings/ini.h"
#include "tests/db/db_test_support.h"
#include "tests/kinds/portal/portal_database.h"
#include "tests/kinds/weather/weather_fixture.h"
#include "tests/support/fault_server.h"
#include "tests/support/http_server.h"
#include "tests/support/leftovers.h"
#include "tests/support/tcp_proxy.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The client library takes the local socket's path from MYSQL_UNIX_PORT once, when it is first
// used: from the start, this process's "localhost" is the test server.
const bool kLocalSocketIsTheTestServers = [] {
    const TestServer server = ReadTestServer();
    return server.ok && setenv("MYSQL_UNIX_PORT", server.socket.c_str(), 1) == 0;
}();

enum class DbFault { Down, WrongPassword, Stalled, Killed, HugeCell, Nulls, Dates };

const char* DbFaultName(DbFault fault) {
    switch (fault) {
    case DbFault::Down:
        return "Down";
    case DbFault::WrongPassword:
        return "WrongPassword";
    case DbFault::Stalled:
        return "Stalled";
    case DbFault::Killed:
        return "Killed";
    case DbFault::HugeCell:
        return "HugeCell";
    case DbFault::Nulls:
        return "Nulls";
    case DbFault::Dates:
        return "Dates";
    }
    return "?";
}

constexpr int kHugeCell = 10 * 1024 * 1024;

std::string Repeat(const std::string& column) {
    return column + "=REPEAT('x', " + std::to_string(kHugeCell) + ")";
}

// One database kind: its launch word, its database made afresh, the Servery.ini that points it
// at `port` (waiting 1 s for a connection and 2 s for an answer), the start of its Czech errors
// and the statements that put each data fault into its database.
struct DbKind {
    const char* name;
    const char* launch;
    const char* database;
    std::function<bool()> load;
    std::function<std::string(int port, const std::string& password, const std::string& forecast)>
        servers;
    std::string connectionError;    // what the kind says when it cannot log in
    std::vector<std::string> huge;  // a 10 MB cell in a column the kind reads
    std::vector<std::string> nulls; // NULL in every column
    std::vector<std::string> dates; // 0000-00-00 and 9999-12-31
    TLocalServerPlaces places;      // where the local server is looked for
    TDateTime now;
};

std::string DatabaseSection() {
    return "[Databaze]\r\nCasPripojeni=1\r\nCasOdpovedi=2\r\n";
}

std::string Login(const std::string& section, int port, const std::string& password) {
    return "[" + section + "]\r\nServer=127.0.0.1\r\nPort=" + std::to_string(port) +
           "\r\nUzivatel=" + Server().user + "\r\nHeslo=" + password + "\r\n";
}

// Zero dates are written in a session that allows them.
const std::string kZeroDates = "SET SESSION sql_mode=''";

const std::vector<DbKind>& DbKinds() {
    static const std::vector<DbKind> kinds = {
        {"TEPLOTA",
         "TEPLOTA",
         "chmu",
         [] { return LoadWeatherDatabase(); },
         [](int port, const std::string& password, const std::string& forecast) {
             return Login("Pocasi", port, password) + "[Web]\r\nPredpoved=" + forecast +
                    "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n" + DatabaseSection();
         },
         std::string("Počasí: chyba v připojení k databázi..."_cz),
         {"ALTER TABLE metdata MODIFY vitr_smer LONGTEXT",
          "UPDATE metdata SET " + Repeat("vitr_smer")},
         {"ALTER TABLE metdata DROP PRIMARY KEY, MODIFY stanice INT NULL, MODIFY rok INT NULL, "
          "MODIFY mesic INT NULL, MODIFY den INT NULL, MODIFY datum DATE NULL, "
          "MODIFY hodina INT NULL",
          "UPDATE metdata SET stanice=NULL, rok=NULL, mesic=NULL, den=NULL, datum=NULL, "
          "hodina=NULL, teplota=NULL, vlhkost=NULL, vitr_smer=NULL, vitr_rychlost=NULL, "
          "oblacnost=NULL"},
         {kZeroDates, "ALTER TABLE metdata DROP PRIMARY KEY",
          "UPDATE metdata SET datum='0000-00-00' WHERE hodina % 2 = 0",
          "UPDATE metdata SET datum='9999-12-31' WHERE hodina % 2 = 1"},
         TLocalServerPlaces{},
         EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0)},
        {"MARELA",
         "MARELA",
         "marela_cz",
         [] { return MakeDatabase("marela_cz", PortalFixtureScript()); },
         [](int port, const std::string& password, const std::string&) {
             return Login("Marela", port, password) + "Login=vlastnik\r\n" + DatabaseSection();
         },
         std::string("Marela: chyba v připojení k databázi..."_cz),
         {"ALTER TABLE osoby MODIFY jmeno LONGTEXT", "UPDATE osoby SET " + Repeat("jmeno")},
         {"ALTER TABLE login MODIFY login VARCHAR(30) NULL, MODIFY vstup DATETIME NULL",
          "UPDATE login SET login=NULL, vstup=NULL", "UPDATE osoby SET jmeno=NULL, prijmeni=NULL",
          "UPDATE chat SET precteno=NULL", "ALTER TABLE akce MODIFY datum DATETIME NULL",
          "UPDATE akce SET datum=NULL, precteno=NULL",
          "ALTER TABLE zkousky MODIFY datum DATE NULL, MODIFY cas TIME NULL",
          "UPDATE zkousky SET datum=NULL, cas=NULL, osoby=NULL, precteno=NULL"},
         {kZeroDates, "UPDATE login SET vstup='0000-00-00 00:00:00' WHERE id % 2 = 0",
          "UPDATE login SET vstup='9999-12-31 23:59:59' WHERE id % 2 = 1",
          "UPDATE akce SET datum='9999-12-31 23:59:59'",
          "UPDATE zkousky SET datum='0000-00-00' WHERE id % 2 = 0",
          "UPDATE zkousky SET datum='9999-12-31' WHERE id % 2 = 1"},
         NoPlaces(),
         EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0)},
        {"DOMUCTO",
         "DOMUCTO",
         "faktura",
         [] {
             return MakeDatabase("faktura", ReadBytes(TestDataDir() / "kinds" / "accounts" /
                                                      "fixtures" / "faktura.sql"));
         },
         [](int port, const std::string& password, const std::string&) {
             return Login("DomUcto", port, password) + DatabaseSection();
         },
         std::string("Domácí účetnictví: chyba v připojení k databázi..."_cz),
         {"ALTER TABLE domucto MODIFY nazev LONGTEXT", "UPDATE domucto SET " + Repeat("nazev")},
         {"ALTER TABLE kategorie MODIFY kategorie INT NULL, MODIFY podkategorie INT NULL, "
          "MODIFY nazev VARCHAR(40) NULL, MODIFY rozpocet DOUBLE NULL",
          "UPDATE kategorie SET kategorie=NULL, podkategorie=NULL, nazev=NULL, rozpocet=NULL",
          "ALTER TABLE domucto MODIFY rok INT NULL, MODIFY cislo INT NULL, MODIFY datum DATE NULL, "
          "MODIFY nazev VARCHAR(80) NULL, MODIFY cena DOUBLE NULL, MODIFY kategorie INT NULL, "
          "MODIFY podkategorie INT NULL, MODIFY prognoza CHAR(1) NULL",
          "UPDATE domucto SET rok=NULL, cislo=NULL, datum=NULL, nazev=NULL, cena=NULL, "
          "kategorie=NULL, podkategorie=NULL, prognoza=NULL"},
         {kZeroDates, "UPDATE domucto SET datum='0000-00-00' WHERE cislo % 2 = 0",
          "UPDATE domucto SET datum='9999-12-31' WHERE cislo % 2 = 1"},
         // The server is on this computer and seen running (its executable only: the tests never
         // start one).
         TLocalServerPlaces{{}, {"/usr/sbin/mariadbd"}, {}, {}},
         EncodeDate(2026, 6, 10) + EncodeTime(9, 0, 0)},
    };
    return kinds;
}

const std::vector<DbFault> kFaults = {DbFault::Down,   DbFault::WrongPassword, DbFault::Stalled,
                                      DbFault::Killed, DbFault::HugeCell,      DbFault::Nulls,
                                      DbFault::Dates};

// Runs the statements in the kind's database, in one session; false at the first failure.
bool Change(const std::string& database, const std::vector<std::string>& statements) {
    std::string script;
    for (const std::string& s : statements) script += s + ";\n";
    return RunScript(database, script);
}

// What the portal makes of rows it cannot read: NULL in every login row is nobody's login (the
// kind's error, no empty row); logins, events and exams dated 0000-00-00 or 9999-12-31 give
// neither a day, nor a count, nor a nearest exam, on the screen or in the speech.
void ExpectNothingImpossibleFromThePortal(TForm1& form, DbFault fault,
                                          const std::vector<std::string>& items) {
    if (fault == DbFault::Nulls) {
        EXPECT_EQ(items.front(), "chyba.wav");
        return;
    }
    if (fault != DbFault::Dates) return;
    const TPortalData& data = ShownKind<PortalKind>(form).Data;
    EXPECT_FALSE(data.Persons.empty());
    for (const TPortalPerson& person : data.Persons) {
        SCOPED_TRACE(person.Login);
        EXPECT_EQ(PortalDateLabel(person.LastDate, Today()).find("9999"), std::string::npos);
        EXPECT_EQ(person.GapDays, -1); // every login is on day zero or in the year 9999
        EXPECT_EQ(person.Events + person.Exams, 0);
    }
    EXPECT_TRUE(data.NearestExams.empty());
    EXPECT_EQ(std::count(items.begin(), items.end(), "_nejbilzsi_zkouska.snd"), 0);
}

struct Row {
    std::size_t kind;
    DbFault fault;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << DbKinds()[row.kind].name << " " << DbFaultName(row.fault);
}

// A start of a kind's window against its servers, with what there was before it: the program
// folder's files and this process's children, which the window must leave as they were.
struct FaultStart {
    std::map<std::string, std::string> settingsBefore;
    std::vector<std::string> childrenBefore;
    qint64 milliseconds = 0; // from the start until the window said something
};

// Writes `servers` as Servery.ini, starts the kind (sound in the background) and waits until it
// has said something, at most `limitMs`.
void StartUntilSpoken(FormFixture& f, const DbKind& kind, const std::string& servers, int limitMs,
                      FaultStart& start) {
    std::ofstream(f.programFolder() / "Servery.ini") << servers;
    TIni ini;
    ini.Obecne.Asynchro = true;
    ASSERT_EQ(UlozIni(ini, f.programFolder()), 0);
    start.settingsBefore = FolderFiles(f.programFolder());
    start.childrenBefore = ChildProcesses();
    SetClock(kind.now);
    QElapsedTimer clock;
    clock.start();
    TForm1& form = f.Start({kind.launch});
    FormFixture::WaitFor([&form] { return !form.Speech().Items().empty(); }, limitMs);
    start.milliseconds = clock.elapsed();
}

// Nothing of the program folder was written and no process was left behind.
void ExpectNothingLeft(FormFixture& f, const FaultStart& start) {
    for (const auto& [name, bytes] : start.settingsBefore)
        EXPECT_EQ(ReadBytes(f.programFolder() / name), bytes) << name << " was written";
    EXPECT_EQ(ChildProcesses(), start.childrenBefore) << "a process was left behind";
}

class DbFaultMatrix : public ::testing::TestWithParam<Row> {
protected:
    void TearDown() override {
        SetLocalServerPlaces(std::nullopt);
        SetClock(std::nullopt);
    }
};

TEST_P(DbFaultMatrix, EndsInTimeWithTheCzechErrorAndLeavesNothingBehind) {
    const DbKind& kind = DbKinds()[GetParam().kind];
    const DbFault fault = GetParam().fault;
    ASSERT_TRUE(Server().ok);
    ASSERT_TRUE(kind.load());
    switch (fault) {
    case DbFault::HugeCell:
    case DbFault::Stalled:
        ASSERT_TRUE(Change(kind.database, kind.huge));
        break;
    case DbFault::Nulls:
        ASSERT_TRUE(Change(kind.database, kind.nulls));
        break;
    case DbFault::Dates:
        ASSERT_TRUE(Change(kind.database, kind.dates));
        break;
    default:
        break;
    }
    SetLocalServerPlaces(kind.places);

    // The forecast site of the weather (the other kinds read none).
    TestHttpServer site;
    site.page("/", ReadBytes(TestDataDir() / "kinds" / "weather" / "fixtures" / "predpoved.html"));
    std::unique_ptr<TcpProxy> proxy;
    int port = Server().port;
    std::string password = Server().password;
    switch (fault) {
    case DbFault::Down:
        port = ClosedPort();
        break;
    case DbFault::WrongPassword:
        password += "x";
        break;
    case DbFault::Stalled:
        // 1 MB into the 10 MB cell the server falls silent for longer than any wait.
        proxy = ProxyToTestServer();
        proxy->StallServerAfter(1024 * 1024, 60s);
        port = proxy->port();
        break;
    case DbFault::Killed:
        // The first query reaches the server; its answer never reaches the kind.
        proxy = ProxyToTestServer();
        proxy->DropAnswerTo("select");
        port = proxy->port();
        break;
    default:
        break;
    }

    FormFixture f;
    // A few connection attempts of 1 s and answers of 2 s each, one after another, on a busy
    // machine stay well inside this bound.
    FaultStart start;
    ASSERT_NO_FATAL_FAILURE(
        StartUntilSpoken(f, kind, kind.servers(port, password, site.base()), 25000, start));
    EXPECT_LT(start.milliseconds, 25000) << kind.name << " " << DbFaultName(fault);
    TForm1& form = f.form();
    const std::vector<std::string> items = form.Speech().Items();
    ASSERT_FALSE(items.empty()) << "nothing said";
    // A server that cannot be had is the kind's connection error (the window is as wide as its
    // red text makes it); data that is odd but there may read, or be the kind's error.
    if (fault == DbFault::Down || fault == DbFault::WrongPassword) {
        EXPECT_EQ(items.front(), "chyba.wav");
        const QSize extent = Extent(kind.connectionError, 24, fsBold);
        EXPECT_EQ(form.canvasImage().width(),
                  static_cast<int>(std::nearbyint(extent.width() * 1.1)) + 30);
    }
    if (std::string(kind.name) == "MARELA")
        ExpectNothingImpossibleFromThePortal(form, fault, items);
    f.SaveScreenshot(std::string("dbfault_") + kind.name + "_" + DbFaultName(fault) + ".png");

    ExpectNothingLeft(f, start);
    proxy.reset();
    DropDatabase(kind.database);
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    for (std::size_t k = 0; k < DbKinds().size(); ++k)
        for (const DbFault fault : kFaults) rows.push_back({k, fault});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(DbKinds, DbFaultMatrix, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(DbKinds()[info.param.kind].name) + "_" +
                                    DbFaultName(info.param.fault);
                         });

// The weather with its database in order and its forecast site misbehaving: the temperature is
// read, the forecast fails within the download time (or reads, for the lying charset).
class ForecastFaultMatrix : public ::testing::TestWithParam<WebFault> {
protected:
    void TearDown() override {
        SetLocalServerPlaces(std::nullopt);
        SetClock(std::nullopt);
    }
};

TEST_P(ForecastFaultMatrix, EndsInTimeAndLeavesNothingBehind) {
    const DbKind& kind = DbKinds()[0];
    const WebFault fault = GetParam();
    ASSERT_TRUE(Server().ok);
    ASSERT_TRUE(kind.load());
    SetLocalServerPlaces(kind.places);
    FaultServer site(fault, fault == WebFault::LyingCharset
                                ? std::string("<html><body>P\xF8\xEDli\x9A \x9Elu\x9Du\xE8k\xFD "
                                              "k\xF9\xF2</body></html>")
                                : std::string());
    FormFixture f;
    FaultStart start;
    ASSERT_NO_FATAL_FAILURE(StartUntilSpoken(
        f, kind, kind.servers(Server().port, Server().password, site.base()), 20000, start));
    EXPECT_LT(start.milliseconds, 20000) << WebFaultName(fault);
    TForm1& form = f.form();
    const std::vector<std::string> items = form.Speech().Items();
    ASSERT_FALSE(items.empty()) << "nothing said";
    // The temperature of the database is there whatever the forecast site does.
    EXPECT_NE(items.front(), "chyba.wav");
    f.SaveScreenshot("forecast_fault_" + std::string(WebFaultName(fault)) + ".png");

    ExpectNothingLeft(f, start);
    DropDatabase(kind.database);
}

INSTANTIATE_TEST_SUITE_P(Forecast, ForecastFaultMatrix,
                         ::testing::Values(WebFault::Refused, WebFault::Silent,
                                           WebFault::HeadersThenSilence, WebFault::BodyCut,
                                           WebFault::Trickle, WebFault::Garbage, WebFault::Huge,
                                           WebFault::RedirectLoop, WebFault::RedirectScheme,
                                           WebFault::GzipBomb, WebFault::LyingCharset),
                         [](const ::testing::TestParamInfo<WebFault>& info) {
                             return std::string(WebFaultName(info.param));
                         });

} // namespace
