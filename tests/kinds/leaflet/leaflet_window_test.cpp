// The leaflet kind in the real main window against a loopback leaflet site at a fixed date: the
// watched goods first with the flame, the rows with their prices and discounts, the pictures,
// the spoken count, the chapter keys, the next-week question, the errors a user sees, and the
// detail window with the similar goods of a loopback comparison shop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"
#include "app/main/detail_window.h"
#include "app/main/launch_params.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "common/jpeg.h"
#include "common/servers.h"
#include "kinds/leaflet/browser/browser.h"
#include "kinds/leaflet/comparison.h"
#include "kinds/leaflet/leaflet_kind.h"
#include "platform/screen.h"
#include "program/kinds_table.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/detail_probe.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Items = std::vector<std::string>;

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kGreen = 0x006600;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kPanel = 0xEEEEEE;

// The fixture clock is Saturday 12 December 2026: ISO week 50, so this week's leaflet is
// 50-2026 and next week's 51-2026.
const std::string kThisWeek = "/aktualni-letaky/supermarket-50-2026";
const std::string kNextWeek = "/aktualni-letaky/supermarket-51-2026";

// The leaflet site and the comparison shop, with short time limits.
void WriteServers(const std::filesystem::path& folder, const std::string& leaflets,
                  const std::string& shop) {
    std::ofstream out(folder / "Servery.ini");
    out << "[Web]\r\nLetaky=" << leaflets << "\r\nPorovnani=" << shop
        << "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n";
}

// A base address nobody answers at.
std::string DeadBase() {
    return TestHttpServer().base();
}

// A chapter page of this week's leaflet (UTF-8, as the site sends it).
std::string LeafletPage(const std::vector<std::string>& chapters,
                        const std::vector<TFixtureProduct>& goods) {
    return LeafletChapterPage(chapters, "Platnost od 9. 12. do 15. 12.", goods);
}

// A JPEG of a green square on a white background (the margins the kind cuts off), with a white
// hole of `hole` × `hole` pixels in its middle.
std::string GreenSquareJpeg(int hole = 0) {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 20; y < 60; ++y)
        for (int x = 40; x < 80; ++x) image.setPixel(x, y, qRgb(0, 160, 0));
    for (int y = 40 - hole / 2; y < 40 + hole / 2; ++y)
        for (int x = 60 - hole / 2; x < 60 + hole / 2; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    TempDir dir;
    const std::filesystem::path file = dir / "square.jpg";
    if (SaveBitmapAsJpeg(image, file) != 0) return {};
    return ReadBytes(file);
}

bool IsGreenish(TColor c) {
    return Green(c) > 120 && Red(c) < 60 && Blue(c) < 60;
}
// The flame's orange and yellow.
bool IsFlame(TColor c) {
    return Red(c) > 200 && Blue(c) < 80 && Green(c) > 40 && Green(c) < 230;
}

QRect InkOf(const QImage& image, QRect area, TColor colour) {
    return Ink(image, area, [colour](TColor c) { return c == colour; });
}

// The width of the ink a text leaves in one colour on the panel, as the kind's canvas draws it.
int InkWidth(std::string_view text, int size, FontStyles style, TColor colour) {
    QImage scratch(1000, 100, QImage::Format_RGB32);
    Canvas c(scratch);
    c.Clear(kPanel);
    c.font.size = size;
    c.font.style = style;
    c.font.color = colour;
    DrawText(c, 10, 10, 0, text, haLeft, vaTop);
    return InkOf(scratch, scratch.rect(), colour).width();
}

bool Requested(const TestHttpServer& server, const std::string& target) {
    for (const TestHttpServer::Request& r : server.requests())
        if (r.target == target) return true;
    return false;
}

const std::vector<std::string> kChapters = {"Ovoce a zelenina", "Maso a uzeniny", "Pečivo"};

// Rohlík, then the watched milk at 40 % off, then a yoghurt without a price before the discount.
std::vector<TFixtureProduct> ThreeGoods() {
    return {
        {"Rohlík tukový", "Balení • 43 g", "2,90", "3,90", "/obr/rohlik.jpg"},
        {"Mléko polotučné", "Balení • 1 l", "17,90", "29,90", "/obr/mleko.jpg"},
        {"Jogurt bílý", "Kelímek 150 g", "12,90", "", "/obr/jogurt.jpg"},
    };
}

class LeafletWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WriteServers(f.programFolder(), site.base(), shop.base());
        f.Settings([](TIni& ini) {
            ini.Albert.Cas = 0; // stays until closed
            ini.Albert.Hlidat = {Utf8ToCp1250("MLÉKO")};
            ini.Albert.VynechaneKapitoly.clear();
        });
        site.page(kThisWeek, LeafletPage(kChapters, ThreeGoods()));
        site.page("/obr/rohlik.jpg", GreenSquareJpeg(), "image/jpeg");
        site.page("/obr/mleko.jpg", GreenSquareJpeg(), "image/jpeg");
    }
    void TearDown() override {
        SetServers(DefaultServers());
        SetBrowserModule({});
    }

    Items Number(int n) {
        return Said([&](TWavy& w) { w.SayNumber(n); }, f.form().Speech().Folder());
    }
    Items Found(int count) {
        return Join({{"_nalezeno.snd"}, Number(count), {"_zbozi.snd", "pause:0.5", "konec.wav"}});
    }
    void Key(Qt::Key key) { QTest::keyClick(&f.form(), key); }

    TestHttpServer site;
    TestHttpServer shop;
    FormFixture f;
};

TEST_F(LeafletWindow, WatchedGoodsFirstWithTheFlameAndTheCountSpoken) {
    TForm1& form = f.Start({"ALBERT"});
    const QImage& canvas = form.canvasImage();
    EXPECT_EQ(canvas.size(), QSize(1000, 800));
    EXPECT_TRUE(Requested(site, kThisWeek + "?chapter=0"));

    const TZbozi& goods = Albert().Zbozi;
    ASSERT_EQ(goods.size(), 3u);
    EXPECT_EQ(goods[0].Nazev, Utf8ToCp1250("Mléko polotučné"));
    EXPECT_EQ(goods[1].Nazev, Utf8ToCp1250("Rohlík tukový"));
    EXPECT_TRUE(RowCursor.IsActive());
    EXPECT_EQ(RowCursor.Count, 3);
    EXPECT_EQ(PixelAt(canvas, 32, 96), 0x006600u); // the marker on the first row

    // Row 0, watched: the flame at (60, 90) and the name in red from x = 90; rows 64 apart.
    EXPECT_FALSE(Ink(canvas, QRect(60, 90, 20, 20), IsFlame).isEmpty());
    const QRect redName = InkOf(canvas, QRect(60, 80, 500, 30), kRed);
    ASSERT_FALSE(redName.isEmpty());
    EXPECT_NEAR(redName.left(), 91, 2);
    // Row 1: black from x = 60, no flame; row 2 has neither.
    EXPECT_TRUE(Ink(canvas, QRect(60, 154, 20, 20), IsFlame).isEmpty());
    EXPECT_TRUE(InkOf(canvas, QRect(60, 144, 500, 30), kRed).isEmpty());
    EXPECT_NEAR(InkOf(canvas, QRect(50, 144, 500, 30), clBlack).left(), 61, 2);
    // The prices in blue right-aligned at 880; the discounts: 40 % red, 26 % black; "super cena"
    // for the yoghurt.
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(InkOf(canvas, QRect(730, 80 + 64 * row, 200, 30), kBlue).right(), 878, 3)
            << row;
    EXPECT_FALSE(InkOf(canvas, QRect(900, 104, 75, 16), kRed).isEmpty());
    EXPECT_TRUE(InkOf(canvas, QRect(900, 168, 75, 16), kRed).isEmpty());
    EXPECT_FALSE(InkOf(canvas, QRect(900, 168, 75, 16), clBlack).isEmpty());
    const QRect cena = InkOf(canvas, QRect(850, 232, 125, 16), clBlack);
    EXPECT_NEAR(cena.width(), InkWidth("cena", 12, fsBold, clBlack), 1);

    // The pictures: the green square scaled into its box with its right edge at 720; the row
    // without a picture keeps the bare panel.
    EXPECT_TRUE(IsGreenish(PixelAt(canvas, 700, 110)));
    EXPECT_TRUE(IsGreenish(PixelAt(canvas, 700, 174)));
    EXPECT_TRUE(Ink(canvas, QRect(620, 210, 101, 50), IsGreenish).isEmpty());

    // The heading: the chapter in green, the validity and the count in dark blue at the right.
    EXPECT_NEAR(InkOf(canvas, QRect(150, 20, 700, 35), kGreen).center().x(), 500, 4);
    const std::string validity = "Platnost: " + Albert().Platnost;
    EXPECT_NE(Albert().Platnost.find("15. 12."), std::string::npos);
    EXPECT_NEAR(InkOf(canvas, QRect(400, 18, 580, 20), kDarkBlue).width(),
                InkWidth(validity, 12, fsBold, kDarkBlue), 1);
    EXPECT_NEAR(InkOf(canvas, QRect(600, 38, 380, 20), kDarkBlue).width(),
                InkWidth("Počet zboží: 3"_cz, 12, fsBold, kDarkBlue), 1);
    // The navigation bar with the first chapter selected.
    EXPECT_EQ(PixelAt(canvas, 255, 754), 0x88FFFFu);
    EXPECT_EQ(PixelAt(canvas, 610, 754), 0xBBDDDDu);
    f.SaveScreenshot("leaflet.png");

    EXPECT_EQ(form.Speech().Items(), Found(3));
}

// Records the size a window has when it is first shown.
class FirstShowSize : public QObject {
public:
    QSize size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && size.isEmpty())
            size = static_cast<QWidget*>(watched)->size();
        return false;
    }
};

TEST_F(LeafletWindow, LongTextsStopAtTheirColumns) {
    // No pictures: the boxes stay bare panel, so nothing may show between the columns.
    site.page(
        kThisWeek,
        LeafletPage({"Ovoce, zelenina, bylinky a čerstvé saláty z farem celé republiky", "Pečivo"},
                    {{"Mléko polotučné trvanlivé z českých farem, balení po dvanácti kusech",
                      "Balení • 1 l", "2499,90", "3999,90", "/obr/zadny.jpg"},
                     {"Rajčata cherry na větvičce z českých skleníků, prémiová kvalita",
                      "Balení 250 g • Původ: Česká republika • Odrůda cherry • Skladujte v "
                      "chladu a suchu, chraňte před přímým slunečním zářením",
                      "39,90", "59,90", "/obr/zadny.jpg"}}));
    TForm1& form = f.Start({"ALBERT"});
    f.SaveScreenshot("albert_dlouhe_texty.png");
    const QImage& canvas = form.canvasImage();
    const auto notPanel = [](TColor c) { return c != kPanel; };
    const auto greenish = [](TColor c) {
        return Green(c) > Red(c) + 40 && Green(c) > Blue(c) + 40;
    };
    // The chapter's name stays centred between the logo and the status lines.
    const int statusLeft =
        970 - Extent("Platnost: Platnost  9. 12. – 15. 12."_cz, 12, fsBold).width();
    const int half = std::min(500 - 110, statusLeft - 10 - 500);
    const ColumnText texts[] = {
        {"chapter", QRect(100, 25, 880, 30), 500 - half, 500 + half, greenish, true},
        // The watched row: its name after the flame up to the picture, the price from the picture
        // to x = 880 (even a price that long is cut rather than covered), the small column.
        {"name 0", QRect(85, 80, 725 - 85, 36), 90, 610, notPanel, true},
        {"price 0", QRect(611, 80, 884 - 611, 36), 725, 880, notPanel, true},
        {"price before 0", QRect(881, 84, 99, 17), 884, 970, notPanel, false},
        {"name 1", QRect(50, 144, 725 - 50, 36), 60, 610, notPanel, true},
        // The description under the name and the picture.
        {"description 1", QRect(50, 182, 884 - 50, 17), 60, 721, notPanel, true},
    };
    for (const ColumnText& text : texts) EXPECT_TRUE(InColumn(canvas, text));
}

TEST_F(LeafletWindow, AppearsFirstInItsOwnSize) {
    // As the program starts it: the window shows at the kind's first sizing, not before, even
    // though the leaflet's preparation brings it to the front.
    TIni ini;
    ini.Albert.Cas = 0;
    UlozIni(ini, f.programFolder());
    TempDir temporary;
    TForm1Setup setup;
    setup.launch = ParseLaunchParameters({"ALBERT"}, ProgramKinds());
    setup.programFolder = f.programFolder();
    setup.programPath = f.programFolder() / "hlasovnik";
    setup.tempFolder = temporary.path();
    setup.kinds = ProgramKinds();
    TForm1 form(std::move(setup));
    FirstShowSize first;
    form.installEventFilter(&first);
    bool drawn = false;
    QObject::connect(&form, &TForm1::FirstDrawn, [&drawn] { drawn = true; });
    form.Start();
    ASSERT_TRUE(FormFixture::WaitFor([&drawn] { return drawn; }, 5000));
    EXPECT_EQ(first.size, QSize(1000, 800));
    form.close();
}

TEST_F(LeafletWindow, StoreIsChosenInTheBrowserWhenTheLeafletShowsNoGoods) {
#ifndef HL_BROWSER_MODULE
    GTEST_SKIP() << "built without the hidden browser";
#else
    SetBrowserModule(HL_BROWSER_MODULE);
    Albert().ProdejnaVybrana = false;
    // Until a store is chosen the leaflet has no goods. The store search makes its links by
    // script; the chosen store's page sets the cookie that the next downloads must send.
    site.page(kThisWeek, LeafletChapterPage(kChapters, "Platnost od 9. 12. do 15. 12.", {}));
    site.page("/aktualni-letaky",
              "<html><body><div id=\"obchody\"></div><script>"
              "['Brno Vaňkovka', 'Brno Veveří'].forEach(function (name, i) {"
              "  var a = document.createElement('a');"
              "  a.href = '/prodejna?id=' + i;"
              "  a.textContent = name;"
              "  document.getElementById('obchody').appendChild(a);"
              "});</script></body></html>",
              "text/html; charset=utf-8");
    site.pageSettingCookie("/prodejna", "prodejna=veveri; Path=/", "<p>Prodejna vybrána</p>");
    // Once the store's page was asked for, the site answers with that store's leaflet.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this, &watch] {
        if (!Requested(site, "/prodejna?id=1")) return;
        site.page(kThisWeek, LeafletPage(kChapters, ThreeGoods()));
        watch.stop();
    });
    watch.start(5);
    TForm1& form = f.Start({"ALBERT"});
    ASSERT_TRUE(FormFixture::WaitFor([&form] { return !form.Speech().Items().empty(); }, 20000));

    EXPECT_TRUE(Albert().ProdejnaVybrana);
    EXPECT_EQ(RowCursor.Count, 3);
    EXPECT_EQ(form.Speech().Items(), Found(3));
    // The chapter was read twice, the second time with the chosen store's cookie.
    std::vector<std::string> cookies;
    for (const TestHttpServer::Request& r : site.requests())
        if (r.target == kThisWeek + "?chapter=0") cookies.push_back(r.cookie);
    ASSERT_GE(cookies.size(), 2u);
    EXPECT_EQ(cookies.back(), "prodejna=veveri");
    EXPECT_EQ(cookies.front(), "");
#endif
}

TEST_F(LeafletWindow, CompactScreenHasSmallerRows) {
    SetScreenSize(ScreenSize{1280, 1024});
    TForm1& form = f.Start({"ALBERT"});
    EXPECT_EQ(form.canvasImage().size(), QSize(1000, 560));
    EXPECT_EQ(RowCursor.RowHeight, 38);
    EXPECT_EQ(RowCursor.FirstRowTop, 89);
    // The second row's picture 38 pixels below the first.
    EXPECT_TRUE(IsGreenish(PixelAt(form.canvasImage(), 700, 80 + 38 + 20)));
    f.SaveScreenshot("leaflet_compact.png");
}

TEST_F(LeafletWindow, DigitKeysShowTheirChapters) {
    // "Maso" is skipped: key 1 shows the third chapter, and key 5 has none.
    f.Settings([](TIni& ini) {
        ini.Albert.VynechaneKapitoly = {"maso"};
        ini.Albert.Cas = 1;
    });
    TForm1& form = f.Start({"ALBERT"});
    EXPECT_EQ(Albert().Klavesy[0], 0);
    EXPECT_EQ(Albert().Klavesy[1], 2);
    EXPECT_EQ(Albert().Klavesy[2], -1);

    std::vector<TFixtureProduct> twelve;
    for (int i = 0; i < 12; ++i) twelve.emplace_back("Chléb " + std::to_string(i));
    // Pages slower than the display time: the window waits for them, the page-load bar at the
    // top right meanwhile.
    site.slowPage(kThisWeek, LeafletPage(kChapters, twelve), std::chrono::milliseconds(700));
    TColor duringLoad = clInvalid;
    const std::size_t requestsBefore = site.requests().size();
    QTimer::singleShot(300, [&form, &duringLoad] {
        duringLoad = PixelAt(form.canvasImage(), 1000 - 30 - 200 + 100, 30 + 10);
        // A second showing asked for meanwhile (the key of chapter 1) is ignored.
        QTest::keyClick(&form, Qt::Key_0);
    });
    Key(Qt::Key_1);
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.CloseTimerEnabled());
    EXPECT_TRUE(duringLoad == 0xD8E9ECu || duringLoad == 0x539EACu) << std::hex << duringLoad;
    EXPECT_EQ(PixelAt(form.canvasImage(), 1000 - 30 - 200 + 100, 30 + 10), kPanel);
    // Since the key: the contents (the first chapter's page), then the chapter of key 1; the key
    // of chapter 0 pressed during the load fetched nothing.
    std::vector<std::string> fetched;
    for (std::size_t i = requestsBefore; i < site.requests().size(); ++i)
        if (site.requests()[i].target.starts_with(kThisWeek + "?chapter="))
            fetched.push_back(site.requests()[i].target);
    EXPECT_EQ(fetched,
              (std::vector<std::string>{kThisWeek + "?chapter=0", kThisWeek + "?chapter=2"}));
    EXPECT_EQ(ShownKind<LeafletKind>(form).Chapter, 2);
    // Twelve goods: ten rows, the count line and the phrase say twelve.
    EXPECT_EQ(RowCursor.Count, 10);
    EXPECT_EQ(form.Speech().Items(), Found(12));
    EXPECT_NEAR(InkOf(form.canvasImage(), QRect(600, 38, 380, 20), kDarkBlue).width(),
                InkWidth("Počet zboží: 12"_cz, 12, fsBold, kDarkBlue), 1);
    // The second box of the bar is the selected one now; a restart keeps the chapter.
    const int box = 1000 / 3;
    EXPECT_EQ(PixelAt(form.canvasImage(), 1000 - 20 - 15, 754), 0x88FFFFu);
    EXPECT_EQ(PixelAt(form.canvasImage(), 20 + box - 15, 754), 0xBBDDDDu);
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"ALBERT", "2"}));

    // A key without a chapter only says its digit.
    const std::size_t before = site.requests().size();
    Key(Qt::Key_5);
    EXPECT_EQ(site.requests().size(), before);
    EXPECT_EQ(ShownKind<LeafletKind>(form).Chapter, 2);
    EXPECT_EQ(form.Speech().Items(), Join({Number(5), {"pause:0.5", "konec.wav"}}));
    EXPECT_TRUE(form.CloseTimerEnabled());
}

TEST_F(LeafletWindow, LaunchArgumentChoosesTheChapter) {
    f.Start({"ALBERT", "1"});
    EXPECT_TRUE(Requested(site, kThisWeek + "?chapter=1"));
    EXPECT_EQ(f.form().RestartParameters(), (std::vector<std::string>{"ALBERT", "1"}));
}

TEST_F(LeafletWindow, NextWeekIsOfferedWhenItsLeafletIsOut) {
    struct Case {
        const char* name;
        int button; // index of the button pressed (0 Ano, 1 Ne); -1: let the box time out
        std::string week;
    };
    const Case cases[] = {
        {"yes", 0, kNextWeek},
        {"no", 1, kThisWeek},
        {"timeout", -1, kThisWeek},
    };
    const QString question = DialogText(Utf8ToCp1250(
        "Je k dispozici leták pro následující týden!\r\rChcece zobrazit zboží příštího týdne ?"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer leaflets;
        leaflets.page(kThisWeek, LeafletPage(kChapters, ThreeGoods()));
        leaflets.page(kNextWeek, LeafletPage(kChapters, {TFixtureProduct("Sýr")}));
        FormFixture window;
        WriteServers(window.programFolder(), leaflets.base(), DeadBase());
        window.Settings([](TIni& ini) { ini.Albert.Cas = 0; });
        QString text;
        QElapsedTimer clock;
        WhenModalOpen([&](QWidget* box) {
            auto* form = qobject_cast<TMessageForm*>(box);
            if (!form) {
                ADD_FAILURE() << "not the message box";
                box->close();
                return;
            }
            text = form->Label1->text();
            clock.start();
            if (c.button >= 0) form->Buttons[static_cast<std::size_t>(c.button)]->click();
        });
        TForm1& form = window.Start({"ALBERT"});
        // The timeout answers after five seconds.
        ASSERT_TRUE(FormFixture::WaitFor(
            [&leaflets] {
                return Requested(leaflets, kThisWeek + "?chapter=0") ||
                       Requested(leaflets, kNextWeek + "?chapter=0");
            },
            9000));
        ASSERT_TRUE(FormFixture::WaitFor([&form] { return form.CloseTimerEnabled(); }, 5000));
        EXPECT_EQ(text, question);
        EXPECT_TRUE(Requested(leaflets, c.week + "?chapter=0"));
        EXPECT_EQ(Albert().PristiTyden, c.button == 0);
        if (c.button < 0) {
            EXPECT_GE(clock.elapsed(), 4500);
        }
    }
    // Without next week's leaflet nothing is asked: the window shows at once.
    QElapsedTimer clock;
    clock.start();
    f.Start({"ALBERT"});
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Requested(site, kNextWeek));
    EXPECT_TRUE(Requested(site, kThisWeek + "?chapter=0"));
    EXPECT_FALSE(Albert().PristiTyden);
}

TEST_F(LeafletWindow, ErrorsStayOverTheHeadingAndAreSpoken) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve; // nullptr: the site is down
        int code;
        std::string status; // the status line left in view, "" when none is drawn
    };
    const Case cases[] = {
        {"site down", nullptr, -1, "Chyba: -1"},
        {"no chapters", [](TestHttpServer& s) { s.page(kThisWeek, LeafletPage({}, ThreeGoods())); },
         0, ""},
        {"no heading",
         [](TestHttpServer& s) {
             std::string page = LeafletPage(kChapters, ThreeGoods());
             page.erase(page.find("<h2>"), 4);
             s.page(kThisWeek, page);
         },
         -2, "Chyba: -2"},
        {"a product without its price",
         [](TestHttpServer& s) {
             // The second block (the milk) loses the words before its price.
             std::string page = LeafletPage(kChapters, ThreeGoods());
             const std::string price = "současná cena: <strong>17,90";
             page.replace(page.find(price), price.size(), "<strong>17,90");
             s.page(kThisWeek, page);
         },
         107, "Chyba: 107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestHttpServer> leaflets;
        std::string base = DeadBase();
        if (c.serve) {
            leaflets = std::make_unique<TestHttpServer>();
            c.serve(*leaflets);
            base = leaflets->base();
        }
        FormFixture window;
        WriteServers(window.programFolder(), base, DeadBase());
        window.Settings([](TIni& ini) {
            ini.Albert.Cas = 0;
            ini.Obecne.CasChyby = 1;
        });
        QElapsedTimer clock;
        clock.start();
        TForm1& form = window.Start({"ALBERT"});
        EXPECT_LT(clock.elapsed(), 8000);
        const QImage& canvas = form.canvasImage();
        // The window keeps its size, the logo and the line under the heading; the error in red
        // in the middle.
        EXPECT_EQ(canvas.size(), QSize(1000, 800));
        EXPECT_EQ(PixelAt(canvas, 500, 65), kDarkBlue);
        EXPECT_FALSE(InkOf(canvas, QRect(30, 20, 70, 40), 0x943F1Cu).isEmpty());
        EXPECT_FALSE(InkOf(canvas, QRect(200, 385, 600, 30), kRed).isEmpty());
        if (!c.status.empty()) {
            EXPECT_NEAR(InkOf(canvas, QRect(400, 18, 580, 20), kDarkBlue).width(),
                        InkWidth(c.status, 12, fsBold, kDarkBlue), 1);
        }
        Items expected{"chyba.wav", "_pozor.snd", "_chyba.snd"};
        if (c.code != 0) {
            expected.push_back("_cislo.snd");
            for (const std::string& item :
                 Said([&c](TWavy& w) { w.SayNumber(c.code); }, form.Speech().Folder()))
                expected.push_back(item);
        }
        expected.insert(expected.end(), {"pause:0.5", "konec.wav"});
        EXPECT_EQ(form.Speech().Items(), expected);
        // The block that could not be read keeps the last row, without a made-up price.
        if (c.code == 107) {
            EXPECT_EQ(RowCursor.Count, 3);
            EXPECT_FALSE(InkOf(canvas, QRect(730, 144, 200, 30), kBlue).isEmpty());
            EXPECT_TRUE(InkOf(canvas, QRect(730, 208, 200, 30), kBlue).isEmpty());
        }
        window.SaveScreenshot("leaflet_error.png");
        // The window closes after the error time.
        EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
    }
}

TEST_F(LeafletWindow, GarbageAndHugePagesEndInTheGoodsOrACzechError) {
    std::string garbage;
    for (int i = 0; i < 65536; ++i) garbage += static_cast<char>((i * 7919) % 251);
    // Twenty megabytes after the goods, in the last block.
    std::string huge = LeafletPage(kChapters, ThreeGoods());
    huge.insert(huge.rfind("</div>"), std::string(20 << 20, 'x'));
    const std::pair<std::string, int> cases[] = {{garbage, 0}, {huge, 3}}; // page, goods read
    for (const auto& [page, goods] : cases) {
        SCOPED_TRACE(page.size());
        site.page(kThisWeek, page);
        FormFixture window;
        WriteServers(window.programFolder(), site.base(), DeadBase());
        window.Settings([](TIni& ini) { ini.Albert.Cas = 0; });
        TForm1& form = window.Start({"ALBERT"});
        const Items spoken =
            goods == 0 ? Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "pause:0.5", "konec.wav"}
                       : Join({{"_nalezeno.snd"},
                               Said([](TWavy& w) { w.SayNumber(3); }, form.Speech().Folder()),
                               {"_zbozi.snd", "pause:0.5", "konec.wav"}});
        EXPECT_EQ(form.Speech().Items(), spoken);
        EXPECT_EQ(form.canvasImage().size(), QSize(1000, 800));
    }
}

TEST_F(LeafletWindow, PicturesThatCannotBeHadLeaveAnEmptyBoxAndNoFiles) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve;
        bool drawn;
    };
    const Case cases[] = {
        {"a picture",
         [](TestHttpServer& s) { s.page("/obr/x.jpg", GreenSquareJpeg(), "image/jpeg"); }, true},
        {"not a picture",
         [](TestHttpServer& s) { s.page("/obr/x.jpg", "<html>Nenalezeno</html>", "image/jpeg"); },
         false},
        {"a picture cut short",
         [](TestHttpServer& s) {
             s.page("/obr/x.jpg", GreenSquareJpeg().substr(0, 300), "image/jpeg");
         },
         false},
        {"missing", [](TestHttpServer&) {}, false},
    };
    TempDir temporary;
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", temporary.path().c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer leaflets;
        leaflets.page(kThisWeek, LeafletPage(kChapters, {{"Sýr", "", "30,00", "", "/obr/x.jpg"}}));
        c.serve(leaflets);
        FormFixture window;
        WriteServers(window.programFolder(), leaflets.base(), DeadBase());
        window.Settings([](TIni& ini) { ini.Albert.Cas = 0; });
        TForm1& form = window.Start({"ALBERT"});
        EXPECT_TRUE(Requested(leaflets, "/obr/x.jpg"));
        const QRect box(620, 80, 101, 65);
        EXPECT_EQ(!Ink(form.canvasImage(), box, IsGreenish).isEmpty(), c.drawn);
        if (!c.drawn) {
            EXPECT_TRUE(
                Ink(form.canvasImage(), box, [](TColor p) { return p != kPanel; }).isEmpty());
        }
        EXPECT_EQ(form.Speech().Items().front(), "_nalezeno.snd");
        for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
            EXPECT_NE(entry.path().filename().string().rfind("albert", 0), 0u) << entry.path();
    }
    if (saved)
        setenv("TMPDIR", saved->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(LeafletWindow, StalledPicturesAreFetchedTogetherAndTheGoodsSpokenFirst) {
    // Ten pictures that never come: one after another they would hold the window for ten download
    // times (20 s); together for one. The count is spoken all the same.
    std::vector<TFixtureProduct> goods;
    for (int i = 0; i < 10; ++i) {
        const std::string picture = "/obr/s" + std::to_string(i) + ".jpg";
        goods.push_back({"Zboží " + std::to_string(i), "Balení 1 kg", "10,00", "", picture});
        site.stall(picture);
    }
    site.page(kThisWeek, LeafletPage(kChapters, goods));
    QElapsedTimer clock;
    clock.start();
    TForm1& form = f.Start({"ALBERT"});
    EXPECT_LT(clock.elapsed(), 12000);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Requested(site, "/obr/s" + std::to_string(i) + ".jpg"));
    EXPECT_EQ(form.Speech().Items(), Found(10));
}

TEST_F(LeafletWindow, WhiteInsideAPictureBecomesThePanelsGrey) {
    // The milk's picture: a green square with a white hole, 40 pixels scaled to the row's 65.
    site.page("/obr/mleko.jpg", GreenSquareJpeg(20), "image/jpeg");
    const QImage& canvas = f.Start({"ALBERT"}).canvasImage();
    f.SaveScreenshot("leaflet_white_inside.png");
    const QRect box(620, 80, 101, 65);
    // The square at the box's right edge; the white of its hole would let the desktop through,
    // so it is the panel's grey.
    const QRect square = Ink(canvas, box, IsGreenish);
    EXPECT_NEAR(square.right(), 720, 3);
    ASSERT_GT(square.width(), 30);
    const QPoint middle = square.center();
    EXPECT_TRUE(IsGreenish(PixelAt(canvas, square.left() + 3, middle.y())));
    const QRect hole(middle - QPoint(5, 5), QSize(11, 11));
    EXPECT_TRUE(Ink(canvas, hole, [](TColor p) { return p != kPanel; }).isEmpty());
    // Nothing in the box is lighter than the panel.
    EXPECT_TRUE(Ink(canvas, box, [](TColor p) { return p > kPanel; }).isEmpty());
}

// A stand-in viewer that writes its parameters beside itself.
void WriteViewer(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / kLeafletViewerProgram;
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$0.ran\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

TEST_F(LeafletWindow, LeftAndRightStartTheSiblingViewer) {
    f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 3; });
    WriteViewer(f.programFolder());
    TForm1& form = f.Start({"ALBERT"});
    EXPECT_EQ(form.CloseInterval(), 0);
    const std::filesystem::path ran =
        f.programFolder() / (std::string(kLeafletViewerProgram) + ".ran");
    const std::pair<Qt::Key, const char*> views[] = {{Qt::Key_Left, "vypis"},
                                                     {Qt::Key_Right, "vyber"}};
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

// A comparison shop's search page linking to two products, and their pages (UTF-8).
void ServeShop(TestHttpServer& shop) {
    shop.page("/groceries/cs-CZ/search/",
              ComparisonSearchPage({"/groceries/cs-CZ/products/1", "/groceries/cs-CZ/products/2"}));
    for (const char* id : {"1", "2"})
        shop.page(std::string("/groceries/cs-CZ/products/") + id,
                  ComparisonProductPage(std::string("Mléko Tesco ") + id + " l",
                                        std::string("1") + id + ",90 Kč", "/img/1.jpg"));
}

struct DetailSeen {
    bool opened = false;
    QImage canvas;
    Items spoken;
    qint64 milliseconds = 0;
};

// Opens the detail of the current row and takes what it showed once the comparison is drawn.
DetailSeen OpenDetail(TForm1& form, const std::string& screenshot) {
    DetailSeen seen;
    const DetailProbe probe = ProbeDetail(
        form,
        [](TForm_Detail& detail) {
            return !InkOf(detail.canvasImage(), QRect(60, 240, 400, 16), clBlack).isEmpty();
        },
        [&](TForm_Detail& detail) {
            seen.canvas = detail.canvasImage();
            seen.spoken = form.Speech().Items();
            detail.canvasImage().save(
                QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/" + screenshot), "PNG");
        });
    seen.opened = probe.opened;
    seen.milliseconds = probe.milliseconds;
    return seen;
}

TEST_F(LeafletWindow, DetailShowsTheProductAndSimilarGoods) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> serve; // nullptr: nobody answers at the address
        bool shopUp;
        std::string firstLine; // the first line under "Porovnání TESCO:" (UTF-8)
    };
    const Case cases[] = {
        {"the shop answers", ServeShop, true, "Mléko Tesco 1 l"},
        {"the shop is down", nullptr, false, "obchod TESCO není dostupný..."},
        {"the shop never answers", [](TestHttpServer& s) { s.stall("/groceries/cs-CZ/search/"); },
         false, "obchod TESCO není dostupný..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer comparison;
        if (c.serve) c.serve(comparison);
        FormFixture window;
        WriteServers(window.programFolder(), site.base(), c.serve ? comparison.base() : DeadBase());
        window.Settings([](TIni& ini) {
            ini.Albert.Cas = 0;
            ini.Albert.Hlidat = {Utf8ToCp1250("MLÉKO")};
        });
        TForm1& form = window.Start({"ALBERT"});
        const Items spokenBefore = form.Speech().Items();
        const DetailSeen seen =
            OpenDetail(form, c.shopUp ? "leaflet_detail.png" : "leaflet_detail_shop_down.png");
        ASSERT_TRUE(seen.opened);
        EXPECT_LT(seen.milliseconds, 8000);
        EXPECT_FALSE(form.IsDetailShown());
        const QImage& canvas = seen.canvas;
        const int w = canvas.width();
        // The milk: its name in black, its price in blue at the right, 40 % in red, the unit
        // price in red.
        EXPECT_NEAR(InkOf(canvas, QRect(50, 80, 500, 35), clBlack).left(), 61, 2);
        EXPECT_NEAR(InkOf(canvas, QRect(w - 300, 80, 260, 35), kBlue).right(), w - 62, 3);
        EXPECT_FALSE(InkOf(canvas, QRect(w - 200, 140, 150, 18), kRed).isEmpty());
        EXPECT_NEAR(InkOf(canvas, QRect(w - 400, 180, 360, 35), kRed).width(),
                    InkWidth("17,90 Kč / l"_cz, 24, fsBold, kRed), 1);
        // The picture: the green square at the right from y = 220.
        EXPECT_FALSE(Ink(canvas, QRect(w - 160, 220, 100, 60), IsGreenish).isEmpty());
        // The comparison: the first line, and a second entry only from an answering shop.
        EXPECT_NEAR(
            InkOf(canvas, QRect(60, 240, 600, 18), clBlack).width(),
            InkWidth(Utf8ToCp1250(c.firstLine), 10, c.shopUp ? fsBold : fsBold | fsItalic, clBlack),
            1);
        EXPECT_EQ(!InkOf(canvas, QRect(60, 260, 600, 18), clBlack).isEmpty(), c.shopUp);
        if (c.shopUp) {
            EXPECT_EQ(Tesco().Polozky.size(), 2u);
            EXPECT_TRUE(Requested(comparison, "/groceries/cs-CZ/products/2"));
        }
        // The detail speaks nothing: the last phrase is still the window's count of goods.
        EXPECT_EQ(seen.spoken, spokenBefore);
        EXPECT_EQ(spokenBefore.front(), "_nalezeno.snd");
    }
}

} // namespace
