// The chapter list and a chapter's goods read from a loopback leaflet site.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "kinds/leaflet/leaflet.h"
#include "settings/ini.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"

#include <random>

namespace {

// The same conversion of UTF-8 literals into the CP1250 text used by the leaflet code.
std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// The names of the goods, as UTF-8, one line each ("-" for an empty product).
std::string Names(const TZbozi& goods) {
    std::string names;
    for (const TTZbozi& product : goods)
        names += (product == TTZbozi{} ? std::string("-") : Cp1250ToUtf8(product.Nazev)) + "\n";
    return names;
}

// Serves the chapter pages of the week-9 leaflet of 2014 on the test server and counts how often
// they are downloaded.
class LeafletPages : public ShopSiteTest {
protected:
    void SetUp() override {
        ShopSiteTest::SetUp();
        // Monday of week 10 of 2014: the leaflet of week 9.
        SetClock(EncodeDate(2014, 3, 3) + EncodeTime(10, 30, 0));
    }
    // The chapter pages (every chapter has the one address; the query does not count).
    // A large page goes out as it is: the test server would spend long compressing text.
    void Serve(const std::string& page) {
        server.page(path, page, page.size() > 1'000'000 ? "application/octet-stream" : "text/html");
    }
    // Downloads of the leaflet's pages so far.
    int LeafletRequests() const {
        int n = 0;
        // Every request under the leaflet path counts, whatever its chapter query; the bool adds 0
        // or 1.
        for (const auto& request : server.requests()) n += request.target.starts_with(path);
        return n;
    }

    // Week 9 of 2014 matches the clock set in SetUp.
    const std::string path = LeafletPath("supermarket", 9, 2014);
};

TEST_F(LeafletPages, ChaptersGetTheDigitKeysUnlessSkipped) {
    // Skip entries match a chapter whatever the letter case and anywhere in its name: "pečivo"
    // skips "Čerstvé PEČIVO".
    Ini.Albert.VynechaneKapitoly = {Cz("pečivo"), "Drogerie"};
    const std::vector<std::string> chapters = {
        "Ovoce a zelenina", "Čerstvé PEČIVO", "Maso",     "Mléčné výrobky", "Nápoje",
        "Sladkosti",        "Drogerie",       "Mražené",  "Konzervy",       "Káva a čaj",
        "Zdraví",           "Pro děti",       "Domácnost"};
    Serve(LeafletChapterPage(chapters, "Platnost od 5. 3. do 11. 3.", {{"Rohlík"}}));
    TAlbert_Obj albert;
    EXPECT_EQ(albert.LoadChapters(), 13); // the skipped ones count
    ASSERT_EQ(albert.Kapitoly.size(), 13u);
    EXPECT_EQ(albert.Kapitoly[1], Cz("Čerstvé PEČIVO")); // tags removed
    EXPECT_EQ(albert.ChapterName(12), Cz("Domácnost"));
    // An index past the end or below zero gives an empty name.
    EXPECT_EQ(albert.ChapterName(13), "");
    EXPECT_EQ(albert.ChapterName(-1), "");
    // Chapters 1 and 6 are skipped; ten keys, the last chapter gets none.
    const std::array<std::int32_t, 10> keys{0, 2, 3, 4, 5, 7, 8, 9, 10, 11};
    // Keys go to the shown chapters in order. Chapter 12 would be the eleventh shown chapter, past
    // the ten keys.
    EXPECT_EQ(albert.Klavesy, keys);
    // A skipped chapter is still read when asked for by its index.
    std::string name;
    std::int32_t count = 0;
    // Returns 0 together with the chapter's name and its one product.
    EXPECT_EQ(albert.LoadChapterGoods(1, name, count), 0);
    EXPECT_EQ(name, Cz("Čerstvé PEČIVO"));
    EXPECT_EQ(count, 1);
}

TEST_F(LeafletPages, ChapterListThatCannotBeRead) {
    TAlbert_Obj albert;
    albert.Kapitoly = {"earlier"};
    albert.Klavesy.fill(-1);
    // With nothing served the return is -1. The keys fall back to 0 through 9, and the earlier
    // chapter list is kept.
    EXPECT_EQ(albert.LoadChapters(), -1);
    EXPECT_EQ(albert.Klavesy, (std::array<std::int32_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(albert.Kapitoly, TPoleString{"earlier"});

    Serve("<html><body>Žádný obsah</body></html>");
    // A page that downloads but lists no chapters returns 0, empties the list and leaves every key
    // at -1.
    EXPECT_EQ(albert.LoadChapters(), 0);
    EXPECT_TRUE(albert.Kapitoly.empty());
    EXPECT_EQ(albert.Klavesy,
              (std::array<std::int32_t, 10>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(LeafletPages, WatchAndSkipListsIgnoreLetterCase) {
    // The empty watch entry must not make every name watched, as "Máslo" shows below.
    Ini.Albert.Hlidat = {Cz("jogurt"), "", Cz("ŠUNKA")};
    Ini.Albert.VynechaneKapitoly = {Cz("drogerie")};
    const TAlbert_Obj albert;
    // Watch entries match whatever the letter case and anywhere in the name.
    EXPECT_TRUE(albert.IsWatched(Cz("Bílý JOGURT")));
    EXPECT_TRUE(albert.IsWatched(Cz("Šunka výběrová")));
    EXPECT_FALSE(albert.IsWatched(Cz("Máslo")));
    EXPECT_FALSE(albert.IsChapterShown(Cz("DROGERIE a kosmetika")));
    EXPECT_TRUE(albert.IsChapterShown(Cz("Ovoce")));
}

TEST_F(LeafletPages, ChapterGoodsWatchedFirstAndFailedBlocksLast) {
    Ini.Albert.Hlidat = {Cz("sýr")};
    std::vector<TFixtureProduct> goods;
    for (int i = 0; i < 12; ++i) goods.push_back({"Zboží " + std::to_string(i)});
    goods[3] = {"Eidam SÝR", "Balení 100 g", "19,90", "29,90"};
    goods[5] = {"Bez obrázku", "Balení 1 kg", "10", "", ""};
    goods[9] = {"Sýr Niva", "Balení 1 kg", "99"};
    Serve(LeafletChapterPage({"Mléčné výrobky", "Maso"}, "Platnost od 5. 3. do 11. 3.", goods));

    TAlbert_Obj albert;
    albert.LoadChapters();
    std::string name = "old";
    std::int32_t count = -1;
    // A failed block's code is its index × 100 plus the step from ParseGoodsBlock, so block 5 at
    // step 1 gives 501. The count still holds all 12 blocks.
    EXPECT_EQ(albert.LoadChapterGoods(1, name, count), 501); // block 5 has no picture
    EXPECT_EQ(name, "Maso");
    EXPECT_EQ(count, 12);
    // The validity comes from the heading with "od" dropped, which leaves two blanks, and "do"
    // turned into a dash.
    EXPECT_EQ(Cp1250ToUtf8(albert.Platnost), "Platnost  5. 3. – 11. 3.");
    // Watched goods come first and the rest follow, each group in page order. The unreadable block
    // ends the list as an empty product.
    EXPECT_EQ(Names(albert.Zbozi), "Eidam SÝR\nSýr Niva\nZboží 0\nZboží 1\nZboží 2\nZboží 4\n"
                                   "Zboží 6\nZboží 7\nZboží 8\nZboží 10\nZboží 11\n-\n");
    // Eidam: (29.90 − 19.90) / 29.90 = 33.4 % gives 33, and 19.90 for 100 g gives 199 per kg.
    EXPECT_EQ(albert.Zbozi[0].Sleva, 33);
    EXPECT_DOUBLE_EQ(albert.Zbozi[0].CenaZaJednotku, 199);
    // One download for the chapter list and one for the chapter.
    EXPECT_EQ(LeafletRequests(), 2);
}

TEST_F(LeafletPages, ChapterGoodsFailureCodes) {
    const std::string heading = "<h2>Platnost od 5. 3.</h2>";
    const std::string good = LeafletGoodsBlock({"Chléb"});
    struct Case {
        const char* name;
        std::string page; // UTF-8; none served when empty
        std::int32_t code;
        std::int32_t count;
    };
    // Negative codes stop before any block: -1 no download, -2 no <h2> heading, -3 heading not
    // closed, -5 no goods. Positive codes are index × 100 plus step, so block 2 at step 2 gives
    // 202. The count includes failed blocks.
    const Case cases[] = {
        {"page not downloadable", "", -1, 0},
        {"no heading", "<h3>Platnost</h3>" + good, -2, 0},
        {"heading not closed", "<h2>Platnost" + good, -3, 0},
        {"no goods", heading + "<div>Vyberte prodejnu</div>", -5, 0},
        {"block markers without goods", heading + " product-preview  product-preview ", -5, 0},
        {"all good", heading + good + good, 0, 2},
        {"no picture", heading + good + LeafletGoodsBlock({"X", "1 g", "1", "", ""}), 101, 2},
        {"picture not closed", heading + good + good + " product-preview <img src=\"x", 202, 3},
        {"no name", heading + " product-preview <img src=\"x\">", 3, 1},
        {"name not closed",
         heading + " product-preview <img src=\"x\">"
                   "<div class=\"product-preview-text-h\">Chléb",
         4, 1},
        {"no price", heading + good + LeafletGoodsBlock({"X", "1 g", ""}).substr(0, 150), 107, 2},
        {"price not a number", heading + LeafletGoodsBlock({"X", "1 g", "akce"}), 8, 1},
        {"price before not a number", heading + LeafletGoodsBlock({"X", "1 g", "5", "?"}), 9, 1},
        // The first failed block gives the code.
        {"two failures",
         heading + LeafletGoodsBlock({"X", "1 g", "akce"}) +
             LeafletGoodsBlock({"X", "1 g", "1", "", ""}),
         8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case serves nothing at the chapter path, so its download fails.
        if (c.page.empty())
            server.page(path + "-none", "");
        else
            Serve(c.page);
        TAlbert_Obj albert;
        albert.Platnost = "old";
        // Seven stale products and an "old" validity show what each call replaces: the goods
        // always end up exactly as many as the count.
        albert.Zbozi.resize(7);
        std::string name;
        std::int32_t count = -1;
        EXPECT_EQ(albert.LoadChapterGoods(0, name, count), c.code);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(albert.Zbozi.size(), static_cast<std::size_t>(c.count));
        // Once the page is downloaded, the validity is rewritten even when the heading cannot be
        // read.
        if (c.code < -1) {
            EXPECT_NE(albert.Platnost, "old");
        }
    }
}

TEST_F(LeafletPages, PageWithoutGoodsIsAskedForOnceMoreAfterChoosingTheStore) {
    Serve(LeafletChapterPage({"Maso"}, "Platnost", {}));
    TAlbert_Obj albert;
    std::string name;
    std::int32_t count = -1;
    // With no goods found, the page is fetched again after a store is chosen: two downloads, and
    // ProdejnaVybrana is set.
    EXPECT_EQ(albert.LoadChapterGoods(0, name, count), -5);
    EXPECT_TRUE(albert.ProdejnaVybrana);
    EXPECT_EQ(LeafletRequests(), 2);
    // The store is chosen only once in the process: later pages without goods fail at once.
    EXPECT_EQ(albert.LoadChapterGoods(0, name, count), -5);
    // Only one more download, and the count is reset to 0.
    EXPECT_EQ(LeafletRequests(), 3);
    EXPECT_EQ(count, 0);
}

TEST_F(LeafletPages, LargePageOfGoodsAndGarbage) {
    // About 20 MB of goods: no more blocks are read than a chapter of any leaflet holds.
    const std::string block = LeafletGoodsBlock({"Jogurt bílý", "Balení 150 g•akce", "9,90", "11"});
    std::string page = "<h2>Platnost</h2>";
    // The number of blocks is chosen to exceed kLeafletMaxGoods, which the assertion below checks
    // before the goods are read.
    const std::size_t blocks = 20'000'000 / block.size();
    page.reserve(page.size() + blocks * block.size());
    for (std::size_t i = 0; i < blocks; ++i) page += block;
    Serve(page);
    TAlbert_Obj albert;
    std::string name;
    std::int32_t count = -1;
    ASSERT_GT(blocks, kLeafletMaxGoods);
    EXPECT_EQ(albert.LoadChapterGoods(0, name, count), 0);
    EXPECT_EQ(count, static_cast<std::int32_t>(kLeafletMaxGoods));
    ASSERT_EQ(albert.Zbozi.size(), kLeafletMaxGoods);
    // The last kept block is read fully: 9.90 against 11 is a 10 % discount.
    EXPECT_EQ(albert.Zbozi.back().Sleva, 10);

    // 20 MB of random bytes with a heading and a block marker now and then.
    std::mt19937 random(20);
    std::string garbage = "<h2>x</h2>";
    garbage.reserve(20'000'000);
    while (garbage.size() < 20'000'000) {
        // A marker about once in 50000 bytes gives about 400 blocks in 20 MB, hence the
        // expectation of more than 100.
        if (random() % 50000 == 0) garbage += " product-preview ";
        garbage += static_cast<char>(random() % 256);
    }
    Serve(garbage);
    const std::int32_t code = albert.LoadChapterGoods(0, name, count);
    EXPECT_EQ(code, 1); // the first block has no picture
    // Failed blocks still count, so the goods and the count stay equal.
    EXPECT_EQ(albert.Zbozi.size(), static_cast<std::size_t>(count));
    EXPECT_GT(count, 100);
}

TEST_F(LeafletPages, AContentsListOfAHundredThousandKeepsTheNamesOfTheFirstOnly) {
    std::vector<std::string> chapters;
    for (int i = 0; i < 100'000; ++i) chapters.push_back("Kapitola " + std::to_string(i));
    Serve(LeafletChapterPage(chapters, "Platnost", {{"Rohlík"}}));
    TAlbert_Obj albert;
    EXPECT_EQ(albert.LoadChapters(), 100'000); // every listed chapter counts
    // Only the first kLeafletMaxListedChapters names are kept, and an index past them gives "".
    ASSERT_EQ(albert.Kapitoly.size(), kLeafletMaxListedChapters);
    EXPECT_EQ(albert.ChapterName(static_cast<std::int32_t>(kLeafletMaxListedChapters) - 1),
              "Kapitola " + std::to_string(kLeafletMaxListedChapters - 1));
    EXPECT_EQ(albert.ChapterName(static_cast<std::int32_t>(kLeafletMaxListedChapters)), "");
    // Key 9 still goes to the tenth chapter.
    EXPECT_EQ(albert.Klavesy[9], 9);

    // A name of a megabyte: only its start is kept.
    Serve(LeafletChapterPage({std::string(1'000'000, 'A'), "Maso"}, "Platnost", {{"Rohlík"}}));
    EXPECT_EQ(albert.LoadChapters(), 2);
    // The name is cut to between 1001 and 4096 bytes, all of them taken from its start.
    EXPECT_GT(albert.ChapterName(0).size(), 1000u);
    EXPECT_LE(albert.ChapterName(0).size(), 4096u);
    EXPECT_EQ(albert.ChapterName(0).find_first_not_of('A'), std::string::npos);
    EXPECT_EQ(albert.ChapterName(1), "Maso");
}

} // namespace
