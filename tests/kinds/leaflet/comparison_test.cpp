// The comparison shop's search and product pages, from a loopback shop.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/download.h"
#include "common/servers.h"
#include "kinds/leaflet/comparison.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"

#include <random>

using namespace std::chrono_literals;

namespace {

// FindSimilarGoods takes names in CP1250, while the searches it sends are UTF-8 percent-encoded:
// "bílý" becomes "b%C3%ADl%C3%BD".
std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// The whole-name search goes to the path with the trailing slash. When it finds no product link,
// the first word alone is searched at the path without the slash.
const std::string kSearch = "/groceries/cs-CZ/search/";
const std::string kWordSearch = "/groceries/cs-CZ/search";
const std::string kProducts = "/groceries/cs-CZ/products/";

class Comparison : public ShopSiteTest {
protected:
    // Title, unit price and picture of each entry (UTF-8), one line each; the address behind
    // the shop's own.
    std::string Listing(const TTesco& tesco) const {
        std::string listing;
        for (const TPodobneZbozi& entry : tesco.Polozky) {
            // Entries pointing at the loopback shop lose its base address, so the expected
            // listings do not depend on the server's port.
            listing += entry.Odkaz.substr(0, server.base().size()) == server.base()
                           ? entry.Odkaz.substr(server.base().size())
                           : entry.Odkaz;
            listing += "|" + Cp1250ToUtf8(entry.Titulek) + "|" +
                       Cp1250ToUtf8(entry.JednotkovaCena) + "|" + entry.ObrazekUrl + "\n";
        }
        return listing;
    }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& request : server.requests()) targets.push_back(request.target);
        return targets;
    }
    // Every product page made here has the same price, "12,50 Kč"; only the title and the picture
    // vary.
    void Product(const std::string& id, std::string_view title, std::string_view picture = "") {
        server.page(kProducts + id, ComparisonProductPage(title, "12,50 Kč", picture));
    }
};

// Product 1 is answered 300 ms late and is linked twice. All four entries are still kept, in link
// order, and the nine entries resized in beforehand are replaced.
TEST_F(Comparison, ReadsEveryLinkedProductPageInOrder) {
    server.page(kSearch, ComparisonSearchPage(
                             {kProducts + "1", kProducts + "2", kProducts + "3", kProducts + "1"}));
    // The first page comes last: the entries keep the order of the links all the same.
    server.slowPage(kProducts + "1",
                    ComparisonProductPage("Jogurt bílý", "<b>33,27</b> Kč", "/1.jpg"), 300ms);
    Product("2", "Jogurt řecký &amp; med", "https://obr.test/2.jpg");
    Product("3", "Jogurt jahodový", "/3.jpg");
    TTesco tesco;
    tesco.Polozky.resize(9);
    EXPECT_EQ(FindSimilarGoods(tesco, Cz("Jogurt bílý 150 g")), 0);
    EXPECT_EQ(Listing(tesco), kProducts + "1|Jogurt bílý|33,27 Kč/kg|/1.jpg\n" + kProducts +
                                  "2|Jogurt řecký &amp; med|12,50 Kč/kg|https://obr.test/2.jpg\n" +
                                  kProducts + "3|Jogurt jahodový|12,50 Kč/kg|/3.jpg\n" + kProducts +
                                  "1|Jogurt bílý|33,27 Kč/kg|/1.jpg\n");
    ASSERT_FALSE(Targets().empty());
    // Spaces in the query are sent as '+', and non-ASCII letters are sent as UTF-8 percent
    // escapes.
    EXPECT_EQ(Targets()[0], kSearch + "?query=Jogurt+b%C3%ADl%C3%BD+150+g");
    // Each page's text is what a download of its own gives.
    for (const TPodobneZbozi& entry : tesco.Polozky)
        EXPECT_EQ(entry.Html, DownloadText(entry.Odkaz));
}

// The whole name gives no link, so "Bílý" alone is searched at the slashless path, and its single
// product is read.
TEST_F(Comparison, NothingForTheWholeNameSearchesItsFirstWord) {
    server.page(kSearch, ComparisonSearchPage({}));
    server.page(kWordSearch, ComparisonSearchPage({kProducts + "7"}));
    Product("7", "Jogurt", "/7.jpg");
    TTesco tesco;
    EXPECT_EQ(FindSimilarGoods(tesco, Cz("Bílý jogurt 150 g")), 0);
    EXPECT_EQ(Listing(tesco), kProducts + "7|Jogurt|12,50 Kč/kg|/7.jpg\n");
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{kSearch + "?query=B%C3%ADl%C3%BD+jogurt+150+g",
                                        kWordSearch + "?query=B%C3%ADl%C3%BD", kProducts + "7"}));
}

// When a one-word name finds nothing, no second search is made and the list is emptied: the two
// entries set here are gone.
TEST_F(Comparison, OneWordWithoutResultIsAnEmptyList) {
    server.page(kSearch, ComparisonSearchPage({}));
    TTesco tesco;
    tesco.Polozky.resize(2);
    EXPECT_EQ(FindSimilarGoods(tesco, "Jogurt"), 0);
    EXPECT_TRUE(tesco.Polozky.empty());
    EXPECT_EQ(Targets().size(), 1u);
}

// '&', '%', '#' and '+' are percent-encoded and the apostrophe is left as it is. The first word
// taken is "M&M's", cut at the first space.
TEST_F(Comparison, NamesWithQueryCharactersAreSearchedAsWritten) {
    server.page(kSearch, ComparisonSearchPage({}));
    server.page(kWordSearch, ComparisonSearchPage({}));
    TTesco tesco;
    EXPECT_EQ(FindSimilarGoods(tesco, "M&M's 100% #1 C+C"), 0);
    EXPECT_EQ(Targets(), (std::vector<std::string>{kSearch + "?query=M%26M's+100%25+%231+C%2BC",
                                                   kWordSearch + "?query=M%26M's"}));
}

// Product 2 has no picture, so its entry keeps a title and price with an empty picture. Product 3
// is still downloaded, since its Html is filled, but none of its fields are read.
TEST_F(Comparison, PageWithoutPictureEndsTheReading) {
    server.page(kSearch, ComparisonSearchPage({kProducts + "1", kProducts + "2", kProducts + "3"}));
    Product("1", "První", "/1.jpg");
    Product("2", "Druhé");
    Product("3", "Třetí", "/3.jpg");
    TTesco tesco;
    EXPECT_EQ(FindSimilarGoods(tesco, "Chleba"), 0);
    EXPECT_EQ(Listing(tesco), kProducts + "1|První|12,50 Kč/kg|/1.jpg\n" + kProducts +
                                  "2|Druhé|12,50 Kč/kg|\n" + kProducts + "3|||\n");
    EXPECT_FALSE(tesco.Polozky[2].Html.empty());
}

// Neither anchor is closed by '>', so no entry is made. Because a link was still recognised, the
// first-word search is not tried.
TEST_F(Comparison, LinksWithoutClosingBracketGiveNoEntries) {
    server.page(kSearch,
                "<a href=\"" + kProducts + "1\" class=\"tile\"<a href=\"" + kProducts + "2\"");
    TTesco tesco;
    EXPECT_EQ(FindSimilarGoods(tesco, "Jogurt bílý"), 0);
    EXPECT_TRUE(tesco.Polozky.empty());
    EXPECT_EQ(Targets().size(), 1u); // a link was found: no second search
}

// Codes: 1 empty query, 2 no search page, 3 product page missing or without a title, 4 unclosed
// title, 5 no unit price, 6 unclosed unit price. Product 1 is always good, so only the second
// product page decides codes 3 to 6.
TEST_F(Comparison, FailureCodes) {
    const std::string title = "<title>Druhé</title>";
    const std::string price = "<div class=\"price-per-quantity-weight\">12,50 Kč/kg</div>";
    const std::string picture = "<img class=\"product-image\" src=\"/2.jpg\">";
    struct Case {
        const char* name;
        std::string query;
        std::string search;     // the search page; none when empty
        std::string secondPage; // the second product page; none when empty
        std::int32_t code;
    };
    const std::string links = ComparisonSearchPage({kProducts + "1", kProducts + "2"});
    const Case cases[] = {
        {"empty query", "", links, title + price + picture, 1},
        {"no search page", "Jogurt", "", title + price + picture, 2},
        {"all read", "Jogurt", links, title + price + picture, 0},
        {"product page not downloadable", "Jogurt", links, "", 3},
        {"no title", "Jogurt", links, price + picture, 3},
        {"title not closed", "Jogurt", links, "<title>Druhé" + price + picture, 4},
        {"no unit price", "Jogurt", links, title + "<div class=\"price\">1</div>" + picture, 5},
        {"unit price not closed", "Jogurt", links, title + "<div class=\"price-per-kg\">12,50", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shop of its own for each case.
        TestHttpServer shop;
        // Each case points the comparison address at its own server, so no page served in an
        // earlier case is seen again.
        TServery servers = Servers();
        servers.Web.Porovnani = shop.base();
        SetServers(servers);
        if (!c.search.empty()) shop.page(kSearch, c.search);
        shop.page(kProducts + "1", ComparisonProductPage("První", "9 Kč", "/1.jpg"));
        if (!c.secondPage.empty()) shop.page(kProducts + "2", c.secondPage);
        TTesco tesco;
        tesco.Polozky.resize(5);
        EXPECT_EQ(FindSimilarGoods(tesco, c.query), c.code);
        // From code 3 on, both entries exist: the first is fully read, and the second holds only
        // its link.
        if (c.code >= 3) {
            ASSERT_EQ(tesco.Polozky.size(), 2u);
            EXPECT_EQ(Cp1250ToUtf8(tesco.Polozky[0].Titulek), "První");
            EXPECT_EQ(tesco.Polozky[0].ObrazekUrl, "/1.jpg");
            EXPECT_EQ(tesco.Polozky[1].Titulek, "");
            EXPECT_EQ(tesco.Polozky[1].JednotkovaCena, "");
            EXPECT_EQ(tesco.Polozky[1].Odkaz, shop.url(kProducts + "2"));
        } else {
            EXPECT_EQ(tesco.Polozky.size(), c.code == 0 ? 2u : 0u);
        }
    }
}

TEST_F(Comparison, GarbagePagesNeverCrash) {
    // The fixed seed makes every round's garbage the same on each run.
    std::mt19937 random(92);
    const std::string pieces[] = {"<a href=\"" + kProducts,
                                  "\"",
                                  ">",
                                  "<title>",
                                  "</title>",
                                  "<div class=\"price-per",
                                  "</div>",
                                  "class=\"product-image\"",
                                  "src=\"",
                                  "<",
                                  " "};
    // Each piece is either a random byte or a fragment of the markup the reader looks for, so
    // partial tags arise often.
    const auto garbage = [&](std::size_t parts) {
        std::string page;
        for (std::size_t k = 0; k < parts; ++k) {
            if (random() % 2 == 0)
                page += static_cast<char>(random() % 256);
            else
                page += pieces[random() % std::size(pieces)];
        }
        return page;
    };
    for (int round = 0; round < 20; ++round) {
        server.page(kSearch, garbage(2000));
        for (int i = 0; i < 4; ++i) server.page(kProducts + std::to_string(i), garbage(200));
        TTesco tesco;
        const std::int32_t code = FindSimilarGoods(tesco, Cz("Jogurt bílý"));
        // The query is non-empty and a search page is always served, so codes 1 and 2 cannot
        // arise. Only success or a product-page failure is expected.
        EXPECT_TRUE(code == 0 || (code >= 3 && code <= 6)) << code;
    }
}

} // namespace
