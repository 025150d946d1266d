#pragma once
// Similar goods in the comparison shop: its search for a leaflet product's name, every product
// page the result links to, and each page's title, unit price and picture address. Texts are
// Windows-1250.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One similar product.
struct TPodobneZbozi {
    std::string Odkaz;          // absolute address of the product page
    std::string Html;           // the product page as text
    std::string Titulek;        // the page title
    std::string JednotkovaCena; // the unit-price line, tags removed, as printed
    std::string ObrazekUrl;     // the product picture's address, unchanged
};

// The comparison result; each search replaces it.
struct TTesco {
    std::vector<TPodobneZbozi> Polozky;
};

// The comparison result of this process.
TTesco& Tesco();

// Searches the comparison shop for `query` and reads every product page it links to: 0 (also
// when nothing was found), 1 empty query, 2 the search page gave no text, 3-6 a product page that
// could not be read (3 no "<title>", 4 title not closed, 5 no unit price, 6 unit price not
// closed). The entries before a failing page are complete, the rest keep only Odkaz and Html.
std::int32_t FindSimilarGoods(TTesco& tesco, std::string_view query);

// The address of every product link on the search page (site + the link), in page order (a
// product linked twice comes twice). A link whose tag is never closed gives none.
std::vector<std::string> ComparisonProductLinks(std::string_view page, std::string_view site);
// Reads the title, unit price and picture of the product page in entry.Html into the entry: 0
// when all three were found, -1 when the picture is missing (the title and unit price are kept),
// 3-6 as FindSimilarGoods.
int ReadComparisonProductPage(TPodobneZbozi& entry);
