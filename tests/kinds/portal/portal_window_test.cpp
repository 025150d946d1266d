// The portal kind in the real main window against the portal database on the private MariaDB,
// at a fixed time: the persons with their last logins, unread events and exams, the bottom area
// with the key caps, the exact spoken phrase, and the errors of a database that cannot be had.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRect>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "db/mysql_binding.h"
#include "db/sql.h"
#include "kinds/portal/portal_kind.h"
#include "platform/screen.h"
#include "tests/kinds/portal/portal_database.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Items = std::vector<std::string>;

constexpr char kDatabase[] = "marela_cz";

struct Login {
    int port;
    std::string password;
};

// Points [Marela] at the test server with the user's own login "vlastnik", and waits at most
// 1 s for a connection and 2 s for an answer.
void WriteServers(const std::filesystem::path& folder, const Login& login) {
    const TestServer& s = Server();
    std::ofstream(folder / "Servery.ini")
        << "[Marela]\r\nServer=127.0.0.1\r\nPort=" << login.port << "\r\nUzivatel=" << s.user
        << "\r\nHeslo=" << login.password << "\r\nLogin=vlastnik\r\n"
        << "[Databaze]\r\nCasPripojeni=1\r\nCasOdpovedi=2\r\n";
}

// A loopback port whose connections the system accepts and nobody ever answers.
struct SilentServer {
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 8);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int fd = -1;
    int port = 0;
};

Login TestLogin() {
    return {Server().port, Server().password};
}

using Colour = bool (*)(TColor);
bool IsRed(TColor c) {
    return Red(c) >= 0xC0 && Green(c) < 0x60 && Blue(c) < 0x60;
}
bool IsBlue(TColor c) {
    return Blue(c) >= 0xC0 && Red(c) < 0x60 && Green(c) < 0x60;
}
bool IsBlack(TColor c) {
    return Red(c) < 0x50 && Green(c) < 0x50 && Blue(c) < 0x50;
}
bool IsGrey(TColor c) {
    return Red(c) == Green(c) && Green(c) == Blue(c) && Red(c) < 0xA8;
}
bool IsGreen(TColor c) {
    return Green(c) >= 0x60 && Red(c) < 0x50 && Blue(c) < 0x50;
}
bool IsYellow(TColor c) {
    return Red(c) >= 0xC0 && Green(c) >= 0xC0 && Blue(c) < 0x60;
}

// A text drawn with its anchor at (x, y): haLeft / haRight, and vaTop / vaBottom.
struct Placed {
    std::string text;
    int x, y;
    HAlign h;
    VAlign v;
    int size;
    FontStyles style;
    Colour colour;
};

// The text's ink lies where its anchor puts it and is as wide as the text.
void ExpectText(const QImage& image, const Placed& t) {
    SCOPED_TRACE(Cp1250ToUtf8(t.text));
    const QSize extent = Extent(t.text, t.size, t.style);
    const int left = t.h == haLeft ? t.x : t.x - extent.width();
    const int top = t.v == vaTop ? t.y : t.y - extent.height();
    const QRect ink =
        Ink(image, QRect(left - 6, top, extent.width() + 12, extent.height()), t.colour);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), left, 4);
    // A trailing space takes room but leaves no ink.
    const std::string inked = t.text.substr(0, t.text.find_last_not_of(' ') + 1);
    EXPECT_NEAR(ink.right(), left + Extent(inked, t.size, t.style).width(), 5);
}

void ExpectNoInk(const QImage& image, QRect area, Colour colour, const char* what) {
    EXPECT_TRUE(Ink(image, area, colour).isEmpty()) << what;
}

// The server asked for is on this computer: the layer must not start one of its own (DbTest).
class PortalWindow : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(MakeDatabase(kDatabase, PortalFixtureScript()));
    }
    void TearDown() override {
        DropDatabase(kDatabase);
        DbTest::TearDown();
    }
};

TEST_F(PortalWindow, PersonsCountsAndSpeechAtAFixedTime) {
    FormFixture f;
    WriteServers(f.programFolder(), TestLogin());
    TForm1& form = f.Start({"MARELA"});
    f.SaveScreenshot("marela.png");

    const PortalKind& kind = ShownKind<PortalKind>(form);
    EXPECT_FALSE(kind.Busy);
    EXPECT_EQ(Databaze.Handle, nullptr); // closed again

    // What was read: the newest login first; the events and exams still to come that each has
    // not read; the messages the user has not read (one read by nobody yet, one by another
    // login that starts with the user's).
    struct Person {
        const char* login;
        std::string name;
        const char* lastLogin;
        int events, exams, gapDays;
    };
    const Person persons[] = {
        {"novak", std::string("Jan Novák"_cz), "2026-12-12 09:30:00", 0, 0, 3},
        {"o'hara", std::string("Eva O'Harová"_cz), "2026-12-11 20:15:00", 2, 2, 1},
        {"svoboda", "Karel Svoboda", "2026-12-09 07:45:00", 1, 0, 0},
        {"dvorak", std::string("Petr Dvořák"_cz), "2026-12-04 06:05:00", 3, 1, 14},
    };
    const TPortalData& data = kind.Data;
    ASSERT_EQ(data.Persons.size(), std::size(persons));
    for (std::size_t i = 0; i < std::size(persons); ++i) {
        SCOPED_TRACE(persons[i].login);
        const TPortalPerson& read = data.Persons[i];
        EXPECT_EQ(read.Login, persons[i].login);
        EXPECT_EQ(read.Name, persons[i].name);
        EXPECT_EQ(read.LastLogin, persons[i].lastLogin);
        EXPECT_EQ(read.Events, persons[i].events);
        EXPECT_EQ(read.Exams, persons[i].exams);
        EXPECT_EQ(read.GapDays, persons[i].gapDays);
    }
    EXPECT_EQ(data.UnreadMessages, 2);
    EXPECT_EQ(data.CalendarChanges, 2);
    ASSERT_EQ(data.NearestExams.size(), 3u);
    EXPECT_EQ(data.NearestExams[0].Date, "2026-12-14");
    EXPECT_EQ(data.NearestExams[0].Time, "08:30:00");
    EXPECT_EQ(data.NearestExams[1].Time, "10:00:00");
    EXPECT_EQ(data.NearestExams[2].Date, "2026-12-21");

    const QImage& image = form.canvasImage();
    ASSERT_EQ(image.size(), QSize(1000, 650));
    const int w = 1000, h = 650;
    // The title, its line and the emblem at the top right.
    ExpectText(image, {"Marela", 30, 25, haLeft, vaTop, 24, fsBold, [](TColor c) {
                           return Blue(c) >= 0x90 && Red(c) < 0x40 && Green(c) < 0x40;
                       }});
    for (int x : {30, 500, w - 31}) EXPECT_EQ(PixelAt(image, x, 65), 0xAA0000u) << x;
    EXPECT_FALSE(Ink(image, QRect(w - 160, 20, 130, 40), IsGreen).isEmpty());

    // The rows: today in red, yesterday in blue, others black; counts only where not 0.
    const Colour rowColour[] = {IsRed, IsBlue, IsBlack, IsBlack};
    const char* const labels[] = {"dnes", "včera", "středa", "4.12."};
    const char* const times[] = {"09:30", "20:15", "07:45", "06:05"};
    const char* const gaps[] = {"po 3 dnech", "po 1 dni", "tentýž den", "po 14 dnech"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int y = 70 + 40 * i;
        const Colour colour = rowColour[i];
        ExpectText(image, {std::string(Utf8ToCp1250(labels[i])), 140, y + 6, haRight, vaTop, 14,
                           fsBold, colour});
        ExpectText(image, {times[i], 220, y + 6, haRight, vaTop, 14, fsBold, colour});
        ExpectText(image, {persons[i].name, 260, y, haLeft, vaTop, 24, fsBold, colour});
        ExpectText(image, {std::string(Utf8ToCp1250(gaps[i])), 220, y + 26, haRight, vaTop, 10,
                           fsItalic, IsGrey});
        if (persons[i].events > 0)
            ExpectText(image, {"akce: " + std::to_string(persons[i].events), w - 160, y + 6,
                               haRight, vaTop, 14, fsBold, colour});
        else
            ExpectNoInk(image, QRect(w - 240, y + 6, 80, 20), colour, "akce");
        if (persons[i].exams > 0)
            ExpectText(image, {"zk.: " + std::to_string(persons[i].exams), w - 60, y + 6, haRight,
                               vaTop, 14, fsBold, colour});
        else
            ExpectNoInk(image, QRect(w - 130, y + 6, 70, 20), colour, "zk.");
    }
    ExpectNoInk(image, QRect(30, 70 + 40 * 4, w - 60, 40), IsBlack, "a fifth row");

    // The bottom area: the nearest exams, the messages and the calendar with their key caps.
    ExpectText(image, {std::string("Nejbližší zkoušky: "_cz), 40, h - 130, haLeft, vaBottom, 24,
                       fsBold, IsBlue});
    // Three exams are more than the panel holds at this size: cut with "…" at its edge.
    EXPECT_TRUE(InColumn(
        image, {"nearest exams", QRect(30, h - 90 - 36, w - 50, 36), 40, w - 30, IsBlue, true}));
    ExpectText(image, {std::string("Nepřečtené vzkazy: 2!"_cz), 40, h - 60, haLeft, vaBottom, 24,
                       fsBold, IsRed});
    ExpectText(image, {std::string("Aktuální změny v kalendáři: 2!"_cz), w - 40, h - 60, haRight,
                       vaBottom, 24, fsBold, IsRed});
    ExpectText(image, {std::string("Pro přečtení stiskněte"_cz), 40, h - 30, haLeft, vaBottom, 14,
                       fsBold, IsGreen});
    ExpectText(image, {std::string("Pro přečtení stiskněte"_cz), w - 70, h - 30, haRight, vaBottom,
                       14, fsBold, IsGreen});
    const QSize zero = Extent("0", 14, fsBold);
    EXPECT_EQ(PixelAt(image, 256, h - 26), 0x008000u);
    EXPECT_EQ(PixelAt(image, 264 + zero.width(), h - zero.height() - 35), 0x008000u);
    EXPECT_EQ(PixelAt(image, 265 + zero.width(), h - 30), 0xEEEEEEu);
    EXPECT_FALSE(
        Ink(image, QRect(258, h - 30 - zero.height(), zero.width() + 4, zero.height()), IsYellow)
            .isEmpty());
    EXPECT_EQ(PixelAt(image, w - 59, h - 26), 0x008000u);
    EXPECT_FALSE(
        Ink(image, QRect(w - 57, h - 30 - zero.height(), zero.width() + 4, zero.height()), IsYellow)
            .isEmpty());

    // Two unread messages ("dva", masculine); the nearest exam the day after tomorrow at 8:30.
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_pozor.snd", "pause:0.5", "_pocet_neprectenych_vzkazu.snd", "2a.wav",
                     "pause:0.5", "_nejbilzsi_zkouska.snd", "pause:0.2", "_pozitri.snd",
                     "pause:0.5", "_to_je.snd", "_v_pondeli.snd", "pause:0.2", "8.wav",
                     "_hodin.snd", "30.wav", "_minut.snd", "pause:0.5", "konec.wav"}));
}

TEST_F(PortalWindow, NothingNewIsShownInGreenAndNoExamSpoken) {
    ASSERT_TRUE(RunScript(kDatabase, "DELETE FROM chat;\nDELETE FROM kalendar_log;\n"
                                     "DELETE FROM zkousky WHERE datum >= '2026-12-12';"));
    FormFixture f;
    WriteServers(f.programFolder(), TestLogin());
    TForm1& form = f.Start({"MARELA"});
    f.SaveScreenshot("marela_nic.png");
    const QImage& image = form.canvasImage();
    const int w = image.width(), h = image.height();

    ExpectText(image, {std::string("Nejbližší zkoušky: "_cz), 40, h - 130, haLeft, vaBottom, 24,
                       fsBold, IsBlue});
    ExpectNoInk(image, QRect(30, h - 120, w - 60, 30), IsBlue, "an exam listed");
    ExpectText(image, {std::string("žádný nepřečtený vzkaz"_cz), 40, h - 60, haLeft, vaBottom, 14,
                       fsBold | fsItalic, IsGreen});
    ExpectText(image, {std::string("žádná aktuální změna v kalendáři"_cz), w - 40, h - 60, haRight,
                       vaBottom, 14, fsBold | fsItalic, IsGreen});
    ExpectNoInk(image, QRect(30, h - 55, w - 60, 30), IsGreen, "a key cap");
    ExpectNoInk(image, QRect(30, h - 100, w - 60, 90), IsRed, "a red warning");
    // The persons are still there.
    EXPECT_EQ(ShownKind<PortalKind>(form).Data.Persons.size(), 4u);
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_zadny_neprecteny_vzkaz.snd", "pause:0.5", "konec.wav"}));
}

TEST_F(PortalWindow, ImpossibleDatesAndTimesAreNeitherDrawnNorSpoken) {
    // A login in the year 9999, one on day zero and exams at 838:59:59 (all a TIME column holds).
    ASSERT_TRUE(RunScript(
        kDatabase, "SET SESSION sql_mode='';\n"
                   "INSERT INTO login (login, vstup) VALUES ('novak', '9999-12-31 23:59:59'),"
                   " ('svoboda', '0000-00-00 00:00:00');\n"
                   "UPDATE zkousky SET cas='838:59:59' WHERE datum='2026-12-14';"));
    FormFixture f;
    WriteServers(f.programFolder(), TestLogin());
    TForm1& form = f.Start({"MARELA"});
    f.SaveScreenshot("marela_nemozne.png");
    const TPortalData& data = ShownKind<PortalKind>(form).Data;
    ASSERT_EQ(data.Persons.size(), 4u);
    EXPECT_EQ(data.Persons[0].Login, "novak");
    EXPECT_EQ(data.Persons[0].GapDays, -1);
    EXPECT_EQ(data.Persons[2].Login, "svoboda");
    EXPECT_EQ(data.Persons[2].GapDays, -1);
    const QImage& image = form.canvasImage();
    // Novák's row: neither a day nor a time nor a gap; Svoboda's: the day, but no gap.
    ExpectNoInk(image, QRect(30, 76, 195, 20), IsBlack, "a day of the year 9999");
    ExpectNoInk(image, QRect(30, 96, 195, 14), IsGrey, "a gap from the year 9999");
    ExpectText(image, {std::string("středa"_cz), 140, 156, haRight, vaTop, 14, fsBold, IsBlack});
    ExpectNoInk(image, QRect(30, 176, 195, 14), IsGrey, "a gap from day zero");
    // The exam the day after tomorrow, with no time.
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_pozor.snd", "pause:0.5", "_pocet_neprectenych_vzkazu.snd", "2a.wav",
                     "pause:0.5", "_nejbilzsi_zkouska.snd", "pause:0.2", "_pozitri.snd",
                     "pause:0.5", "_to_je.snd", "_v_pondeli.snd", "pause:0.5", "konec.wav"}));
}

TEST_F(PortalWindow, CompactScreenMovesTheBottomAreaAndLeavesTheKeyCapsOut) {
    FormFixture f;
    SetScreenSize(ScreenSize{1280, 800});
    WriteServers(f.programFolder(), TestLogin());
    TForm1& form = f.Start({"MARELA"});
    f.SaveScreenshot("marela_compact.png");
    const QImage& image = form.canvasImage();
    ASSERT_EQ(image.size(), QSize(1000, 500));
    const int w = 1000, h = 500;
    for (int i = 0; i < 4; ++i)
        ExpectText(image, {ShownKind<PortalKind>(form).Data.Persons[i].Name, 260, 70 + 40 * i,
                           haLeft, vaTop, 24, fsBold,
                           i == 0   ? IsRed
                           : i == 1 ? IsBlue
                                    : IsBlack});
    ExpectText(image, {std::string("Nejbližší zkoušky: "_cz), 40, h - 60, haLeft, vaBottom, 18,
                       fsBold, IsBlue});
    ExpectText(image, {std::string("pondělí 14.12.2026  /  pondělí 14.12.2026  /  pondělí "
                                   "21.12.2026"_cz),
                       260, h - 60, haLeft, vaBottom, 18, fsBold, IsBlue});
    ExpectText(image, {std::string("Nepřečtené vzkazy: 2!"_cz), 40, h - 30, haLeft, vaBottom, 24,
                       fsBold, IsRed});
    ExpectText(image, {std::string("Aktuální změny v kalendáři: 2!"_cz), w - 40, h - 30, haRight,
                       vaBottom, 24, fsBold, IsRed});
    ExpectNoInk(image, QRect(20, h - 28, w - 40, 8), IsGreen, "a key cap");
}

TEST_F(PortalWindow, DigitKeysOpenTheMessagesAndTheCalendarInTheBrowser) {
    // A private desktop whose web browser writes the address it was given into a file.
    TempDir desktop;
    const TestDesktop folders(desktop.path());
    const std::filesystem::path opened = desktop.path() / "opened.txt";
    const std::filesystem::path browser =
        desktop.write("browser", "#!/bin/sh\necho \"$1\" >> \"" + opened.string() + "\"\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    desktop.write("data/applications/browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=B\nExec=" + browser.string() + " %u\n");
    desktop.write("config/mimeapps.list", "[Default Applications]\ntext/html=browser.desktop\n");

    FormFixture f;
    WriteServers(f.programFolder(), TestLogin());
    std::ofstream(f.programFolder() / "Servery.ini", std::ios::app)
        << "[Web]\r\nPortal=http://portal.test\r\n";
    TForm1& form = f.Start({"MARELA"});
    const auto lines = [&] {
        std::string text = std::filesystem::exists(opened) ? ReadBytes(opened) : "";
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    QTest::keyClick(&form, Qt::Key_2); // no page
    QTest::keyClick(&form, Qt::Key_0);
    ASSERT_TRUE(FormFixture::WaitFor([&] { return lines() == 1; }, 5000));
    QTest::keyClick(&form, Qt::Key_1);
    ASSERT_TRUE(FormFixture::WaitFor([&] { return lines() == 2; }, 5000));
    EXPECT_EQ(ReadBytes(opened), "http://portal.test/rezident/marela.php?sel=VZKAZY\n"
                                 "http://portal.test/rezident/marela.php?sel=KALEND%C1%D8\n");
}

// The error window: sized around the message in 24-point bold, spoken with its code, the
// database closed and nothing said about the portal.
void ExpectError(TForm1& form, std::string_view text, int code) {
    const QSize extent = Extent(text, 24, fsBold);
    const QImage& image = form.canvasImage();
    EXPECT_EQ(image.width(), static_cast<int>(std::nearbyint(extent.width() * 1.1)) + 30);
    EXPECT_EQ(image.height(), static_cast<int>(std::nearbyint(extent.height() * 1.1)) + 30);
    EXPECT_FALSE(Ink(image, image.rect(), [](TColor p) { return p == clRed; }).isEmpty());
    Items spoken{"chyba.wav", "_pozor.snd", "_chyba.snd"};
    if (code != 0) spoken.insert(spoken.end(), {"_cislo.snd", std::to_string(code) + ".wav"});
    spoken.push_back("konec.wav");
    EXPECT_EQ(form.Speech().Snippets(), spoken);
    EXPECT_TRUE(form.ShortCloseTime);
    EXPECT_FALSE(ShownKind<PortalKind>(form).Busy);
    EXPECT_EQ(Databaze.Handle, nullptr);
}

TEST_F(PortalWindow, DatabaseFailuresAreAnnouncedWithinTheConfiguredTime) {
    const std::string connection(Utf8ToCp1250("Marela: chyba v připojení k databázi..."));
    struct Case {
        const char* what;
        std::function<Login()> prepare; // the login to use, after changing the server
        std::string text;
        int code;
    };
    std::unique_ptr<SilentServer> silent;
    const Case cases[] = {
        {"closed port",
         [] {
             return Login{ClosedPort(), Server().password};
         },
         connection, 1},
        {"server that never answers",
         [&silent] {
             silent = std::make_unique<SilentServer>();
             return Login{silent->port, Server().password};
         },
         connection, 1},
        {"wrong password",
         [] {
             return Login{Server().port, "spatne"};
         },
         connection, 1},
        {"database missing",
         [] {
             DropDatabase(kDatabase);
             return TestLogin();
         },
         connection, 1},
        {"logins table missing",
         [] {
             RunScript(kDatabase, "DROP TABLE login;");
             return TestLogin();
         },
         std::string(Utf8ToCp1250("Marela: chyba v dotazu na přístupy...")), 4},
        {"nobody logged in",
         [] {
             RunScript(kDatabase, "DELETE FROM login;");
             return TestLogin();
         },
         std::string(Utf8ToCp1250("Marela: nenalezen žádný přístup...")), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeDatabase(kDatabase, PortalFixtureScript()));
        FormFixture f;
        WriteServers(f.programFolder(), c.prepare());
        QElapsedTimer clock;
        clock.start();
        TForm1& form = f.Start({"MARELA"});
        // 1 s for each connection attempt and 2 s for each answer, not the built-in 10 s and
        // 30 s.
        EXPECT_LT(clock.elapsed(), 9000);
        ExpectError(form, c.text, c.code);
        silent.reset();
    }
}

TEST_F(PortalWindow, MissingClientLibraryIsAnnounced) {
    MySqlClient().Load({"libhl-chybi.so"});
    FormFixture f;
    WriteServers(f.programFolder(), TestLogin());
    TForm1& form = f.Start({"MARELA"});
    MySqlClient().Load();
    ExpectError(form, std::string("Chybí knihovna klienta MySQL (libmariadb.so.3)..."_cz), 0);
}

} // namespace
