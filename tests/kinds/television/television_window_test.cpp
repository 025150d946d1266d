// The television kind in the real main window against loopback channel sites at a fixed time:
// the rows with their colours and the running programme's bar, the row cursor, the spoken
// channel and watched programmes, the keys, the detail window with the synopsis, and the errors
// a user sees instead of a hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"
#include "app/main/detail_window.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "common/servers.h"
#include "kinds/television/television_kind.h"
#include "kinds/television/tv_logos.h"
#include "platform/screen.h"
#include "tests/kinds/television/tv_fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"
#include "tests/support/window/detail_probe.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Items = std::vector<std::string>;

constexpr TColor kGreen = 0x008000;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0xEEEEEE;

// Every channel site on the one loopback server, with short time limits.
void WriteServers(const std::filesystem::path& folder, const std::string& base,
                  int downloadSeconds = 2) {
    std::ofstream out(folder / "Servery.ini");
    out << "[Web]\r\n";
    for (const char* key : {"CeskaTelevize", "PrimaZoom", "KinoSvet", "NationalGeographic",
                            "Spektrum", "SpektrumHome"})
        out << key << "=" << base << "\r\n";
    out << "CasPripojeni=1\r\nCasStahovani=" << downloadSeconds << "\r\n";
}

struct Programme {
    std::string start;
    std::string title; // UTF-8
    std::string link;  // path on the site, "" for none
};

// A Czech Television schedule page (UTF-8, as the site sends it) of today with these ČT 1
// programmes.
std::string CtPage(const std::vector<Programme>& programmes) {
    std::string page = "<html><title>Česká televize</title><p>sobota 12. 12. 2026</p>"
                       "<a name=\"ct1\"></a><h3><img src=\"/logo/ct1.svg\"></h3><ul>";
    for (const Programme& p : programmes) {
        page += "<li><span class=\"programmeTime\">" + p.start + "</span> ";
        page += p.link.empty() ? "<h4>" + p.title + "</h4>"
                               : "<a href=\"" + p.link + "\"><h4>" + p.title + "</h4></a>";
        page += "</li>";
    }
    return page + "</ul><p>sobota 12. 12. 2026</p></html>";
}

// A Spektrum schedule page (UTF-8) with today's table of these programmes; a start may be empty.
std::string SpektrumPage(const std::vector<Programme>& programmes) {
    std::string page = "<html><title>Program | TelevizeSpektrum</title><h2>Sobota 12 prosince</h2>"
                       "<table><tr><th>Čas</th><th>Pořad</th></tr>";
    for (const Programme& p : programmes)
        page += "<tr><td class=\"cas\">" + p.start + "</td><td>" + p.title + "</td></tr>";
    return page + "</table></html>";
}

// Whether the colour occurs in the rectangle of the canvas.
bool HasColour(const QImage& image, QRect area, TColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) == colour) return true;
    return false;
}

// The left edge and height of the running programme's bar, which stands left of its length text.
QRect BarPlace(int width, int y, const std::string& lengthText) {
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas c(scratch);
    c.font.size = 12;
    c.font.style = fsBold;
    const QSize extent = TextExtent(c, lengthText);
    return {width - extent.width() - 150, y, 100, extent.height()};
}

// A desktop of the test's own whose web browser is a script that writes down the page it was
// asked to open; no application of the machine is in reach.
class BrowserDesktop {
public:
    BrowserDesktop() {
        const std::filesystem::path browser = desktop_.path() / "bin" / "prohlizec";
        std::filesystem::create_directories(browser.parent_path());
        {
            std::ofstream script(browser);
            script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \""
                   << opened().string() << "\"\n";
        }
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(desktop_.path() / "data" / "applications");
        std::ofstream(desktop_.path() / "data" / "applications" / "hl-prohlizec.desktop")
            << "[Desktop Entry]\nType=Application\nName=Prohlizec\nExec=\"" << browser.string()
            << "\" %u\nMimeType=text/html;\n";
        std::filesystem::create_directories(desktop_.path() / "config");
        std::ofstream(desktop_.path() / "config" / "mimeapps.list")
            << "[Default Applications]\ntext/html=hl-prohlizec.desktop\n";
    }

    // What the browser was asked to open, one argument a line, once it has run.
    std::filesystem::path opened() const { return desktop_.path() / "opened.txt"; }

private:
    TestDesktop desktop_;
};

class TelevisionWindow : public ::testing::Test {
protected:
    // No application at all, so that no web browser is ever offered.
    TestDesktop desktop;

    void SetUp() override {
        WriteServers(f.programFolder(), server.base());
        f.Settings([](TIni& ini) {
            ini.Televize.Cas = 0; // stays until closed
            ini.Televize.Vesmir = {Utf8ToCp1250("vesmír"), "Hubble"};
        });
        server.page("/tv-program/", FixtureBytes("ct_program.html"));
        server.page("/porady/1003-vesmirna-odysea/", FixtureBytes("ct_porad.html"));
        SetClockAt(21, 30);
    }
    void TearDown() override { SetServers(DefaultServers()); }

    Items Number(int n) {
        return Said([&](TWavy& w) { w.SayNumberForm(n, 2); }, f.form().Speech().Folder());
    }
    // ČT 1 introduced, then the warning of one watched programme: the hour (21 and more take
    // "_hodin.snd"), a zero in front of the minute below ten, the minutes and the length.
    Items ChannelOneWarning(int hour, const Items& minute, int length) {
        return Join({
            {"_tv_stanice.snd", "_tv_ct1.snd", "pause:0.5", "_pozor.snd",
             "_v_televizi_bude_vesmir.snd", "pause:0.5"},
            Number(hour),
            {"_hodin.snd"},
            Number(0),
            minute,
            {"_minut.snd", "pause:0.2", "_delka.snd"},
            Number(length),
            {"_minut.snd", "pause:0.5", "konec.wav"},
        });
    }
    void Key(Qt::Key key) { QTest::keyClick(&f.form(), key); }
    TelevisionKind& Television() { return ShownKind<TelevisionKind>(f.form()); }
    std::string ShownStart(std::size_t row) {
        return Television().Porady[Television().Rows[row]].Zacatek;
    }

    TestHttpServer server;
    FormFixture f;
};

TEST_F(TelevisionWindow, ShowsAndSpeaksTheChannel) {
    TForm1& form = f.Start({"TELEVIZE", "0"});
    EXPECT_EQ(form.canvasImage().size(), QSize(1000, 620));
    // ČT 1 at 21:30: the running 21:00 programme and the four after it, up to 1:05.
    ASSERT_EQ(Television().Rows.size(), 5u);
    EXPECT_EQ(ShownStart(0), "21:00");
    EXPECT_EQ(ShownStart(4), "01:05");
    EXPECT_TRUE(RowCursor.IsActive());
    EXPECT_EQ(RowCursor.Count, 5);
    const QImage& canvas = form.canvasImage();
    // The running programme is watched: red, with its bar; the marker on the first row.
    EXPECT_TRUE(HasColour(canvas, QRect(60, 80, 80, 30), kRed));
    EXPECT_FALSE(HasColour(canvas, QRect(60, 125, 80, 30), kRed));
    EXPECT_EQ(PixelAt(canvas, 40, 99), 0x006600u);
    const QRect bar = BarPlace(1000, 80, "(50%)   60 min");
    EXPECT_EQ(PixelAt(canvas, bar.left(), bar.top()), kGreen);
    // The heading's blue and the logo at the top right; the navigation bar with ČT 1 selected.
    EXPECT_TRUE(HasColour(canvas, QRect(30, 25, 100, 30), 0xAA0000));
    EXPECT_NE(PixelAt(canvas, 1000 - 30 - 36, 50), 0xEEEEEEu);
    EXPECT_EQ(PixelAt(canvas, 100, 575), 0x88FFFFu);
    f.SaveScreenshot("television.png");

    // Only 21:00 matches the watch list ("vesmír" in "Vesmírná odysea"): 21 hours, 0 0 minutes,
    // 60 minutes long.
    EXPECT_EQ(form.Speech().Items(), ChannelOneWarning(21, Number(0), 60));
}

TEST_F(TelevisionWindow, LongTitlesStopShortOfTheBarAndTheLength) {
    server.page("/tv-program/",
                CtPage({{"21:00", "Jak se staví nejdelší mosty a tunely světa, díl první", ""},
                        {"22:00", "Jak se staví nejdelší mosty a tunely světa, díl druhý", ""},
                        {"23:00", "Zprávy", ""}}));
    TForm1& form = f.Start({"TELEVIZE"});
    f.SaveScreenshot("televize_dlouhe_nazvy.png");
    const QImage& canvas = form.canvasImage();
    const auto notPanel = [](TColor c) { return c != kGrey; };
    // At 21:30 the first row runs, with its bar; the second has its length at the right; the
    // last, of no length, has the room up to the panel's edge.
    const int bar = BarPlace(1000, 80, "(50%)   60 min").left();
    const int length = 960 - Extent("60 min", 12, fsBold).width();
    const ColumnText titles[] = {
        {"running", QRect(150, 80, bar - 150, 36), 170, bar - 10, notPanel, true},
        {"next", QRect(150, 125, length - 150, 36), 170, length - 10, notPanel, true},
        {"short", QRect(150, 170, 830, 36), 170, 970, notPanel, false},
    };
    for (const ColumnText& title : titles) EXPECT_TRUE(InColumn(canvas, title));
}

TEST_F(TelevisionWindow, CompactScreenIsSmaller) {
    SetScreenSize(ScreenSize{1280, 1024});
    TForm1& form = f.Start({"TELEVIZE", "1"});
    EXPECT_EQ(form.canvasImage().size(), QSize(1000, 560));
    ASSERT_EQ(Television().Rows.size(), 2u);
    // Rows 40 pixels apart: the marker of the second row after Down.
    Key(Qt::Key_Down);
    EXPECT_EQ(PixelAt(form.canvasImage(), 40, 94 + 40 + 5), 0x006600u);
    f.SaveScreenshot("television_compact.png");
}

TEST_F(TelevisionWindow, RowsColoursBarAndSpeech) {
    struct Case {
        const char* name;
        int hour, minute;
        std::vector<Programme> programmes;
        std::vector<std::string> rows; // starts of the rows drawn
        TColor firstColour;
        std::string barText; // the running programme's length text; "" for no running one
        int percent;
        TColor secondColour = clBlack;
    };
    const Case cases[] = {
        {"the programme begun first is over",
         20,
         40,
         {{"20:00", "Zprávy", ""}, {"20:35", "Film", ""}, {"21:25", "Sport", ""}},
         {"20:35", "21:25"},
         kGreen,
         "(10%)   50 min",
         10},
        {"20:00 running is green, not blue",
         20,
         10,
         {{"20:00", "Zprávy", ""}, {"21:00", "Film", ""}},
         {"20:00", "21:00"},
         kGreen,
         "(17%)   60 min",
         17},
        {"20:00 still to come is blue",
         19,
         50,
         {{"19:30", "Večerníček", ""}, {"20:00", "Zprávy", ""}},
         {"19:30", "20:00"},
         kGreen,
         "(67%)   30 min",
         67,
         kBlue},
        {"a running last programme has a bar at 0 % and no length",
         22,
         30,
         {{"20:00", "Zprávy", ""}, {"21:00", "Film", ""}},
         {"21:00"},
         kGreen,
         "(0%)   0 min",
         0},
        {"a watched programme is red, running or not",
         20,
         10,
         {{"20:00", "Hubble", ""}, {"21:05", "Pod hvězdami", ""}},
         {"20:00", "21:05"},
         kRed,
         "(15%)   65 min",
         15},
        {"the programme over midnight still runs",
         23,
         50,
         {{"23:30", "Noční film", ""}, {"00:15", "Zprávy", ""}},
         {"23:30", "00:15"},
         kGreen,
         "(44%)   45 min",
         44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.page("/tv-program/", CtPage(c.programmes));
        SetClockAt(c.hour, c.minute);
        FormFixture window;
        WriteServers(window.programFolder(), server.base());
        window.Settings([](TIni& ini) {
            ini.Televize.Cas = 0;
            ini.Televize.Vesmir = {"HUBBLE"};
        });
        SetClockAt(c.hour, c.minute);
        TForm1& form = window.Start({"TELEVIZE"});
        auto& kind = ShownKind<TelevisionKind>(form);
        Items rows;
        for (std::size_t row : kind.Rows) rows.push_back(kind.Porady[row].Zacatek);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(RowCursor.Count, static_cast<int>(c.rows.size()));
        const QImage& canvas = form.canvasImage();
        EXPECT_TRUE(HasColour(canvas, QRect(60, 80, 80, 30), c.firstColour));
        if (c.rows.size() > 1) {
            EXPECT_TRUE(HasColour(canvas, QRect(60, 125, 80, 30), c.secondColour));
            EXPECT_FALSE(HasColour(canvas, QRect(60, 125, 80, 30), kGreen));
        }
        // The bar: a green outline, then its filled part of 94 pixels at the percentage.
        const QRect bar = BarPlace(1000, 80, c.barText);
        const int filled = (c.percent * 94 + 50) / 100;
        EXPECT_EQ(PixelAt(canvas, bar.left(), bar.top()), kGreen);
        EXPECT_EQ(PixelAt(canvas, bar.left() + 4, bar.top() + 3), filled > 1 ? kGreen : kGrey);
        EXPECT_EQ(PixelAt(canvas, bar.left() + 3 + filled + 1, bar.top() + 3), kGrey);
        // No length text for a programme of no length: nothing right of the bar.
        EXPECT_EQ(HasColour(canvas, QRect(bar.right() + 10, 85, 1000 - 40 - bar.right() - 10, 10),
                            c.firstColour),
                  c.percent != 0 || c.barText != "(0%)   0 min");
    }
}

TEST_F(TelevisionWindow, StartThatCannotBeReadNeitherBeginsADayNorRuns) {
    struct Case {
        const char* name;
        std::vector<Programme> programmes;
        std::vector<std::string> rows;
        bool running; // the first row green, with its bar
    };
    const Case cases[] = {
        // At 21:10 the morning is long over, the empty cell of 12:15 notwithstanding: the
        // watched 9:30 programme in front of it is neither drawn nor spoken.
        {"an empty start at noon",
         {{"09:30", "Hubble ráno", ""},
          {"", "Seriál", ""},
          {"13:00", "Zprávy", ""},
          {"21:00", "Film", ""},
          {"22:30", "Noc", ""}},
         {"21:00", "22:30"},
         true},
        {"no start readable", {{"", "Zprávy", ""}, {"?", "Film", ""}}, {"", "?"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.page("/Program.aspx", SpektrumPage(c.programmes));
        FormFixture window;
        WriteServers(window.programFolder(), server.base());
        window.Settings([](TIni& ini) {
            ini.Televize.Cas = 0;
            ini.Televize.Vesmir = {"HUBBLE"};
        });
        SetClockAt(21, 10);
        TForm1& form = window.Start({"TELEVIZE", "8"});
        auto& kind = ShownKind<TelevisionKind>(form);
        Items rows;
        for (std::size_t row : kind.Rows) rows.push_back(kind.Porady[row].Zacatek);
        EXPECT_EQ(rows, c.rows);
        const QImage& canvas = form.canvasImage();
        EXPECT_EQ(HasColour(canvas, QRect(170, 80, 200, 30), kGreen), c.running);
        EXPECT_EQ(HasColour(canvas, QRect(600, 80, 360, 30), kGreen), c.running);
        EXPECT_EQ(form.Speech().Items(),
                  (Items{"_tv_stanice.snd", "_tv_spektrum.snd", "pause:0.5", "konec.wav"}));
    }
}

TEST_F(TelevisionWindow, WatchedProgrammeIsSpokenWithItsStartAndLength) {
    server.page(
        "/tv-program/",
        CtPage({{"20:00", "Zprávy", ""}, {"21:05", "Hubble a hvězdy", ""}, {"21:35", "Film", ""}}));
    SetClockAt(20, 30);
    TForm1& form = f.Start({"TELEVIZE"});
    EXPECT_EQ(form.Speech().Items(), ChannelOneWarning(21, Number(5), 30));
    EXPECT_TRUE(HasColour(form.canvasImage(), QRect(60, 125, 80, 30), kRed));
}

TEST_F(TelevisionWindow, WatchedProgrammeWithoutAStartIsSpokenWithoutATime) {
    // "-1:00" is no time of day: neither drawn, nor spoken, nor taken as running.
    server.page("/Program.aspx",
                SpektrumPage(
                    {{"21:00", "Film", ""}, {"-1:00", "Hubble v noci", ""}, {"23:00", "Noc", ""}}));
    f.Settings([](TIni& ini) { ini.Televize.Vesmir = {"HUBBLE"}; });
    SetClockAt(21, 10);
    TForm1& form = f.Start({"TELEVIZE", "8"});
    EXPECT_TRUE(HasColour(form.canvasImage(), QRect(150, 125, 300, 30), kRed));
    EXPECT_FALSE(HasColour(form.canvasImage(), QRect(20, 125, 125, 30), kRed));
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_tv_stanice.snd", "_tv_spektrum.snd", "pause:0.5", "_pozor.snd",
                     "_v_televizi_bude_vesmir.snd", "pause:0.5", "konec.wav"}));
}

TEST_F(TelevisionWindow, TenRowsOfTwentyFiveAndNothingSpokenOfTheRest) {
    std::vector<Programme> programmes;
    for (int i = 0; i < 25; ++i) {
        const int minutes = 21 * 60 + 20 + 20 * i;
        char start[6];
        std::snprintf(start, sizeof start, "%02d:%02d", minutes / 60 % 24, minutes % 60);
        // The watched one is the eleventh: not drawn, so not spoken.
        programmes.push_back({start, i == 10 ? "Hubble" : "Pořad " + std::to_string(i), ""});
    }
    server.page("/tv-program/", CtPage(programmes));
    TForm1& form = f.Start({"TELEVIZE"});
    EXPECT_EQ(Television().Porady.size(), 25u);
    EXPECT_EQ(Television().Rows.size(), 10u);
    EXPECT_EQ(RowCursor.Count, 10);
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_tv_stanice.snd", "_tv_ct1.snd", "pause:0.5", "konec.wav"}));
    Key(Qt::Key_End);
    EXPECT_EQ(RowCursor.CurrentIndex(), 9);
    Key(Qt::Key_Down);
    EXPECT_EQ(RowCursor.CurrentIndex(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(RowCursor.CurrentIndex(), 9);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(RowCursor.CurrentIndex(), 0);
}

TEST_F(TelevisionWindow, ChannelIntroductions) {
    const std::pair<const char*, Items> cases[] = {
        {"1", {"_tv_stanice.snd", "_tv_ct2.snd"}},
        {"4", {"_tv_stanice.snd", "_tv_decko.snd", "_tv_art.snd"}},
    };
    for (const auto& [channel, intro] : cases) {
        FormFixture window;
        WriteServers(window.programFolder(), server.base());
        window.Settings([](TIni& ini) { ini.Televize.Cas = 0; });
        SetClockAt(21, 30);
        TForm1& form = window.Start({"TELEVIZE", channel});
        Items spoken = form.Speech().Items();
        ASSERT_GE(spoken.size(), intro.size());
        EXPECT_EQ(Items(spoken.begin(), spoken.begin() + static_cast<long>(intro.size())), intro)
            << channel;
    }
}

TEST_F(TelevisionWindow, DigitShowsThatChannelWithTheCountdownHeld) {
    f.Settings([](TIni& ini) {
        ini.Televize.Cas = 1;
        ini.Televize.Vesmir.clear();
    });
    TForm1& form = f.Start({"TELEVIZE"});
    EXPECT_EQ(form.CloseInterval(), 1000);
    // A page that takes longer than the display time: the window waits for it.
    server.slowPage("/tv-program/", FixtureBytes("ct_program.html"),
                    std::chrono::milliseconds(1500));
    Key(Qt::Key_2);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(Television().Channel, 2);
    EXPECT_EQ(ShownStart(0), "21:00");
    EXPECT_EQ(Television().Porady[0].Nazev, Utf8ToCp1250("Události, komentáře"));
    EXPECT_TRUE(form.CloseTimerEnabled());
    EXPECT_EQ(form.Speech().Items(),
              (Items{"_tv_stanice.snd", "_tv_ct24.snd", "pause:0.5", "konec.wav"}));
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"TELEVIZE", "2"}));
    // The navigation bar marks the third box now.
    const int box = 1000 / 11;
    EXPECT_EQ(PixelAt(form.canvasImage(), 20 + 2 * (1000 - box - 40) / 9 + 80, 575), 0x88FFFFu);
}

TEST_F(TelevisionWindow, PageLoadBarStandsOverTheLogoWhileThePageLoads) {
    // Kino Svět, whose wide logo lies under the whole bar.
    server.slowPage("/program", FixtureBytes("kino_svet.html"), std::chrono::milliseconds(1500));
    const QRect bar(1000 - 30 - 200, 30, 200, 20);
    QImage duringLoad;
    QTimer::singleShot(500, [this, &duringLoad] { duringLoad = f.form().canvasImage().copy(); });
    TForm1& form = f.Start({"TELEVIZE", "6"});
    ASSERT_FALSE(duringLoad.isNull());
    // The outline, the empty inside in its background colour, no programme drawn yet.
    EXPECT_EQ(PixelAt(duringLoad, bar.left(), bar.top()), clBlack);
    const TColor inside = PixelAt(duringLoad, bar.left() + 100, bar.top() + 10);
    EXPECT_TRUE(inside == 0xD8E9ECu || inside == 0x539EACu) << std::hex << inside;
    EXPECT_FALSE(HasColour(duringLoad, QRect(60, 80, 80, 30), clBlack));
    duringLoad.save(QStringLiteral(HL_SCREENSHOT_DIR "/television_loading.png"), "PNG");

    // Loaded: the bar is gone and the logo under it whole again, as drawn on the bare panel.
    EXPECT_FALSE(form.PageProgress().Visible);
    EXPECT_FALSE(Television().Rows.empty());
    QImage alone(form.canvasImage().size(), QImage::Format_RGB32);
    alone.fill(ToQColor(kGrey));
    Canvas logo(alone);
    DrawChannelLogo(logo, TvChannels[6].Nazev);
    const QRect place(1000 - 30 - 225, 30, 225, 40);
    EXPECT_EQ(form.canvasImage().copy(place), alone.copy(place));
}

// A stand-in viewer that writes its parameters beside itself.
void WriteViewer(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / kTvViewerProgram;
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$0.ran\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

TEST_F(TelevisionWindow, LeftAndRightStartTheSiblingViewer) {
    f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 3; });
    WriteViewer(f.programFolder());
    TForm1& form = f.Start({"TELEVIZE"});
    const std::filesystem::path ran = f.programFolder() / (std::string(kTvViewerProgram) + ".ran");
    const std::pair<Qt::Key, const char*> views[] = {{Qt::Key_Left, "vypis"},
                                                     {Qt::Key_Right, "vesmir"}};
    for (const auto& [key, view] : views) {
        std::filesystem::remove(ran);
        Key(key);
        ASSERT_TRUE(FormFixture::WaitFor([&ran] { return std::filesystem::exists(ran); }, 5000));
        EXPECT_TRUE(FormFixture::WaitFor(
            [&ran, view = view] { return ReadBytes(ran) == std::string(view) + "\n"; }, 2000));
        EXPECT_EQ(form.CloseInterval(), 3000);
        EXPECT_TRUE(form.CloseTimerEnabled());
    }
}

// Opens the detail of the current row; returns what it showed once drawn.
struct DetailSeen {
    bool opened = false;
    bool memoShown = false;
    QString memo;
    QImage canvas;
    qint64 milliseconds = 0;
};

DetailSeen OpenDetail(TForm1& form, const std::string& screenshot) {
    DetailSeen seen;
    // Drawn: the synopsis shown, or the notice that there is none.
    const DetailProbe probe = ProbeDetail(
        form,
        [](TForm_Detail& detail) {
            return detail.Memo_Detail->isVisible() ||
                   HasColour(detail.canvasImage(), QRect(170, 130, 200, 16), clBlack);
        },
        [&](TForm_Detail& detail) {
            seen.memoShown = detail.Memo_Detail->isVisible();
            seen.memo = detail.Memo_Detail->toPlainText();
            seen.canvas = detail.canvasImage();
            // With the synopsis box, which is a control over the canvas.
            detail.grab().save(
                QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/" + screenshot), "PNG");
        });
    seen.opened = probe.opened;
    seen.milliseconds = probe.milliseconds;
    return seen;
}

TEST_F(TelevisionWindow, DetailShowsTheSynopsis) {
    TForm1& form = f.Start({"TELEVIZE"});
    const DetailSeen seen = OpenDetail(form, "television_detail.png");
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.memoShown);
    EXPECT_TRUE(seen.memo.startsWith(QStringLiteral("Dokument o cestě za hranice")));
    EXPECT_EQ(seen.canvas.size(), form.frameGeometry().size());
    // The heading in dark blue, the programme's start in black.
    EXPECT_TRUE(HasColour(seen.canvas, QRect(30, 25, 100, 30), 0xAA0000));
    EXPECT_TRUE(HasColour(seen.canvas, QRect(60, 80, 80, 30), clBlack));
    EXPECT_FALSE(form.IsDetailShown());
}

TEST_F(TelevisionWindow, DetailWithoutSynopsisShowsTheNotice) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve;
    };
    const Case cases[] = {
        {"no link", [](TestHttpServer&) {}},
        {"page without the synopsis",
         [](TestHttpServer& s) { s.page("/porady/x/", "<html><p>Nic</p></html>"); }},
        {"page that never comes", [](TestHttpServer& s) { s.stall("/porady/x/"); }},
        {"page missing", [](TestHttpServer&) {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        TestHttpServer site;
        const std::string link = i == 0 ? "" : "/porady/x/";
        site.page("/tv-program/", CtPage({{"21:00", "Film", link}, {"22:00", "Zprávy", ""}}));
        c.serve(site);
        FormFixture window;
        WriteServers(window.programFolder(), site.base());
        window.Settings([](TIni& ini) { ini.Televize.Cas = 0; });
        SetClockAt(21, 30);
        TForm1& form = window.Start({"TELEVIZE"});
        const DetailSeen seen = OpenDetail(form, "television_detail_none.png");
        ASSERT_TRUE(seen.opened);
        EXPECT_FALSE(seen.memoShown);
        EXPECT_LT(seen.milliseconds, 8000);
        // The notice in black under the title.
        EXPECT_TRUE(HasColour(seen.canvas, QRect(170, 130, 200, 16), clBlack));
    }
}

// With a web browser on the desktop, a programme whose synopsis cannot be had offers its web
// page, and "Ano" opens it in the browser; a programme without a link offers nothing.
TEST_F(TelevisionWindow, WebPageIsOfferedOnlyForAProgrammeWithALink) {
    BrowserDesktop browser;
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "a link" : "no link");
        std::filesystem::remove(browser.opened());
        TestHttpServer site;
        const std::string link = linked ? "/porady/x/" : "";
        site.page("/tv-program/", CtPage({{"21:00", "Film", link}, {"22:00", "Zprávy", ""}}));
        site.page("/porady/x/", "<html><p>Nic</p></html>"); // no synopsis on it
        FormFixture window;
        WriteServers(window.programFolder(), site.base());
        window.Settings([](TIni& ini) { ini.Televize.Cas = 0; });
        SetClockAt(21, 30);
        TForm1& form = window.Start({"TELEVIZE"});

        // The branch has ended once its notice is drawn and the detail itself is the modal
        // window again: an offer is made before that, and answered "Ano".
        QString asked;
        bool ended = false;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<TMessageForm*>(modal)) {
                asked = box->Label1->text();
                for (QPushButton* button : box->Buttons)
                    if (button && button->isVisible() && button->text() == QStringLiteral("&Ano"))
                        button->click();
                return;
            }
            auto* detail = qobject_cast<TForm_Detail*>(modal);
            if (!detail || ended) return;
            const bool drawn = HasColour(detail->canvasImage(), QRect(170, 130, 200, 16), clBlack);
            if (!drawn && clock.elapsed() < 15000) return;
            ended = drawn;
            QTest::keyClick(detail, Qt::Key_Escape);
        });
        poll.start(20);
        QTest::keyClick(&form, Qt::Key_Return);
        poll.stop();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(form.IsDetailShown());
        if (linked) {
            EXPECT_EQ(asked, DialogText("Chcete zobrazit webovou stránku pořadu ?"_cz));
            ASSERT_TRUE(FormFixture::WaitFor(
                [&browser] { return std::filesystem::exists(browser.opened()); }, 10000));
            EXPECT_EQ(ReadBytes(browser.opened()), site.base() + link + "\n");
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
            EXPECT_FALSE(std::filesystem::exists(browser.opened()));
        }
    }
}

// A synopsis that keeps the detail waiting: the window shows its heading meanwhile, and Esc
// closes it at once instead of after the download time.
TEST_F(TelevisionWindow, EscClosesTheDetailWhileItsSynopsisIsStillComing) {
    TestHttpServer site;
    site.page("/tv-program/", CtPage({{"21:00", "Film", "/porady/x/"}, {"22:00", "Zprávy", ""}}));
    site.stall("/porady/x/");
    FormFixture window;
    WriteServers(window.programFolder(), site.base(), 60);
    window.Settings([](TIni& ini) { ini.Televize.Cas = 0; });
    SetClockAt(21, 30);
    TForm1& form = window.Start({"TELEVIZE"});

    bool headingShown = false;
    QElapsedTimer clock;
    WhenModalOpen([&](QWidget* modal) {
        QTimer::singleShot(1000, modal, [&, modal] {
            if (auto* detail = qobject_cast<TForm_Detail*>(modal))
                headingShown = HasColour(detail->canvasImage(), QRect(30, 25, 100, 30), 0xAA0000);
            clock.start();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    });
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(headingShown);
    ASSERT_TRUE(clock.isValid());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(form.IsDetailShown());
    // No offer of the web page after the window has gone.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TelevisionWindow, ChannelOutsideTheKeysIsRefused) {
    TForm1& form = f.Start({"TELEVIZE", "12"});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_LT(form.canvasImage().width(), 1000);
    EXPECT_EQ(form.Speech().Snippets(),
              (Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "konec.wav"}));
    EXPECT_FALSE(RowCursor.IsActive());
}

TEST_F(TelevisionWindow, SiteDownStalledOrGarbageIsAnnounced) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve;
    };
    const Case cases[] = {
        {"down", nullptr},
        {"stalled", [](TestHttpServer& s) { s.stall("/tv-program/"); }},
        {"garbage", [](TestHttpServer& s) { s.page("/tv-program/", "<html>Chyba 500</html>"); }},
        {"cut short", [](TestHttpServer& s) { s.drop("/tv-program/", std::string(5000, 'x')); }},
        // Today's schedule is there, but no row of it can be read.
        {"no rows", [](TestHttpServer& s) { s.page("/tv-program/", CtPage({})); }},
        {"rows without start or title",
         [](TestHttpServer& s) {
             s.page("/tv-program/",
                    "<html><title>Program | TelevizeSpektrum</title><h2>Sobota 12 prosince</h2>"
                    "<table><tr><th>Čas</th></tr><tr><td>x</td></tr><tr>Pořad</td></tr></table>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string base;
        std::unique_ptr<TestHttpServer> site;
        if (c.serve) {
            site = std::make_unique<TestHttpServer>();
            c.serve(*site);
            base = site->base();
        } else {
            // A port nobody listens on.
            base = TestHttpServer().base();
        }
        FormFixture window;
        WriteServers(window.programFolder(), base);
        window.Settings([](TIni& ini) {
            ini.Televize.Cas = 0;
            ini.Obecne.CasChyby = 1;
        });
        SetClockAt(21, 30);
        // While the page is awaited the heading and logo are shown.
        bool headingShown = false;
        QTimer::singleShot(300, [&window, &headingShown] {
            const QImage& canvas = window.form().canvasImage();
            headingShown = canvas.width() == 1000 &&
                           HasColour(canvas, QRect(30, 25, 100, 30), 0xAA0000) &&
                           PixelAt(canvas, 1000 - 30 - 36, 50) != 0xEEEEEEu;
        });
        QElapsedTimer clock;
        clock.start();
        TForm1& form = window.Start({"TELEVIZE"});
        EXPECT_LT(clock.elapsed(), 8000);
        if (std::string(c.name) == "stalled") {
            EXPECT_TRUE(headingShown);
        }
        EXPECT_EQ(form.Speech().Snippets(),
                  (Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "konec.wav"}));
        EXPECT_FALSE(RowCursor.IsActive());
        EXPECT_TRUE(ShownKind<TelevisionKind>(form).Rows.empty());
        // After the error the heading and the logo are still there, the error in red between.
        const QImage& canvas = form.canvasImage();
        EXPECT_EQ(canvas.width(), 1000);
        EXPECT_TRUE(HasColour(canvas, QRect(30, 25, 100, 30), 0xAA0000));
        EXPECT_NE(PixelAt(canvas, 1000 - 30 - 36, 50), 0xEEEEEEu);
        EXPECT_TRUE(HasColour(canvas, QRect(300, canvas.height() / 2 - 15, 400, 30), 0x0000FF));
        window.SaveScreenshot("television_error.png");
        // The window closes after the error time.
        EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
    }
}

} // namespace
