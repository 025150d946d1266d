// The household accounts kind in the real main window against the private MariaDB server: the
// balances, the food blocks and the speech of a fixed day, and the errors of a database that
// cannot be had.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "db/local_server.h"
#include "db/mysql_binding.h"
#include "db/sql.h"
#include "kinds/accounts/accounts_kind.h"
#include "tests/support/mariadb/mariadb_server.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Items = std::vector<std::string>;

constexpr TColor kPanel = 0xEEEEEE;
constexpr TColor kGreen = 0x008000;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;

// The client library takes the local socket's path from MYSQL_UNIX_PORT once, when it is first
// used: from the start, this process's "localhost" is the test server.
const bool kLocalSocketIsTheTestServers = [] {
    const TestServer server = ReadTestServer();
    return server.ok && setenv("MYSQL_UNIX_PORT", server.socket.c_str(), 1) == 0;
}();

// Wednesday 10 June 2026, a month of 30 days.
const TDateTime kJune10 = EncodeDate(2026, 6, 10) + EncodeTime(9, 0, 0);

// The test server's "faktura" database made afresh from the fixture, then changed by `changes`.
void LoadFaktura(const std::vector<std::string>& changes = {}) {
    const TestServer server = ReadTestServer();
    ASSERT_TRUE(server.ok) << "the mariadb fixture did not start the test server";
    TSQL admin;
    std::string error;
    ASSERT_EQ(SqlOpen(admin, server.host, server.user, error, server.port, server.database,
                      server.password),
              0)
        << error;
    std::ifstream in(std::filesystem::path(HL_ACCOUNTS_FIXTURES) / "faktura.sql");
    std::string script, line;
    while (std::getline(in, line)) script += line.substr(0, line.find("--")) + "\n";
    std::vector<std::string> statements = {"DROP DATABASE IF EXISTS faktura",
                                           "CREATE DATABASE faktura", "USE faktura"};
    std::istringstream pieces(Utf8ToCp1250(script));
    for (std::string s; std::getline(pieces, s, ';');)
        if (s.find_first_not_of(" \n") != std::string::npos) statements.push_back(s);
    statements.insert(statements.end(), changes.begin(), changes.end());
    for (const std::string& s : statements) ASSERT_EQ(SqlQuery(admin, s), 0) << s;
    SqlClose(admin);
}

// Servery.ini pointing [DomUcto] at the test server (over TCP), with short database waits.
void WriteServers(const std::filesystem::path& folder, int port,
                  const std::string& password = ReadTestServer().password,
                  const std::string& host = ReadTestServer().host) {
    const TestServer server = ReadTestServer();
    std::ofstream(folder / "Servery.ini")
        << "[DomUcto]\r\nServer=" << host << "\r\nPort=" << port << "\r\nUzivatel=" << server.user
        << "\r\nHeslo=" << password << "\r\n[Databaze]\r\nCasPripojeni=2\r\nCasOdpovedi=3\r\n";
}

// A free loopback port that nothing listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Where the local server is looked for: its executable only (so it is seen running, and never
// started by a test), or nothing that exists.
void LocalServerAt(const std::filesystem::path& executable) {
    SetLocalServerPlaces(TLocalServerPlaces{{}, {executable}, {}, {}});
}

class AccountsWindow : public ::testing::Test {
protected:
    void SetUp() override { LocalServerAt("/usr/sbin/mariadbd"); }
    void TearDown() override { SetLocalServerPlaces(std::nullopt); }

    TForm1& Start(int port = ReadTestServer().port) {
        WriteServers(f.programFolder(), port);
        SetClock(kJune10);
        return f.Start({"DOMUCTO"});
    }

    FormFixture f;
};

// Expects `text` drawn exactly as the kind draws it: the same font, anchor and colour on the
// background colour, pixel for pixel over the text's box.
void ExpectText(const QImage& image, int x, int y, int hAlign, int vAlign, std::string_view text,
                int size, FontStyles style, TColor colour, TColor background = kPanel,
                int skipTop = 0) {
    SCOPED_TRACE(Cp1250ToUtf8(text));
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
    Canvas c(expected);
    c.brush.solid = false;
    c.font.size = size;
    c.font.style = style;
    c.font.color = colour;
    DrawText(c, x, y, 0, text, hAlign, vAlign);
    const QSize extent = TextExtent(c, text);
    const int left = hAlign == haRight    ? x - extent.width()
                     : hAlign == haCenter ? x - extent.width() / 2
                                          : x;
    const int top = vAlign == vaCenter ? y - extent.height() / 2 : y;
    const QRect box = QRect(left, top, extent.width(), extent.height()).adjusted(-1, skipTop, 1, 0);
    int different = 0, ink = 0;
    for (int py = box.top(); py <= box.bottom(); ++py)
        for (int px = box.left(); px <= box.right(); ++px) {
            different += PixelAt(image, px, py) != PixelAt(expected, px, py);
            ink += PixelAt(expected, px, py) == colour;
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(different, 0);
}

// A label at the panel's left + 10 and a value at its right − 10, tops at the offset.
void ExpectRow(const QImage& image, QRect panel, int offset, std::string_view label,
               TColor labelColour, std::string_view value, TColor valueColour, int size,
               FontStyles style) {
    const int top = panel.top() + offset;
    ExpectText(image, panel.left() + 10, top, haLeft, vaTop, label, size, style, labelColour);
    ExpectText(image, panel.right() - 10, top, haRight, vaTop, value, size, style, valueColour);
}

const QRect kMonthPanel(QPoint(20, 100), QPoint(420, 190));
const QRect kYearPanel(QPoint(20, 240), QPoint(420, 300));
const QRect kFoodPanel(QPoint(480, 20), QPoint(880, 370));
constexpr FontStyles kBoldItalic = fsBold | fsItalic;

void ExpectClosedAndIdle(const TForm1& form) {
    EXPECT_TRUE(Databaze.Info.Database.empty());
    EXPECT_EQ(Databaze.Handle, nullptr);
    EXPECT_FALSE(ShownKind<AccountsKind>(form).Busy);
}

TEST_F(AccountsWindow, CatchUpMonthOnScreenAndInSpeech) {
    LoadFaktura();
    TForm1& form = Start();
    f.SaveScreenshot("domucto.png");
    const QImage& image = form.canvasImage();
    ASSERT_EQ(image.size(), QSize(920, 450));
    ExpectClosedAndIdle(form);

    ExpectText(image, 30, 35, haLeft, vaCenter, "Domácí účetnictví"_cz, 18, fsBold, 0xAA0000);
    // June: income 30 000 − rent 12 000 − food 2 500; the running food counts 3× in the forecast.
    // The food booked for July is not this month's (it would exceed the budget).
    ExpectRow(image, kMonthPanel, 10, "Červen:"_cz, kGreen, "+ 15500,- Kč"_cz, kBlue, 26, fsBold);
    ExpectRow(image, kMonthPanel, 60, "prognóza:"_cz, kGreen, "+ 10500,- Kč"_cz, kBlue, 14,
              kBoldItalic);
    // The year: 70 000 income − 34 500 expenses, July's food included; last year's salary not.
    ExpectText(image, 30, 250, haLeft, vaTop, "2026:", 26, fsBold, kGreen);
    ExpectText(image, 410, 270, haRight, vaCenter, "+ 35500,- Kč"_cz, 26, fsBold, kBlue);

    ExpectRow(image, kFoodPanel, 10, "Jídlo:"_cz, kGreen, "2500,- Kč"_cz, kBlue, 26, fsBold);
    ExpectRow(image, kFoodPanel, 60, "prognóza:"_cz, kGreen, "7500,- Kč"_cz, kRed, 14, kBoldItalic);
    ExpectRow(image, kFoodPanel, 90, "rozpočet:"_cz, kGreen, "6000,- Kč"_cz, kRed, 14, kBoldItalic);
    // Catch-up: 500 over today; ⌊30 × 2500 / 6000⌋ + 1 = 13 June, a Saturday.
    EXPECT_EQ(PixelAt(image, 500, 150), clBlack);
    ExpectRow(image, kFoodPanel, 140, "Hladovka:"_cz, kRed, "– 500,- Kč"_cz, kRed, 26, fsBold);
    ExpectText(image, 490, 220, haLeft, vaTop, "k vyrovnání"_cz, 14, kBoldItalic, kRed);
    ExpectText(image, 490, 245, haLeft, vaTop, "rozpočtu dojde:"_cz, 14, kBoldItalic, kRed);
    // In the yellow box, below its 3-pixel top edge at y = 210.
    ExpectText(image, 870, 210, haRight, vaTop, "v sobotu"_cz, 34, fsBold, kRed, kYellow, 3);
    EXPECT_EQ(PixelAt(image, 877, 212), 0x004444u);
    ExpectRow(image, kFoodPanel, 260, "rezerva v sobotu: "_cz, kBlue, "100,- Kč"_cz, kBlue, 20, 0);
    ExpectRow(image, kFoodPanel, 300, "rezerva v neděli"_cz, kBlue, "300,- Kč"_cz, kBlue, 20, 0);

    // 15 500 and 10 500 as "patnáct tisíc pět set", the food as "dva tisíce pět set".
    EXPECT_EQ(form.Speech().Items(), (Items{"_bilance_tento_mesic.snd",
                                            "pause:0.5",
                                            "fanfara.wav",
                                            "_super.snd",
                                            "pause:0.5",
                                            "_plus.snd",
                                            "15.wav",
                                            "1000.wav",
                                            "5.wav",
                                            "100b.wav",
                                            "_korun.snd",
                                            "pause:1",
                                            "_prognoza.snd",
                                            "fanfara.wav",
                                            "_super.snd",
                                            "pause:0.5",
                                            "_plus.snd",
                                            "10.wav",
                                            "1000.wav",
                                            "5.wav",
                                            "100b.wav",
                                            "_korun.snd",
                                            "pause:1",
                                            "_jidlo.snd",
                                            "pause:0.5",
                                            "2a.wav",
                                            "1000a.wav",
                                            "5.wav",
                                            "100b.wav",
                                            "_korun.snd",
                                            "pause:0.5",
                                            "chyba.wav",
                                            "_pozor.snd",
                                            "pause:0.5",
                                            "_prekrocen_rozpocet.snd",
                                            "pause:0.5",
                                            "_k_vyrovnani_rozpoctu_dojde.snd",
                                            "_v_sobotu.snd",
                                            "pause:1",
                                            "_rezerva.snd",
                                            "_v_sobotu.snd",
                                            "100.wav",
                                            "_korun.snd",
                                            "pause:1",
                                            "_rezerva.snd",
                                            "_v_nedeli.snd",
                                            "3.wav",
                                            "100a.wav",
                                            "_korun.snd",
                                            "pause:0.5",
                                            "konec.wav"}));
}

TEST_F(AccountsWindow, ReserveFoodBlock) {
    // Nothing running: forecast 2 500 below the budget, a reserve each day (500 short today).
    LoadFaktura({"UPDATE domucto SET prognoza='0'"});
    TForm1& form = Start();
    f.SaveScreenshot("domucto_rezerva.png");
    const QImage& image = form.canvasImage();
    ExpectRow(image, kFoodPanel, 60, "prognóza:"_cz, kGreen, "2500,- Kč"_cz, kBlue, 14,
              kBoldItalic);
    EXPECT_EQ(PixelAt(image, 500, 160), clBlack);
    ExpectText(image, 490, 170, haLeft, vaTop, "Rezerva:"_cz, 26, fsBold, clBlack);
    ExpectRow(image, kFoodPanel, 200, "dnes:"_cz, kBlue, "–500,- Kč"_cz, kBlue, 26, fsBold);
    ExpectRow(image, kFoodPanel, 250, "zítra:"_cz, kBlue, "–300,- Kč"_cz, kBlue, 26, fsBold);
    ExpectRow(image, kFoodPanel, 300, "pozítří:"_cz, kBlue, "–100,- Kč"_cz, kBlue, 26, fsBold);
    const Items& items = form.Speech().Items();
    EXPECT_EQ(Items(items.end() - 27, items.end()),
              (Items{"fanfara.wav", "_super.snd",   "pause:0.5",  "_rezerva.snd", "pause:0.2",
                     "_dnes.snd",   "minus.wav",    "5.wav",      "100b.wav",     "_korun.snd",
                     "pause:1",     "_rezerva.snd", "pause:0.2",  "_zitra.snd",   "minus.wav",
                     "3.wav",       "100a.wav",     "_korun.snd", "pause:1",      "_rezerva.snd",
                     "pause:0.2",   "_pozitri.snd", "minus.wav",  "100.wav",      "_korun.snd",
                     "pause:0.5",   "konec.wav"}));
}

TEST_F(AccountsWindow, ExhaustedFoodBlock) {
    // A budget of 2 000 spent already: no help this month.
    LoadFaktura({"UPDATE kategorie SET rozpocet=2000 WHERE kategorie=1"});
    TForm1& exhausted = Start();
    f.SaveScreenshot("domucto_hladovka.png");
    const QImage& shown = exhausted.canvasImage();
    ExpectRow(shown, kFoodPanel, 10, "Jídlo:"_cz, kGreen, "2500,- Kč"_cz, kRed, 26, fsBold);
    ExpectRow(shown, kFoodPanel, 140, "Hladovka:"_cz, kRed, "– 1833,- Kč"_cz, kRed, 26, fsBold);
    ExpectText(shown, 680, 230, haCenter, vaTop, "Není pomoci..."_cz, 25, kBoldItalic, kRed,
               kYellow);
    ExpectText(shown, 680, 310, haCenter, vaTop, "už tento měsíc nedojde!"_cz, 25, kBoldItalic,
               kRed, kYellow);
    const Items& said = exhausted.Speech().Items();
    EXPECT_EQ(Items(said.end() - 8, said.end()),
              (Items{"chyba.wav", "_pozor.snd", "pause:0.5", "_prekrocen_rozpocet.snd", "pause:0.5",
                     "_vyrovnaneho_rozpoctu_uz_nelze_dosahnout.snd", "pause:0.5", "konec.wav"}));
}

TEST_F(AccountsWindow, LargeAmountsStopShortOfTheirLabels) {
    // Hundreds of thousands of millions of income and of food: every value that does not fit
    // beside its label is cut with "…" before it; the labels stay whole.
    LoadFaktura({"UPDATE domucto SET cena=123456789012 WHERE cislo=3",
                 "UPDATE domucto SET cena=98765432109 WHERE cislo=5"});
    TForm1& form = Start();
    f.SaveScreenshot("domucto_velke_castky.png");
    const QImage& image = form.canvasImage();
    const auto blue = [](TColor c) { return Blue(c) >= 0xC0 && Red(c) < 0x60 && Green(c) < 0x60; };
    const auto red = [](TColor c) { return Red(c) >= 0xC0 && Blue(c) < 0x60 && Green(c) < 0x60; };
    struct Row {
        const char* what;
        QRect panel;
        int offset;
        std::string label;
        int size;
        FontStyles style;
        std::function<bool(TColor)> ink;
        bool cut;
    };
    const Row rows[] = {
        {"month", kMonthPanel, 10, std::string("Červen:"_cz), 26, fsBold, blue, true},
        {"month forecast", kMonthPanel, 60, std::string("prognóza:"_cz), 14, kBoldItalic, red,
         false},
        {"year", kYearPanel, 10, "2026:", 26, fsBold, blue, true},
        {"food", kFoodPanel, 10, std::string("Jídlo:"_cz), 26, fsBold, red, true},
        {"food forecast", kFoodPanel, 60, std::string("prognóza:"_cz), 14, kBoldItalic, red, false},
        {"hunger", kFoodPanel, 140, std::string("Hladovka:"_cz), 26, fsBold, red, true},
    };
    for (const Row& row : rows) {
        const QSize label = Extent(row.label, row.size, row.style);
        const int end = row.panel.left() + 10 + label.width();
        const QRect band(end, row.panel.top() + row.offset, row.panel.right() - end,
                         label.height());
        EXPECT_TRUE(
            InColumn(image, {row.what, band, end + 6, row.panel.right() - 10, row.ink, row.cut}));
    }
    ExpectText(image, 30, 110, haLeft, vaTop, "Červen:"_cz, 26, fsBold, kGreen);
    ExpectText(image, 490, 160, haLeft, vaTop, "Hladovka:"_cz, 26, fsBold, kRed);
}

TEST_F(AccountsWindow, ImpossibleCellsCountAsUnreadable) {
    // Amounts of ±1e308 and a category of 1e308 are no booking: the month, the year and the food
    // stay as without them.
    LoadFaktura({"ALTER TABLE domucto MODIFY kategorie DOUBLE NOT NULL",
                 "INSERT INTO domucto VALUES (2026, 10, '2026-06-09', 'A', 1e308, 1, 1, '0'),"
                 "(2026, 11, '2026-06-09', 'B', -1.7e308, -1, 1, '1'),"
                 "(2026, 12, '2026-06-09', 'C', 500, 1e308, 1, '0')"});
    TForm1& form = Start();
    const QImage& image = form.canvasImage();
    ExpectRow(image, kMonthPanel, 10, "Červen:"_cz, kGreen, "+ 15500,- Kč"_cz, kBlue, 26, fsBold);
    ExpectText(image, 410, 270, haRight, vaCenter, "+ 35500,- Kč"_cz, 26, fsBold, kBlue);
    ExpectRow(image, kFoodPanel, 10, "Jídlo:"_cz, kGreen, "2500,- Kč"_cz, kBlue, 26, fsBold);
}

TEST_F(AccountsWindow, NoBudgetCannotBeCaughtUp) {
    // A budget of 0 with the food refunded to 0 so far but 5 000 forecast: there is no day on
    // which a budget of 0 catches up, so the month is shown and spoken as beyond help.
    LoadFaktura(
        {"UPDATE kategorie SET rozpocet=0 WHERE kategorie=1",
         "INSERT INTO domucto VALUES (2026, 10, '2026-06-09', 'Vratka', -2500, 1, 1, '0')"});
    TForm1& form = Start();
    f.SaveScreenshot("domucto_bez_rozpoctu.png");
    const QImage& image = form.canvasImage();
    ExpectRow(image, kFoodPanel, 10, "Jídlo:"_cz, kGreen, "0,- Kč"_cz, kBlue, 26, fsBold);
    ExpectRow(image, kFoodPanel, 60, "prognóza:"_cz, kGreen, "5000,- Kč"_cz, kRed, 14, kBoldItalic);
    ExpectRow(image, kFoodPanel, 90, "rozpočet:"_cz, kGreen, "0,- Kč"_cz, kRed, 14, kBoldItalic);
    ExpectRow(image, kFoodPanel, 140, "Hladovka:"_cz, kRed, "0,- Kč"_cz, kRed, 26, fsBold);
    ExpectText(image, 680, 270, haCenter, vaTop, "K vyrovnání rozpočtu"_cz, 25, kBoldItalic, kRed,
               kYellow);
    const Items& items = form.Speech().Items();
    EXPECT_EQ(Items(items.end() - 8, items.end()),
              (Items{"chyba.wav", "_pozor.snd", "pause:0.5", "_prekrocen_rozpocet.snd", "pause:0.5",
                     "_vyrovnaneho_rozpoctu_uz_nelze_dosahnout.snd", "pause:0.5", "konec.wav"}));
    for (const std::string& item : items) EXPECT_EQ(item.find('!'), std::string::npos) << item;
}

// The error window: sized around the message in 24-point bold, spoken as an error without a code,
// nothing spoken about the accounts.
void ExpectError(TForm1& form, std::string_view message) {
    SCOPED_TRACE(Cp1250ToUtf8(message));
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas c(scratch);
    c.font.size = 24;
    c.font.style = fsBold;
    const QSize text = TextExtent(c, message);
    const QImage& image = form.canvasImage();
    EXPECT_EQ(image.width(), static_cast<int>(std::nearbyint(text.width() * 1.1)) + 30);
    EXPECT_EQ(image.height(), static_cast<int>(std::nearbyint(text.height() * 1.1)) + 30);
    EXPECT_EQ(form.Speech().Snippets(),
              (Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "konec.wav"}));
    EXPECT_TRUE(form.ShortCloseTime);
    ExpectClosedAndIdle(form);
}

TEST_F(AccountsWindow, DatabaseFailuresAreAnnouncedInTime) {
    struct Case {
        const char* name;
        std::vector<std::string> changes; // of the fixture; "drop" drops the whole database
        int port;                         // 0: the test server's
        std::string password;             // "": the test server's
        std::string_view message;
    };
    const std::string_view connection = "Domácí účetnictví: chyba v připojení k databázi..."_cz;
    const Case cases[] = {
        {"closed port", {}, ClosedPort(), "", connection},
        {"wrong password", {}, 0, "spatne", connection},
        {"no database", {"DROP DATABASE faktura"}, 0, "", connection},
        {"no budget row",
         {"DELETE FROM kategorie WHERE kategorie=1"},
         0,
         "",
         "Domácí účetnictví: chyba při čtení rozpočtu..."_cz},
        {"two budget rows",
         {"INSERT INTO kategorie VALUES (1, 1, 'Jídlo 2', 100)"},
         0,
         "",
         "Domácí účetnictví: chyba při čtení rozpočtu..."_cz},
        {"no bookings table",
         {"DROP TABLE domucto"},
         0,
         "",
         "Domácí účetnictví: chyba při čtení roční bilance..."_cz},
        {"bookings without the forecast mark",
         {"ALTER TABLE domucto DROP COLUMN prognoza"},
         0,
         "",
         "Domácí účetnictví: chyba při čtení údajů..."_cz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadFaktura(c.changes);
        FormFixture form;
        const TestServer server = ReadTestServer();
        WriteServers(form.programFolder(), c.port ? c.port : server.port,
                     c.password.empty() ? server.password : c.password);
        SetClock(kJune10);
        QElapsedTimer clock;
        clock.start();
        TForm1& shown = form.Start({"DOMUCTO"});
        // Four connection attempts of at most 2 s each, answers within 3 s.
        EXPECT_LT(clock.elapsed(), 12000);
        ExpectError(shown, c.message);
    }
}

TEST_F(AccountsWindow, LocalServerNotRunning) {
    LoadFaktura();
    LocalServerAt("/nonexistent/mariadbd");
    TForm1& form = Start();
    ExpectError(form, "Služba MySQL na tomto počítači zřejmě neběží..."_cz);
}

TEST_F(AccountsWindow, WithoutTheClientLibrary) {
    LoadFaktura();
    ASSERT_EQ(MySqlClient().Load({"libhlasovnik-no-such-client.so"}),
              TMySqlBinding::LibraryMissing);
    TForm1& form = Start();
    MySqlClient().Load();
    ExpectError(form, "Chybí knihovna klienta MySQL (libmariadb.so.3)..."_cz);
}

TEST_F(AccountsWindow, LocalhostIsReachedThroughTheSocket) {
    // "localhost" goes through the client's Unix socket, whatever the port says: here the port
    // is closed and the socket the test server's.
    LoadFaktura();
    ASSERT_TRUE(kLocalSocketIsTheTestServers);
    WriteServers(f.programFolder(), ClosedPort(), ReadTestServer().password, "localhost");
    SetClock(kJune10);
    TForm1& form = f.Start({"DOMUCTO"});
    ExpectText(form.canvasImage(), 410, 270, haRight, vaCenter, "+ 35500,- Kč"_cz, 26, fsBold,
               kBlue);
    ExpectClosedAndIdle(form);
}

} // namespace
