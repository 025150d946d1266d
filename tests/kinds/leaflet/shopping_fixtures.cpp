/*
 * Builds the HTML of the test pages by joining strings, and puts the given texts in unescaped.
 * LeafletChapterPage puts LeafletContents and one LeafletGoodsBlock per product inside a full
 * page. ShopSiteTest points both site addresses at its loopback server in SetUp, and TearDown puts
 * the clock, the servers and the settings back to their defaults.
 */
#include "tests/kinds/leaflet/shopping_fixtures.h"

#include "common/datetime.h"
#include "common/servers.h"
#include "settings/ini.h"

#include <cstdio>

// The picture and the price before the discount are left out when empty. The current price is
// always written, even when empty.
std::string LeafletGoodsBlock(const TFixtureProduct& product) {
    std::string html = "<div class=\"leaflet-item product-preview \" data-id=\"1\">\n";
    if (!product.picture.empty()) html += "  <img src=\"" + product.picture + "\" alt=\"\">\n";
    html += "  <div class=\"product-preview-text-h\">" + product.name + "</div>\n";
    html += "  <p>" + product.description + "</p>\n";
    html += "  <div class=\"price\">současná cena: <strong>" + product.price +
            "</strong>&nbsp;Kč</div>\n";
    if (!product.priceBefore.empty())
        html += "  <div class=\"price-before\">cena před slevou:<br> " + product.priceBefore +
                " Kč</div>\n";
    html += "</div>\n";
    return html;
}

std::string LeafletContents(const std::vector<std::string>& chapters) {
    std::string html = "<div class=\"leaflet-contents\"><span>Obsah letáku</span>\n<ul>\n";
    html += "<li><a href=\"/aktualni-letaky\">Všechny letáky</a></li>\n";
    // Anchors are numbered by position from 0: {"Ovoce", "Pečivo"} gives "#kapitola-0" and
    // "#kapitola-1". The first "Všechny letáky" item has no anchor.
    for (std::size_t i = 0; i < chapters.size(); ++i)
        html += "<li><a href=\"#kapitola-" + std::to_string(i) + "\"><b>" + chapters[i] +
                "</b></a></li>\n";
    html += "</ul>\n</div>\n";
    return html;
}

std::string LeafletChapterPage(const std::vector<std::string>& chapters, std::string_view heading,
                               const std::vector<TFixtureProduct>& goods) {
    std::string html = "<!DOCTYPE html>\n<html><head><title>Leták</title></head>\n<body>\n";
    html += LeafletContents(chapters);
    // The heading is placed in an h2 after the contents and before the goods, so a reader finds it
    // between the two.
    html += "<div class=\"leaflet\">\n<h2>" + std::string(heading) + "</h2>\n";
    for (const TFixtureProduct& product : goods) html += LeafletGoodsBlock(product);
    html += "</div>\n</body></html>\n";
    return html;
}

std::string LeafletPath(std::string_view market, int week, int year) {
    char suffix[32];
    // The week is padded to two digits and the year is written as it is: (9, 2014) gives
    // "-09-2014". snprintf cuts anything longer than the 32-byte buffer.
    std::snprintf(suffix, sizeof suffix, "-%02d-%d", week, year);
    return "/aktualni-letaky/" + std::string(market) + suffix;
}

std::string ComparisonSearchPage(const std::vector<std::string>& productPaths) {
    std::string html = "<html><body><ul class=\"product-list\">\n";
    for (const std::string& path : productPaths)
        html += "<li><a href=\"" + path + "\" class=\"product-tile\">Zboží</a></li>\n";
    html += "</ul></body></html>\n";
    return html;
}

std::string ComparisonProductPage(std::string_view title, std::string_view unitPrice,
                                  std::string_view picture) {
    std::string html = "<html><head><title>" + std::string(title) + "</title></head><body>\n";
    if (!picture.empty())
        html += "<div class=\"image\"><img class=\"product-image\" alt=\"\" src=\"" +
                std::string(picture) + "\"></div>\n";
    // The unit price is always followed by "/kg".
    html += "<div class=\"price-per-quantity-weight\"><span class=\"value\">" +
            std::string(unitPrice) + "</span>/kg</div>\n</body></html>\n";
    return html;
}

// Both addresses get the same base before SetServers takes them. Ini is reset so that each test
// starts from the default settings.
void ShopSiteTest::SetUp() {
    TServery servers = DefaultServers();
    servers.Web.Letaky = server.base();
    servers.Web.Porovnani = server.base();
    SetServers(servers);
    Ini = TIni{};
}

// Clearing the fixed clock here keeps a test that set it from affecting the next one.
void ShopSiteTest::TearDown() {
    SetClock(std::nullopt);
    SetServers(DefaultServers());
    Ini = TIni{};
}
