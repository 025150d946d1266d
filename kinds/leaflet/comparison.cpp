// Similar goods in the comparison shop: its search for a leaflet product's name and the product
// pages the result links to.

#include "kinds/leaflet/comparison.h"

#include "common/download.h"
#include "common/servers.h"
#include "common/text_helpers.h"

namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;
constexpr std::string_view kProductLink = "<a href=\"/groceries/cs-CZ/products/";
// Product pages fetched at the same time: as many connections as a browser opens to one site.
constexpr int kPagesAtOnce = 6;

// A search word as the address takes it: Czech letters as percent-encoded UTF-8. The characters
// that would end the query value or change its meaning ("%", "&", "#", "+") are percent-encoded
// too, so "M&M" is searched for as it is written.
std::string QueryWord(std::string_view word) {
    std::string safe;
    safe.reserve(word.size());
    for (const char c : word) {
        switch (c) {
        case '%':
            safe += "%25";
            break;
        case '&':
            safe += "%26";
            break;
        case '#':
            safe += "%23";
            break;
        case '+':
            safe += "%2B";
            break;
        default:
            safe += c;
        }
    }
    return UrlEncodeHighBytes(safe);
}

} // namespace

std::vector<std::string> ComparisonProductLinks(std::string_view page, std::string_view site) {
    std::vector<std::string> links;
    for (std::size_t at = page.find(kProductLink); at != npos; at = page.find(kProductLink)) {
        page.remove_prefix(at + 5); // behind "<a hr": the next search starts inside this link
        const std::size_t close = page.find('>');
        if (close == npos) continue;
        std::string_view link = page.substr(0, close);
        const std::size_t open = link.find('"');
        if (open == npos) continue;
        link.remove_prefix(open + 1);
        links.push_back(std::string(site) + std::string(link.substr(0, link.find('"'))));
    }
    return links;
}

int ReadComparisonProductPage(TPodobneZbozi& entry) {
    const std::string_view html = entry.Html;
    const std::size_t title = html.find("<title>");
    if (title == npos) return 3;
    const std::size_t titleEnd = html.find("</title>", title + 7);
    if (titleEnd == npos) return 4;
    entry.Titulek = html.substr(title + 7, titleEnd - title - 7);

    constexpr std::string_view pricePer = "<div class=\"price-per";
    const std::size_t price = html.find(pricePer);
    if (price == npos) return 5;
    const std::size_t priceEnd = html.find("</div>", price + pricePer.size());
    if (priceEnd == npos) return 6;
    entry.JednotkovaCena = HtmlToText(html.substr(price, priceEnd - price));

    constexpr std::string_view imageClass = "class=\"product-image\"";
    constexpr std::string_view source = "src=\"";
    std::size_t image = html.find(imageClass);
    if (image == npos) return -1;
    image = html.find(source, image + imageClass.size());
    if (image == npos) return -1;
    image += source.size();
    const std::size_t imageEnd = html.find('"', image);
    if (imageEnd == npos) return -1;
    entry.ObrazekUrl = html.substr(image, imageEnd - image);
    return 0;
}

TTesco& Tesco() {
    static TTesco tesco;
    return tesco;
}

std::int32_t FindSimilarGoods(TTesco& tesco, std::string_view query) {
    tesco.Polozky.clear();
    if (query.empty()) return 1;
    const std::string& site = Servers().Web.Porovnani;

    // The blanks become '+'; a '+' written in the name is encoded first, so it is not read as one.
    std::string encoded;
    for (std::size_t from = 0; from <= query.size();) {
        const std::size_t blank = query.find(' ', from);
        encoded += QueryWord(query.substr(from, blank == npos ? npos : blank - from));
        if (blank == npos) break;
        encoded += '+';
        from = blank + 1;
    }
    std::string page = DownloadText(site + "/groceries/cs-CZ/search/?query=" + encoded);
    if (page.empty()) return 2;

    if (page.find(kProductLink) == npos) {
        const std::size_t blank = query.find(' ');
        if (blank == npos) return 0;
        // Nothing for the whole name: the first word alone.
        page = DownloadText(site +
                            "/groceries/cs-CZ/search?query=" + QueryWord(query.substr(0, blank)));
    }

    const std::vector<std::string> links = ComparisonProductLinks(page, site);
    const std::vector<std::string> pages = DownloadTexts(links, kPagesAtOnce);
    tesco.Polozky.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        tesco.Polozky[i].Odkaz = links[i];
        tesco.Polozky[i].Html = pages[i];
    }
    for (TPodobneZbozi& entry : tesco.Polozky) {
        const int result = ReadComparisonProductPage(entry);
        // A page without a picture ends the reading, the entries behind it stay unread.
        if (result < 0) return 0;
        if (result != 0) {
            // The failing page keeps only its address and text, as the ones behind it.
            entry.Titulek.clear();
            entry.JednotkovaCena.clear();
            return result;
        }
    }
    return 0;
}
