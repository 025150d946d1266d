// The journey kind in the real main window against a loopback portal at a fixed time: the rows
// with their cursor tops, the navigation bar, the spoken connections, the keys that search again,
// the detail window with its phrase and printing, and the errors a user sees instead of a hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/dialogs/message_form.h"
#include "app/main/detail_window.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/servers.h"
#include "kinds/journeys/journeys_kind.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/journeys/print_journey.h"
#include "platform/screen.h"
#include "tests/support/http_server.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Items = std::vector<std::string>;

// The path and the login that the loopback server demands before it answers.
constexpr char kPath[] = "/rezident/doprava_.php";
constexpr char kUser[] = "rezide";
constexpr char kPassword[] = "dop456";

void WriteServers(const std::filesystem::path& folder, const std::string& portal) {
    // Written into the program folder, in the file's CRLF lines, so the started program finds the
    // loopback portal and its login.
    std::ofstream(folder / "Servery.ini")
        << "[Web]\r\nPortal=" << portal << "\r\nPortalUzivatel=" << kUser
        << "\r\nPortalHeslo=" << kPassword << "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n";
}

// Left in UTF-8, as the server sends it to the program; the reader tests convert the same file
// themselves.
std::string FixturePage() {
    return ReadBytes(TestDataDir() / "kinds" / "journeys" / "fixtures" / "journeys" /
                     "brno_blansko.html");
}

// A planner page (UTF-8, as the portal sends it) of one-ride trains at the given departures.
std::string TrainsPage(std::string_view date, const std::vector<std::string>& departures) {
    // Each departure becomes a connection of two stops: Brno hl.n. leaving at it, and Blansko
    // arriving at 23:59. The date div repeats the given date in every connection.
    std::string page = "<html><table>";
    for (const std::string& departure : departures) {
        page += R"(<tr valign="top" id="spojeni"><td><div class="TxtMalyStred" id="datum">)" +
                std::string(date) + "</div><table>";
        page +=
            R"(<tr><td class="TxtZleva" nowrap rowspan="2" id="stanice">Brno hl.n.</td>)"
            R"(<td id="prijezd"></td><td id="odjezd">)" +
            departure +
            R"(</td><td><img src="v.gif" id="vlak"></td></tr><tr valign="top"><td>Os 1</td></tr>)";
        page +=
            R"(<tr><td class="TxtZleva" nowrap rowspan="2" id="stanice">Blansko</td>)"
            R"(<td id="prijezd">23:59</td><td id="odjezd"></td></tr><tr valign="top"><td></td></tr>)";
        page += R"(<tr id="pata"><td>25 min, 23 km, 52 Kč</td></tr></table></td></tr>)";
    }
    return page + "</table></html>";
}

class JourneysWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Must happen before the fixture starts the program, which reads the portal address from
        // that file.
        WriteServers(f.programFolder(), server.base());
        f.Settings([](TIni& ini) {
            ini.Doprava.Destinace = {"Blansko", std::string("Nové Město na Moravě"_cz), "Adamov"};
            ini.Doprava.Cas = 0; // stays until closed
        });
        // The server answers only this path, and only to requests carrying this login.
        server.pageWithLogin(kPath, kUser, kPassword, FixturePage());
        SetPrintModule(HL_PRINT_MODULE);
    }
    void TearDown() override {
        // The print file, print module and servers are global, so they are reset for the tests
        // that follow.
        SetJourneyPrintFile({});
        SetPrintModule({});
        SetServers(DefaultServers());
    }

    // The expected speech is built with the same TWavy calls on the same sound folder, so it does
    // not depend on how a number is split into sounds.
    Items Number(int n, int form) {
        return Said([&](TWavy& w) { w.SayNumberForm(n, form); }, f.form().Speech().Folder());
    }
    Items Time(int h, int m) {
        return Said([&](TWavy& w) { w.SayTime(h, m, true); }, f.form().Speech().Folder());
    }
    std::string LastQuery() const {
        const auto requests = server.requests();
        // The target (path and query) of the newest request, or empty when nothing has been asked
        // yet.
        return requests.empty() ? "" : requests.back().target;
    }
    void Key(Qt::Key key) { QTest::keyClick(&f.form(), key); }
    JourneysKind& Journeys() { return ShownKind<JourneysKind>(f.form()); }

    // Declared before the fixture, so it is destroyed after it: the program is torn down while the
    // server still answers.
    TestHttpServer server;
    FormFixture f;
};

TEST_F(JourneysWindow, ListsSpeaksAndMarksTheConnections) {
    TForm1& form = f.Start({"DOPRAVA"});
    // The starting search: destination 0 (Blansko), direction "do", both vehicles, at the fixed
    // date and time.
    EXPECT_EQ(LastQuery(),
              std::string(kPath) +
                  "?smer=do&vlak=on&bus=on&datum=2026-12-12&cas=14:05&stanice=Blansko");
    EXPECT_FALSE(server.requests().back().authorization.empty());

    ASSERT_EQ(Journeys().Doprava.Spoje.size(), 5u);
    EXPECT_EQ(form.canvasImage().size(), QSize(1000, 800));
    EXPECT_TRUE(RowCursor.IsActive());
    EXPECT_EQ(RowCursor.Count, 5);
    // Rows of two stops are 52 pixels high, the one of four 100.
    EXPECT_EQ(RowCursor.RowTops, (std::vector<std::int32_t>{94, 146, 198, 298, 350}));
    const QImage& canvas = form.canvasImage();
    // The marker on the first row (its inner square), none at the pitch's second row.
    EXPECT_EQ(PixelAt(canvas, 45, 99), 0x006600u);
    // The navigation bar: three boxes of 250 pixels, the first selected.
    EXPECT_EQ(PixelAt(canvas, 250, 770), 0x88FFFFu);
    EXPECT_EQ(PixelAt(canvas, 900, 770), 0xBBDDDDu);
    f.SaveScreenshot("journeys_list.png");

    // 14:12 leaves in 7 minutes: listed, not spoken; the fifth does not fit the three slots.
    const Items expected = Join({
        {"_nalezeno.snd"},
        Number(5, 3),
        {"_spojeni.snd", "pause:1"},
        {"_prvni_spoj.snd"},
        Time(14, 40),
        {"pause:0.5", "_vlak.snd", "pause:0.2", "_za.snd"},
        Number(35, 2),
        {"_minut.snd", "pause:1"},
        {"_nasleduje.snd"},
        Time(15, 20),
        {"pause:0.5", "_vlak.snd", "pause:0.2", "_za.snd", "1c.wav", "_hodinu.snd"},
        Number(15, 2),
        {"_minut.snd", "pause:1"},
        {"_nasleduje.snd"},
        Time(16, 10),
        {"pause:0.5", "_vlak.snd", "pause:0.2", "_za.snd"},
        Number(2, 2),
        {"_hodiny.snd"},
        Number(5, 2),
        {"_minut.snd", "pause:1"},
        {"pause:0.5", "konec.wav"},
    });
    // The first connection, 14:12, is only 7 minutes away and is not spoken. The next three fill
    // the three slots: 14:40 in 35 minutes, 15:20 in 1 hour 15 minutes and 16:10 in 2 hours 5
    // minutes. The fifth is left out.
    EXPECT_EQ(form.Speech().Items(), expected);

    // Down moves the marker to the second row's own top.
    Key(Qt::Key_Down);
    EXPECT_EQ(RowCursor.CurrentIndex(), 1);
    // 151 is the second top 146 plus the same 5 pixels.
    EXPECT_EQ(PixelAt(form.canvasImage(), 45, 151), 0x006600u);
    EXPECT_NE(PixelAt(form.canvasImage(), 45, 99), 0x006600u);
}

TEST_F(JourneysWindow, RowsThatDoNotFitAreLeftOut) {
    std::vector<std::string> departures;
    // Sixteen departures, 15:00 to 22:30 every half hour.
    for (int hour = 15; hour < 23; ++hour) {
        departures.push_back(std::to_string(hour) + ":00");
        departures.push_back(std::to_string(hour) + ":30");
    }
    server.pageWithLogin(kPath, kUser, kPassword, TrainsPage("12. 12.", departures));
    TForm1& form = f.Start({"DOPRAVA"});
    // Rows of 52 pixels from 80 while their top is not below 600: eleven of the sixteen.
    EXPECT_EQ(Journeys().Doprava.Spoje.size(), 11u);
    EXPECT_EQ(RowCursor.Count, 11);
    // The tops run 80, 132, ... up to 80 + 10 * 52 = 600, which is not below 600. The twelfth
    // would start at 652, so eleven rows are shown. The cursor top is 14 below the row top.
    EXPECT_EQ(RowCursor.RowTops.back(), 80 + 10 * 52 + 14);
    const Items snippets = form.Speech().Snippets();
    const Items count = Number(11, 3);
    // The spoken count follows the first snippet, "_nalezeno.snd".
    EXPECT_TRUE(std::equal(count.begin(), count.end(), snippets.begin() + 1));
    // End wraps to the last row shown, and its detail is the 20:00 train.
    Key(Qt::Key_End);
    EXPECT_EQ(RowCursor.CurrentIndex(), 10);
    // Index 10 of the half-hourly list from 15:00 is 20:00.
    EXPECT_EQ(Journeys().Doprava.Spoje[10].Zastavky.front().Odjezd, "20:00");
}

TEST_F(JourneysWindow, CompactScreenShowsFewerRows) {
    std::vector<std::string> departures;
    for (int hour = 15; hour < 23; ++hour) departures.push_back(std::to_string(hour) + ":00");
    server.pageWithLogin(kPath, kUser, kPassword, TrainsPage("12. 12.", departures));
    SetScreenSize(ScreenSize{1280, 1024});
    TForm1& form = f.Start({"DOPRAVA"});
    EXPECT_EQ(form.canvasImage().size(), QSize(1000, 540));
    // Rows of 52 pixels from 80 while their top is not below 340.
    EXPECT_EQ(Journeys().Doprava.Spoje.size(), 6u);
    f.SaveScreenshot("journeys_compact.png");
}

TEST_F(JourneysWindow, KeysSearchAgain) {
    TForm1& form = f.Start({"DOPRAVA"});

    // Key 1 picks the second destination, which is sent CP1250-encoded, kept for a restart and
    // announced again.
    Key(Qt::Key_1);
    EXPECT_EQ(LastQuery(), std::string(kPath) + "?smer=do&vlak=on&bus=on&datum=2026-12-12"
                                                "&cas=14:05&stanice=Nov%E9+M%ECsto+na+Morav%EC");
    EXPECT_EQ(Journeys().JourneyDestination, 1);
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"DOPRAVA", "1"}));
    EXPECT_EQ(form.Speech().Snippets().front(), "_nalezeno.snd");

    // Left turns the direction to "z" and searches again with the same destination.
    Key(Qt::Key_Left);
    EXPECT_FALSE(Journeys().JourneyDirection);
    EXPECT_EQ(LastQuery(), std::string(kPath) + "?smer=z&vlak=on&bus=on&datum=2026-12-12"
                                                "&cas=14:05&stanice=Nov%E9+M%ECsto+na+Morav%EC");

    // The next page ends with a train at 9:05 tomorrow: Right searches from there.
    server.pageWithLogin(kPath, kUser, kPassword, TrainsPage("13. 12.", {"21:00", "9:05"}));
    Key(Qt::Key_0);
    ASSERT_EQ(Journeys().Doprava.Spoje.size(), 2u);
    // Right searches again from the last connection's departure: its date 13. 12. becomes
    // 2026-12-13 and 9:05 becomes the padded "09:05:00". The direction "z" chosen earlier stays.
    Key(Qt::Key_Right);
    EXPECT_EQ(Journeys().JourneyDate, "2026-12-13");
    EXPECT_EQ(Journeys().JourneyTime, "09:05:00");
    EXPECT_EQ(LastQuery(), std::string(kPath) + "?smer=z&vlak=on&bus=on&datum=2026-12-13"
                                                "&cas=09:05&stanice=Blansko");
    f.SaveScreenshot("journeys_back.png");
}

TEST_F(JourneysWindow, EnterOpensTheDetailWhichSpeaksAndPrints) {
    TForm1& form = f.Start({"DOPRAVA"});
    // Printing is offered only while a detail window is open.
    EXPECT_FALSE(form.MenuTisk()->isEnabled());
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // Row 2 is the four-stop connection leaving at 15:20.
    ASSERT_EQ(RowCursor.CurrentIndex(), 2);
    const TempDir out;
    const std::filesystem::path pdf = out / "spoj.pdf";
    SetJourneyPrintFile(pdf);

    bool seen = false;
    Items spoken;
    bool printEnabled = false;
    bool mainShownMeanwhile = false;
    WhenModalOpen([&](QWidget* window) {
        auto* detail = qobject_cast<TForm_Detail*>(window);
        ASSERT_NE(detail, nullptr);
        // The speech and canvas are read only after the detail's first activation has passed.
        EXPECT_TRUE(QTest::qWaitFor([detail] { return !detail->FirstActivation; }, 2000));
        seen = true;
        spoken = form.Speech().Items();
        printEnabled = form.MenuTisk()->isEnabled();
        EXPECT_EQ(detail->canvasImage().size(), form.frameGeometry().size());
        detail->canvasImage().save(
            QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/journeys_detail.png"), "PNG");
        // "Tisk..." from the menu while the detail is open, then Esc.
        form.MenuTisk()->trigger();
        QTest::keyClick(detail, Qt::Key_Escape);
        mainShownMeanwhile = form.isVisible();
    });
    Key(Qt::Key_Return);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(printEnabled);
    EXPECT_TRUE(mainShownMeanwhile);
    // Esc closed only the detail window.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.IsDetailShown());
    EXPECT_FALSE(form.MenuTisk()->isEnabled());

    // 15:20 from Brno by train, in 75 minutes, arriving 16:05: 45 minutes.
    const Items expected = Join({
        {"_vlak.snd", "_za.snd", "1c.wav", "_hodinu.snd"},
        Number(15, 2),
        {"_minut.snd"},
        {"pause:0.5", "_odjezd.snd"},
        Time(15, 20),
        {"pause:0.5", "_prijezd.snd"},
        Time(16, 5),
        {"pause:0.5", "_to_je.snd"},
        Number(45, 2),
        {"_minut.snd"},
        {"pause:0.5", "konec.wav"},
    });
    EXPECT_EQ(spoken, expected);
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

// Printing without a usable printer module, or to where nothing can be written: a Czech message
// box over the detail, which stays open; a good module afterwards prints.
TEST_F(JourneysWindow, PrintingThatCannotWorkSaysWhyInCzech) {
    TForm1& form = f.Start({"DOPRAVA"});
    const TempDir dir;
    // A file with the library's name that is not a library.
    const std::filesystem::path broken = dir.write("libhl_print.so", "no library");
    const struct {
        const char* name;
        std::filesystem::path module, pdf;
        const char* text; // the box's text begins with it
    } cases[] = {
        {"no module", dir / "chybi" / "libhl_print.so", dir / "a.pdf",
         "Tisk není k dispozici: chybí knihovna libhl_print.so."},
        {"not a library", broken, dir / "b.pdf",
         "Tisk není k dispozici: knihovnu libhl_print.so nelze načíst.\r"},
        {"no folder for the file", HL_PRINT_MODULE, dir / "chybi" / "c.pdf", "Tisk se nezdařil."},
    };
    bool detailOpenAfterwards = true;
    WhenModalOpen([&](QWidget* window) {
        auto* detail = qobject_cast<TForm_Detail*>(window);
        ASSERT_NE(detail, nullptr);
        // All cases run inside one detail window, which must still be open after each message box.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SetPrintModule(c.module);
            SetJourneyPrintFile(c.pdf);
            QString text;
            WhenModalOpen([&](QWidget* box) {
                auto* message = qobject_cast<TMessageForm*>(box);
                if (!message) {
                    ADD_FAILURE() << "not the message box";
                    return;
                }
                text = message->Label1->text();
                // Buttons[2] is the one this test presses to close the box.
                message->Buttons[2]->click(); // "OK"
            });
            form.MenuTisk()->trigger();
            // The expected text is converted the same way the box's text is before the prefix is
            // compared.
            EXPECT_TRUE(text.startsWith(DialogText(Utf8ToCp1250(c.text)))) << text.toStdString();
            EXPECT_FALSE(std::filesystem::exists(c.pdf));
            detailOpenAfterwards = detailOpenAfterwards && detail->isVisible();
        }
        // Restores a working module and a writable file, so the final print has to produce d.pdf.
        SetPrintModule(HL_PRINT_MODULE);
        SetJourneyPrintFile(dir / "d.pdf");
        form.MenuTisk()->trigger();
        QTest::keyClick(detail, Qt::Key_Escape);
    });
    Key(Qt::Key_Return);
    EXPECT_TRUE(detailOpenAfterwards);
    EXPECT_TRUE(std::filesystem::exists(dir / "d.pdf"));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(JourneysWindow, VehicleSettingReachesTheServer) {
    // ReadJourneys is called directly, with no started program, so the servers are set in this
    // process instead of written to Servery.ini.
    SetServers([&] {
        TServery s = DefaultServers();
        s.Web.Portal = server.base();
        s.Web.PortalUzivatel = kUser;
        s.Web.PortalHeslo = kPassword;
        return s;
    }());
    const TIni saved = Ini;
    Ini.Doprava.Destinace = {"Blansko"};
    const std::pair<int, const char*> cases[] = {
        {0, "?smer=do&vlak=on&bus=on&datum="},
        {1, "?smer=do&vlak=on&datum="},
        {2, "?smer=do&bus=on&datum="},
    };
    for (const auto& [vehicles, query] : cases) {
        Ini.Doprava.Vozidla = vehicles;
        TDoprava result;
        // Direction 1 gives smer=do, as the expected queries show. Each vehicle setting still
        // reads the fixture's five connections.
        EXPECT_EQ(ReadJourneys(result, "2026-12-12", "14:05:00", 1, 0), 5);
        EXPECT_EQ(LastQuery(), std::string(kPath) + query + "2026-12-12&cas=14:05&stanice=Blansko")
            << vehicles;
    }
    // Puts back the global settings changed by the loop.
    Ini = saved;
}

// The error a user sees: the window shrinks to the red panel and speaks the error.
void ExpectError(TForm1& form, bool withCode) {
    // The window shrinks below 1000 pixels wide to the error panel.
    EXPECT_LT(form.canvasImage().width(), 1000);
    const Items snippets = form.Speech().Snippets();
    ASSERT_GE(snippets.size(), 3u);
    EXPECT_EQ(Items(snippets.begin(), snippets.begin() + 3),
              (Items{"chyba.wav", "_pozor.snd", "_chyba.snd"}));
    // "_cislo.snd" introduces an error code and is spoken only when there is one.
    EXPECT_EQ(std::find(snippets.begin(), snippets.end(), "_cislo.snd") != snippets.end(),
              withCode);
    EXPECT_FALSE(RowCursor.IsActive());
}

TEST_F(JourneysWindow, EmptyDestinationListIsAnnounced) {
    f.Settings([](TIni& ini) { ini.Doprava.Destinace.clear(); });
    TForm1& form = f.Start({"DOPRAVA"});
    ExpectError(form, false);
    // With no destination, nothing is asked of the server.
    EXPECT_TRUE(server.requests().empty());
    // Enter has no list to open.
    Key(Qt::Key_Return);
    // No modal window opens, so Enter does nothing here.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(JourneysWindow, BrokenPageIsAnnouncedWithItsCode) {
    std::string page = FixturePage();
    // Nine characters, the whole id="pata". Without it the reader fails with -101, as in the
    // reader tests, and that number follows "_cislo.snd".
    page.replace(page.find(R"(id="pata")"), 9, R"(id="foot")");
    server.pageWithLogin(kPath, kUser, kPassword, page);
    TForm1& form = f.Start({"DOPRAVA"});
    ExpectError(form, true);
    const Items snippets = form.Speech().Snippets();
    const Items code = Said([](TWavy& w) { w.SayNumber(-101); }, form.Speech().Folder());
    const auto at = std::find(snippets.begin(), snippets.end(), "_cislo.snd");
    ASSERT_NE(at, snippets.end());
    EXPECT_TRUE(std::equal(code.begin(), code.end(), at + 1));
    f.SaveScreenshot("journeys_error.png");
}

TEST_F(JourneysWindow, NoConnectionIsAskedTwiceThenAnnounced) {
    server.pageWithLogin(kPath, kUser, kPassword, "<html><p>Nic</p></html>");
    QElapsedTimer clock;
    clock.start();
    TForm1& form = f.Start({"DOPRAVA"});
    // An empty result is asked for a second time, and the elapsed time shows at least one second
    // between the two requests.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(server.requests().size(), 2u);
    ExpectError(form, false);
}

TEST_F(JourneysWindow, StalledPortalEndsInAnError) {
    server.stall(kPath);
    QElapsedTimer clock;
    clock.start();
    TForm1& form = f.Start({"DOPRAVA"});
    // The stalled request ends, and the error appears, within ten seconds instead of hanging the
    // window.
    EXPECT_LT(clock.elapsed(), 10000);
    ExpectError(form, true);
}

} // namespace
