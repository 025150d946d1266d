#pragma once
// Pages of the leaflet site and the comparison shop made for the tests, with the markers the
// readers look for. Every text here, given and returned, is UTF-8: the bytes a web server sends.

#include <gtest/gtest.h>

#include "tests/support/http_server.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One product of a leaflet chapter page.
struct TFixtureProduct {
    TFixtureProduct(std::string name, std::string description = "Balení 500 g",
                    std::string price = "25,90", std::string priceBefore = "",
                    std::string picture = "/obrazky/zbozi.jpg")
        : name(std::move(name)), description(std::move(description)), price(std::move(price)),
          priceBefore(std::move(priceBefore)), picture(std::move(picture)) {}

    std::string name;
    std::string description = "Balení 500 g";   // the text of its <p>; may hold tags and "•"
    std::string price = "25,90";                // after "současná cena:"
    std::string priceBefore;                    // after "cena před slevou:"; none when empty
    std::string picture = "/obrazky/zbozi.jpg"; // the <img src>; no picture when empty
};

// The HTML of one product as the leaflet page writes it, beginning with its block marker.
std::string LeafletGoodsBlock(const TFixtureProduct& product);
// The leaflet's contents block: one "#kapitola" link per chapter, in order, plus an item that is
// no chapter.
std::string LeafletContents(const std::vector<std::string>& chapters);
// A whole chapter page: the contents, the heading ("<h2>" + heading + "</h2>") and the goods.
std::string LeafletChapterPage(const std::vector<std::string>& chapters, std::string_view heading,
                               const std::vector<TFixtureProduct>& goods);
// The path of a leaflet on its site: "/aktualni-letaky/supermarket-09-2014" for ("supermarket",
// 9, 2014).
std::string LeafletPath(std::string_view market, int week, int year);

// The comparison shop's search result linking to each product path
// ("/groceries/cs-CZ/products/…"), in order.
std::string ComparisonSearchPage(const std::vector<std::string>& productPaths);
// A product page of the comparison shop; no picture when `picture` is empty.
std::string ComparisonProductPage(std::string_view title, std::string_view unitPrice,
                                  std::string_view picture);

// A test with a loopback web server standing for both the leaflet site and the comparison shop
// (the Letaky and Porovnani addresses point at it), the default settings, and the clock and
// server addresses restored afterwards.
class ShopSiteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestHttpServer server;
};
