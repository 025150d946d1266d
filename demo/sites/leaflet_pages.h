#pragma once
// The sample leaflet site and comparison shop. The leaflet of the current week shows its goods
// only once a store is chosen (a cookie the store-choice page sets; the page makes its links by
// script, so the program's hidden browser chooses it); the comparison shop finds goods like the
// leaflet's. Product pictures are JPEGs drawn here. UTF-8.

#include <string>
#include <string_view>

#include "common/datetime.h"

namespace demo {

// The chapters of the leaflet; the sample skip list Albert_kapitoly.dat names the last one.
inline constexpr std::string_view kChapters[] = {
    "Ovoce a zelenina",    "Pečivo", "Mléčné výrobky a vejce", "Maso a uzeniny",
    "Trvanlivé potraviny", "Nápoje", "Sladkosti a pochutiny",  "Drogerie a domácnost"};
// The sample watch list Albert_hlidat.dat.
inline constexpr std::string_view kWatchedGoods[] = {"Jablka", "Máslo", "Káva", "Pivo"};
// The store the program chooses, and the cookie its choice sets.
inline constexpr std::string_view kStoreCookie = "prodejna=brno-veveri";

// "supermarket-50-2026": the leaflet path's last part for this week's leaflet at `now` (a
// leaflet runs from Wednesday; on Monday and Tuesday last week's still holds).
std::string LeafletName(std::string_view market, TDateTime now);

// The answer to a request of the leaflet site: `target` is its path and query, `cookie` its
// Cookie header. `status` becomes 404 for what the site does not have; `contentType` and
// `setCookie` are filled for the answer.
struct SiteAnswer {
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    int status = 200;
    std::string setCookie;
};
SiteAnswer LeafletSite(std::string_view target, std::string_view cookie, TDateTime now);
// The same for the comparison shop.
SiteAnswer ComparisonShop(std::string_view target);

// The JPEG of a product picture path ("/obrazky/12.jpg"); empty when there is no such picture.
std::string ProductPicture(std::string_view path);

} // namespace demo
