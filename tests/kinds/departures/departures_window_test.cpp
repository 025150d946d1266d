// The departures kind in the real main window against a loopback portal: the two columns with
// their texts and pictograms at their places, the spoken departures at fixed times, and the
// error shown and spoken when the page cannot be had.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "kinds/departures/stop_departures_kind.h"
#include "platform/screen.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Items = std::vector<std::string>;

// The page path and credentials the loopback server checks. WriteServers hands the same login to
// the program, and the "wrong login" case serves the page under other ones.
constexpr char kPagePath[] = "/rezident/mhd_.php";
constexpr char kUser[] = "rezide";
constexpr char kPassword[] = "mhd123";

// Points the portal at the loopback server, with short timeouts.
void WriteServers(const std::filesystem::path& folder, const std::string& portal) {
    // The [Web] keys are separated by CRLF. CasPripojeni=1 and CasStahovani=2 are the short
    // timeouts the dead-portal test measures against.
    std::ofstream(folder / "Servery.ini")
        << "[Web]\r\nPortal=" << portal << "\r\nPortalUzivatel=" << kUser
        << "\r\nPortalHeslo=" << kPassword << "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n";
}

// Lists Česká and Hlavní nádraží as directions into town, so rows towards them fill the left
// column and others, such as Řečkovice, the right. Only into-town departures are spoken.
void IntoTown(FormFixture& f) {
    f.Settings([](TIni& ini) {
        ini.MHD.SmerMesto = {std::string("Česká"_cz), std::string("Hlavní nádraží"_cz)};
    });
}

std::string Row(std::string_view direction, std::string_view time, std::string_view vehicle) {
    return R"(<tr valign="top"><td>)" + std::string(direction) + "</td><td>" + std::string(time) +
           "</td><td>7</td><td>" + std::string(vehicle) + "</td></tr>\n";
}

// Wraps the rows in the heading the reader needs before any row counts.
std::string Page(const std::string& rows) {
    return std::string("<h2>Odjezdy ze zastávky Grohova</h2><table>"_cz) + rows + "</table>";
}

// The stored page is known here only through BothColumnsAtAFixedTime's expectations.
std::string FixturePage() {
    return ReadBytes(TestDataDir() / "kinds" / "departures" / "fixtures" / "odjezdy_grohova.html");
}

// Blue marks times, black marks lines and directions, navy marks headings. Pure blue passes both
// the blue and the navy test, so each test runs only in its own band: headings at y 10..39, rows
// from y 55.
bool IsBlueText(TColor c) {
    return Blue(c) >= 0xC0 && Red(c) < 0x60 && Green(c) < 0x60;
}
bool IsBlackText(TColor c) {
    return Red(c) < 0x50 && Green(c) < 0x50 && Blue(c) < 0x50;
}
bool IsNavyText(TColor c) {
    return Red(c) < 0x30 && Green(c) < 0x30 && Blue(c) >= 0x60;
}

// The width of a text in the row font.
int RowTextWidth(std::string_view text, int size, FontStyles style) {
    // Measured on a throwaway canvas with the drawn text's size and style, so the expected left
    // edge follows the font actually installed.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas c(scratch);
    c.font.size = size;
    c.font.style = style;
    return c.TextWidth(text);
}

// Row i starts at y = 55 + 30·i, so row 5 starts at 205.
constexpr int kRowTop = 55;
constexpr int kRowStep = 30;

// The area of row i of the column that starts at x0.
QRect RowArea(int x0, int i, int left, int right) {
    // The area stops two pixels short of the step, so ink from the next row stays out. left and
    // right are offsets from x0: RowArea(600, 1, 0, 84) covers x 600..683, y 85..112.
    return QRect(x0 + left, kRowTop + kRowStep * i, right - left, kRowStep - 2);
}

struct ShownRow {
    const char* time;
    const char* line;
    TColor vehicle; // the colour of the vehicle pictogram
    bool barrierFree;
};

// Exact pixel values at a pictogram's left edge, and the panel background that shows where no
// pictogram is drawn.
constexpr TColor kTramRed = 0x2E10C8;
constexpr TColor kBusBlue = 0xC06515;
constexpr TColor kTrolleybusGreen = 0x327D2E;
constexpr TColor kBarrierFreeBlue = 0xB85700;
constexpr TColor kPanel = 0xEEEEEE;

// Checks one drawn row: time right-aligned at x0 + 80 in blue, line right-aligned at x0 + 120,
// direction from x0 + 150, the pictograms at xm - 80 and xm - 40.
void ExpectRow(const QImage& image, int x0, int xm, int i, const ShownRow& row) {
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + row.time);
    const int y = kRowTop + kRowStep * i;
    // The time band is x0..x0+84. Its right edge must fall within 76..80 and its left edge within
    // 3 pixels of 80 minus the measured width, which together prove right alignment.
    const QRect time = Ink(image, RowArea(x0, i, 0, 84), IsBlueText);
    ASSERT_FALSE(time.isEmpty());
    EXPECT_LE(time.right(), x0 + 80);
    EXPECT_GE(time.right(), x0 + 76);
    EXPECT_NEAR(time.left(), x0 + 80 - RowTextWidth(row.time, 16, fsBold), 3);
    EXPECT_GE(time.top(), y);

    const QRect line = Ink(image, RowArea(x0, i, 84, 124), IsBlackText);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_LE(line.right(), x0 + 120);
    EXPECT_GE(line.right(), x0 + 116);
    EXPECT_NEAR(line.left(), x0 + 120 - RowTextWidth(row.line, 16, fsBold), 3);

    // The direction band runs from x0+124 to xm-84, just before the vehicle pictogram: for the
    // right column that is 724 to 1116.
    const QRect direction = Ink(image, RowArea(x0, i, 124, xm - x0 - 84), IsBlackText);
    ASSERT_FALSE(direction.isEmpty());
    EXPECT_GE(direction.left(), x0 + 150);
    EXPECT_LE(direction.left(), x0 + 153);

    // Pictograms: their left edge at mid height carries the picture's colour.
    EXPECT_EQ(PixelAt(image, xm - 80 + 1, y + 10), row.vehicle);
    EXPECT_EQ(PixelAt(image, xm - 80 + 18, y + 10), row.vehicle);
    EXPECT_EQ(PixelAt(image, xm - 40 + 1, y + 10), row.barrierFree ? kBarrierFreeBlue : kPanel);
}

void ExpectNoRow(const QImage& image, int x0, int xm, int i) {
    SCOPED_TRACE("no row " + std::to_string(i));
    // An absent row leaves no blue ink up to xm-20 and no vehicle pictogram.
    EXPECT_TRUE(Ink(image, RowArea(x0, i, 0, xm - x0 - 20), IsBlueText).isEmpty());
    EXPECT_EQ(PixelAt(image, xm - 80 + 1, kRowTop + kRowStep * i + 10), kPanel);
}

// Spoken are 14:12 in 7 minutes, 14:20 in 15 and 14:31 in 26. 14:08 is only 3 minutes away, so it
// is drawn but not spoken.
TEST(DeparturesWindow, BothColumnsAtAFixedTime) {
    TestHttpServer portal;
    portal.pageWithLogin(kPagePath, kUser, kPassword, FixturePage());
    FormFixture f;
    IntoTown(f);
    WriteServers(f.programFolder(), portal.base());
    TForm1& form = f.Start({"MHD"});
    f.SaveScreenshot("mhd.png");

    // Exactly one request is made. It carries the stop from the untouched settings, Grohova, and
    // the login as HTTP Basic authorization built from user:password.
    ASSERT_EQ(portal.requests().size(), 1u);
    EXPECT_EQ(portal.requests()[0].target,
              "/rezident/mhd_.php?tram=on&trol=on&bus=on&stanice_edit=Grohova");
    EXPECT_EQ(portal.requests()[0].authorization,
              "Basic " + QByteArray("rezide:mhd123").toBase64().toStdString());

    const QImage& image = form.canvasImage();
    ASSERT_EQ(image.size(), QSize(1200, 560));
    // Busy must be off by the time Start returns.
    EXPECT_FALSE(ShownKind<StopDeparturesKind>(form).Busy);

    // Headings and their lines.
    const QRect left = Ink(image, QRect(20, 10, 560, 30), IsNavyText);
    const QRect right = Ink(image, QRect(620, 10, 560, 30), IsNavyText);
    EXPECT_NEAR(left.left(), 30, 2);
    EXPECT_NEAR(right.left(), 630, 2);
    EXPECT_NEAR(left.width(), RowTextWidth("Směr do města"_cz, 18, fsBold), 4);
    EXPECT_NEAR(right.width(), RowTextWidth("Směr z města"_cz, 18, fsBold), 4);
    // A dark rule lies under each heading at y = 45, sampled at both ends and the middle of each
    // half: 20..578 and 620..1178, with a gap between them.
    for (int x : {20, 300, 578, 620, 900, 1178}) EXPECT_EQ(PixelAt(image, x, 45), 0x800000u);

    // Into town: the departure at 14:05 (now) is left out; trol_bus is a trolleybus.
    const ShownRow intoTown[] = {
        {"14:08", "4", kTrolleybusGreen, false}, {"14:12", "12", kTramRed, true},
        {"14:20", "25", kBusBlue, false},        {"14:31", "9", kTrolleybusGreen, false},
        {"14:40", "1", kTramRed, false},
    };
    for (int i = 0; i < 5; ++i) ExpectRow(image, 0, 600, i, intoTown[i]);
    ExpectNoRow(image, 0, 600, 5);
    // Out of town: 14:03 has gone; 00:10, more than 12 hours before now, is tomorrow's.
    ExpectRow(image, 600, 1200, 0, {"14:09", "67", kBusBlue, true});
    ExpectRow(image, 600, 1200, 1, {"00:10", "N89", kBusBlue, false});
    ExpectNoRow(image, 600, 1200, 2);

    // The three next departures into town more than five minutes away.
    EXPECT_EQ(form.Speech().Items(), (Items{"_prvni_spoj_do_mesta_jede.snd",
                                            "14.wav",
                                            "_hodin.snd",
                                            "12.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_to_je.snd",
                                            "_za.snd",
                                            "7.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_salina.snd",
                                            "_cislo.snd",
                                            "12.wav",
                                            "pause:0.5",
                                            "_nasleduje.snd",
                                            "14.wav",
                                            "_hodin.snd",
                                            "20.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_to_je.snd",
                                            "_za.snd",
                                            "15.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_autobus.snd",
                                            "_cislo.snd",
                                            "20.wav",
                                            "5.wav",
                                            "pause:0.5",
                                            "_nasleduje.snd",
                                            "14.wav",
                                            "_hodin.snd",
                                            "30.wav",
                                            "1.wav",
                                            "_minuta.snd",
                                            "pause:0.2",
                                            "_to_je.snd",
                                            "_za.snd",
                                            "20.wav",
                                            "6.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_trolejbus.snd",
                                            "_cislo.snd",
                                            "9.wav",
                                            "pause:0.5",
                                            "pause:0.5",
                                            "konec.wav"}));
}

TEST(DeparturesWindow, HalfMinutesRoundToEvenBeforeTheFiveMinuteLimit) {
    // At 14:04:30, 14:09 is 270 s (4 minutes, shown only) and 14:10 is 330 s (6, spoken).
    TestHttpServer portal;
    portal.pageWithLogin(
        kPagePath, kUser, kPassword,
        Page(Row("Česká"_cz, "14:09", "bus.gif") + Row("Česká"_cz, "14:10", "tram.gif")));
    FormFixture f;
    IntoTown(f);
    WriteServers(f.programFolder(), portal.base());
    // Half a minute before 14:05, so both departures sit exactly halfway between two whole
    // minutes.
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 4, 30));
    TForm1& form = f.Start({"MHD"});

    // Both departures are drawn, and only the speech applies the limit, after rounding. 4.5 rounds
    // to 4 and is not spoken; 5.5 rounds to 6 and is spoken.
    ExpectRow(form.canvasImage(), 0, 600, 0, {"14:09", "7", kBusBlue, false});
    ExpectRow(form.canvasImage(), 0, 600, 1, {"14:10", "7", kTramRed, false});
    EXPECT_EQ(
        form.Speech().Items(),
        (Items{"_prvni_spoj_do_mesta_jede.snd", "14.wav", "_hodin.snd", "10.wav", "_minut.snd",
               "pause:0.2", "_to_je.snd", "_za.snd", "6.wav", "_minut.snd", "pause:0.2",
               "_salina.snd", "_cislo.snd", "7.wav", "pause:0.5", "pause:0.5", "konec.wav"}));
}

// At 14:05, 14:10 into town is exactly five minutes away, not more than five. The 14:30 row goes
// to the right column, which is not spoken.
TEST(DeparturesWindow, NothingSpokenWithoutADepartureMoreThanFiveMinutesAway) {
    TestHttpServer portal;
    portal.pageWithLogin(
        kPagePath, kUser, kPassword,
        Page(Row("Česká"_cz, "14:10", "bus.gif") + Row("Řečkovice"_cz, "14:30", "bus.gif")));
    FormFixture f;
    IntoTown(f);
    WriteServers(f.programFolder(), portal.base());
    TForm1& form = f.Start({"MHD"});
    ExpectRow(form.canvasImage(), 0, 600, 0, {"14:10", "7", kBusBlue, false});
    ExpectRow(form.canvasImage(), 600, 1200, 0, {"14:30", "7", kBusBlue, false});
    EXPECT_TRUE(form.Speech().Items().empty());
}

TEST(DeparturesWindow, ColumnsHoldAtMostSixteenRowsAndWhatTheWindowFits) {
    std::string rows;
    // Twenty departures on each side, 15:10 to 15:29, more than either window can show.
    for (int i = 0; i < 20; ++i) {
        const std::string time = "15:" + std::to_string(10 + i);
        rows += Row("Česká"_cz, time, "tram.gif") + Row("Řečkovice"_cz, time, "bus.gif");
    }
    struct Case {
        int screenWidth, screenHeight;
        int width, height, rows;
    };
    // A full screen fits all 16 rows; a compact one 500 pixels high only rows up to y = 470.
    for (const Case& c : {Case{1920, 1080, 1200, 560, 16}, Case{1280, 500, 1000, 500, 14}}) {
        SCOPED_TRACE(c.screenHeight);
        TestHttpServer portal;
        portal.pageWithLogin(kPagePath, kUser, kPassword, Page(rows));
        FormFixture f;
        IntoTown(f);
        WriteServers(f.programFolder(), portal.base());
        // The screen size decides the window. 1920×1080 gives 1200×560 and all 16 rows, the last
        // starting at y = 505. 1280×500 gives 1000×500 and 14 rows: row 13 starts at 445 and row
        // 14 would start at 475.
        SetScreenSize(ScreenSize{c.screenWidth, c.screenHeight});
        TForm1& form = f.Start({"MHD"});
        const QImage& image = form.canvasImage();
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        // Each column is half the window wide: 600 or 500 pixels.
        const int half = c.width / 2;
        for (int x0 : {0, half}) {
            for (int i = 0; i < c.rows; ++i)
                EXPECT_FALSE(Ink(image, RowArea(x0, i, 0, 84), IsBlueText).isEmpty()) << i;
            EXPECT_TRUE(
                Ink(image, QRect(x0, kRowTop + kRowStep * c.rows, half, c.height), IsBlueText)
                    .isEmpty());
        }
        // The cut in drawn rows leaves the speech unchanged: still one first departure and two
        // following.
        const Items items = form.Speech().Items();
        EXPECT_EQ(std::count(items.begin(), items.end(), "_prvni_spoj_do_mesta_jede.snd"), 1);
        EXPECT_EQ(std::count(items.begin(), items.end(), "_nasleduje.snd"), 2);
    }
}

TEST(DeparturesWindow, CzechStopNameIsSentInWindows1250) {
    TestHttpServer portal;
    portal.pageWithLogin(kPagePath, kUser, kPassword, FixturePage());
    FormFixture f;
    // Only the stop is set, since just the request address is checked.
    f.Settings([](TIni& ini) { ini.MHD.Zastavka = std::string("Náměstí Svobody"_cz); });
    WriteServers(f.programFolder(), portal.base());
    f.Start({"MHD"});
    ASSERT_EQ(portal.requests().size(), 1u);
    // N á m ě s t í in Windows-1250 are N E1 m EC s t ED.
    EXPECT_EQ(portal.requests()[0].target,
              "/rezident/mhd_.php?tram=on&trol=on&bus=on&stanice_edit=N%E1m%ECst%ED+Svobody");
}

TEST(DeparturesWindow, DeparturesAfterMidnightStayJustBeforeIt) {
    // At 23:58 the night's first departures are still to come, and their minutes count across
    // midnight; 23:50 has gone, 23:59 is too near to be spoken.
    TestHttpServer portal;
    portal.pageWithLogin(
        kPagePath, kUser, kPassword,
        Page(Row("Česká"_cz, "23:50", "tram.gif") + Row("Česká"_cz, "23:59", "tram.gif") +
             Row("Česká"_cz, "0:05", "bus.gif") + Row("Řečkovice"_cz, "00:01", "trol.gif") +
             Row("Česká"_cz, "00:20", "tram.gif")));
    FormFixture f;
    IntoTown(f);
    WriteServers(f.programFolder(), portal.base());
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(23, 58, 0));
    TForm1& form = f.Start({"MHD"});
    f.SaveScreenshot("mhd_midnight.png");

    const QImage& image = form.canvasImage();
    // 23:59 is one minute away, so it is drawn but not spoken. The two spoken departures give a
    // single "_nasleduje.snd", hour zero is said as "0.wav", and 22 minutes takes "_minuty.snd".
    ExpectRow(image, 0, 600, 0, {"23:59", "7", kTramRed, false});
    ExpectRow(image, 0, 600, 1, {"0:05", "7", kBusBlue, false});
    ExpectRow(image, 0, 600, 2, {"00:20", "7", kTramRed, false});
    ExpectNoRow(image, 0, 600, 3);
    ExpectRow(image, 600, 1200, 0, {"00:01", "7", kTrolleybusGreen, false});
    // 0:05 in 7 minutes, 00:20 in 22.
    EXPECT_EQ(form.Speech().Items(), (Items{"_prvni_spoj_do_mesta_jede.snd",
                                            "0.wav",
                                            "_hodin.snd",
                                            "0.wav",
                                            "5.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_to_je.snd",
                                            "_za.snd",
                                            "7.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_autobus.snd",
                                            "_cislo.snd",
                                            "7.wav",
                                            "pause:0.5",
                                            "_nasleduje.snd",
                                            "0.wav",
                                            "_hodin.snd",
                                            "20.wav",
                                            "_minut.snd",
                                            "pause:0.2",
                                            "_to_je.snd",
                                            "_za.snd",
                                            "20.wav",
                                            "2.wav",
                                            "_minuty.snd",
                                            "pause:0.2",
                                            "_salina.snd",
                                            "_cislo.snd",
                                            "7.wav",
                                            "pause:0.5",
                                            "pause:0.5",
                                            "konec.wav"}));
}

// The error window: sized around the message in 24-point bold, spoken as an error without a code.
void ExpectLoadError(TForm1& form) {
    // The expected window size comes from the message's extent, measured the same way. Each side
    // is the extent times 1.1, rounded, plus 30, so text 400 pixels wide gives a window 470 wide.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas c(scratch);
    c.font.size = 24;
    c.font.style = fsBold;
    const QSize text = TextExtent(c, "Odjezdy MHD se nepodařilo načíst..."_cz);
    const QImage& image = form.canvasImage();
    EXPECT_EQ(image.width(), static_cast<int>(std::nearbyint(text.width() * 1.1)) + 30);
    EXPECT_EQ(image.height(), static_cast<int>(std::nearbyint(text.height() * 1.1)) + 30);
    // Some pure red ink must mark the message.
    EXPECT_FALSE(Ink(image, image.rect(), [](TColor p) { return p == clRed; }).isEmpty());
    EXPECT_EQ(form.Speech().Snippets(),
              (Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "konec.wav"}));
    // The error window uses the short close time, and the kind must not be left busy.
    EXPECT_TRUE(form.ShortCloseTime);
    EXPECT_FALSE(ShownKind<StopDeparturesKind>(form).Busy);
}

// No case calls IntoTown, because each one fails before any direction matters.
TEST(DeparturesWindow, PagesWithoutTheTableAreAnnounced) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve;
    };
    // Each case breaks a different step: the page lacks the heading, the heading has no departure
    // rows, the server demands other credentials, the connection drops, or the body is random
    // bytes.
    const Case cases[] = {
        {"no heading",
         [](TestHttpServer& s) {
             s.pageWithLogin(kPagePath, kUser, kPassword, "<html>Údržba</html>");
         }},
        {"heading without rows",
         [](TestHttpServer& s) {
             s.pageWithLogin(kPagePath, kUser, kPassword, Page("<tr><td>x</td></tr>"));
         }},
        {"wrong login",
         [](TestHttpServer& s) { s.pageWithLogin(kPagePath, "jiny", "jine", FixturePage()); }},
        {"connection dropped", [](TestHttpServer& s) { s.drop(kPagePath, FixturePage()); }},
        {"binary garbage",
         [](TestHttpServer& s) {
             // A fixed linear congruential sequence keeps the top byte of each step, so the
             // garbage is the same on every run.
             std::string garbage(1 << 16, '\0');
             std::uint32_t state = 7;
             for (char& c : garbage)
                 c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
             s.pageWithLogin(kPagePath, kUser, kPassword, garbage);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and fixture per case, so no request or setting carries over.
        TestHttpServer portal;
        c.serve(portal);
        FormFixture f;
        WriteServers(f.programFolder(), portal.base());
        ExpectLoadError(f.Start({"MHD"}));
    }
}

// A portal login or a stop never set: the error names the settings page where it is set (the
// portal set and answering names none: ExpectLoadError sees no line under the text).
TEST(DeparturesWindow, AnErrorOnASourceNeverSetNamesItsSettingsPage) {
    struct Case {
        const char* name;
        bool login;
        std::string_view stop;
        const char* page;
    };
    const Case cases[] = {
        {"no portal login", false, "Česká"_cz, "SERVERY"},
        {"no stop", true, "", "MHD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer portal;
        // The portal's page without a stop's table.
        portal.page(kPagePath, "<html></html>");
        FormFixture f;
        // Written by hand instead of with WriteServers so the login can be empty. The file is
        // closed before Start so it is complete when read.
        std::ofstream servers(f.programFolder() / "Servery.ini");
        servers << "[Web]\r\nPortal=" << portal.base()
                << "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n";
        // An empty login replaces the built-in one.
        servers << "PortalUzivatel=" << (c.login ? kUser : "") << "\r\nPortalHeslo=" << kPassword
                << "\r\n";
        servers.close();
        f.Settings([&c](TIni& ini) { ini.MHD.Zastavka = std::string(c.stop); });
        TForm1& form = f.Start({"MHD"});
        // The first case names SERVERY, where the portal login is set; the second names MHD, where
        // the stop is set.
        EXPECT_EQ(form.ErrorSettingsPage(), c.page);
    }
}

TEST(DeparturesWindow, DeadPortalEndsWithinTheConfiguredTimeout) {
    // A server that accepts and never answers, and a port where nobody listens: both end after
    // at most the 2 s of Servery.ini (not the built-in 30 s) in the error window.
    std::optional<TestHttpServer> gone(std::in_place);
    const std::string refused = gone->base();
    gone.reset();
    TestHttpServer stalled;
    // This server accepts the connection for the page and never answers.
    stalled.stall(kPagePath);
    for (const std::string& portal : {stalled.base(), refused}) {
        SCOPED_TRACE(portal);
        FormFixture f;
        WriteServers(f.programFolder(), portal);
        QElapsedTimer clock;
        clock.start();
        TForm1& form = f.Start({"MHD"});
        // 8 s leaves room above the 2 s setting plus start-up, yet stays far under the built-in 30
        // s.
        EXPECT_LT(clock.elapsed(), 8000);
        ExpectLoadError(form);
    }
}

} // namespace
