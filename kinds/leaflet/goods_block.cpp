// One product block of a leaflet chapter page, and the pack size read from its description.

#include "kinds/leaflet/leaflet.h"

#include "common/cp1250.h"
#include "common/string_routines.h"
#include "common/text_helpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;
constexpr char kBullet = '\x95'; // "•" in Windows-1250

// The view behind the first marker; false when the marker does not occur.
bool SkipPast(std::string_view& text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == npos) return false;
    text.remove_prefix(at + marker.size());
    return true;
}

// No goods of a leaflet cost ten million korun: a price from there up, or below zero, is a page
// that cannot be read.
constexpr double kMaxPrice = 1e7;

bool PlausiblePrice(double price) {
    return price >= 0 && price < kMaxPrice;
}

// The discount in per cent, rounded half to even: within 100 % (free) and −100 % (a price twice
// the price before, the dearest a leaflet is taken to show).
std::int32_t Discount(double price, double priceBefore) {
    const double percent = std::nearbyint((1 - price / priceBefore) * 100);
    return static_cast<std::int32_t>(std::clamp(percent, -100.0, 100.0));
}

// A decimal number written with a point; 0 when the whole text is not one finite number.
double ToNumber(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

constexpr std::array<std::string_view, 5> kUnits{"g", "kg", "ks", "l", "ml"};

// The pack size a unit gives in a piece of the description: the number in front of the unit's
// first occurrence (the occurrence's own first character left out), behind the last blank there.
// Nothing when no blank stands in front of it.
struct TQuantityRead {
    bool blank = false;
    double quantity = 0;
};
TQuantityRead QuantityBefore(std::string_view piece, std::string_view unit) {
    const std::size_t at = piece.find(unit);
    if (at == npos || at == 0) return {};
    const std::string_view before = piece.substr(0, at - 1);
    const std::size_t blank = LastTextPos(before, " ");
    if (blank == 0) return {};
    std::string number = RemoveSpaces(before.substr(blank));
    for (char& c : number)
        if (c == ',') c = '.';
    return {true, ToNumber(number)};
}

} // namespace

std::int32_t TAlbert_Obj::ParseGoodsBlock(std::string_view text, TTZbozi& product) {
    product = TTZbozi{};

    if (!SkipPast(text, "<img src=\"")) return 1;
    const std::size_t quote = text.find('"');
    if (quote == npos) return 2;
    product.Obrazek = text.substr(0, quote);
    text.remove_prefix(quote + 1);

    if (!SkipPast(text, "<div class=\"product-preview-text-h\">")) return 3;
    const std::size_t nameEnd = text.find('<');
    if (nameEnd == npos) return 4;
    product.Nazev = text.substr(0, nameEnd);
    text.remove_prefix(nameEnd);

    const std::string description = HtmlToText(TextBetween(text, "<p>", "</p>", false));
    // A blank in front of every bullet (the shared replace routines refuse a replacement that
    // holds what it replaces).
    product.Popis.reserve(description.size());
    for (const char c : description) {
        if (c == kBullet) product.Popis += ' ';
        product.Popis += c;
    }

    const std::string plain = HtmlToText(text);
    std::string_view rest = plain;
    if (!SkipPast(rest, "současná cena:"_cz)) return 7;
    const TParsedNumber price = ParseNumber(rest);
    if (!price.ok || !PlausiblePrice(price.value)) return 8;
    product.Cena = price.value;
    if (SkipPast(rest, "cena před slevou:"_cz)) {
        const TParsedNumber before = ParseNumber(rest);
        // A price before the discount under half the price is no price before a discount.
        if (!before.ok || !PlausiblePrice(before.value) ||
            (before.value > 0.1 && 2 * before.value < product.Cena))
            return 9;
        product.CenaPred = before.value;
    }
    if (product.CenaPred > 0.1) product.Sleva = Discount(product.Cena, product.CenaPred);

    FindQuantity(product.Popis, product.Jednotka, product.Mnozstvi);
    if (product.Jednotka == "g")
        product.JednotkaCeny = "kg";
    else if (product.Jednotka == "ml")
        product.JednotkaCeny = "l";
    else
        product.JednotkaCeny = product.Jednotka;

    double factor = 0;
    if (product.Mnozstvi >= 0.001) {
        factor = 1 / product.Mnozstvi;
        if (product.Jednotka == "g" || product.Jednotka == "ml") factor *= 1000;
    }
    product.CenaZaJednotku = factor * product.Cena;
    return 0;
}

// Every piece of the description (cut at the bullets) is read with ever longer beginnings: as soon
// as a beginning holds a blank followed by a unit, that unit is taken and the number in front of
// it is read; the first number above zero ends the search. The number read depends only on the
// unit, not on the length of the beginning, so only the lengths at which another unit's blank
// and letters first come in are looked at: at most five per piece instead of one per character.
void TAlbert_Obj::FindQuantity(std::string_view description, std::string& unit, double& quantity) {
    unit = "ks";
    quantity = 0;
    for (const std::string& piece : SeznamToPoleList(description, kBullet)) {
        if (piece.size() < 2) continue;
        // The length of the shortest beginning holding a blank followed by each unit.
        std::array<std::size_t, kUnits.size()> reach{};
        for (std::size_t u = 0; u < kUnits.size(); ++u) {
            const std::size_t at = piece.find(" " + std::string(kUnits[u]));
            reach[u] = at == npos ? npos : at + 1 + kUnits[u].size();
        }
        std::array<std::size_t, kUnits.size()> lengths = reach;
        std::sort(lengths.begin(), lengths.end());
        std::size_t lastLength = npos;
        for (const std::size_t length : lengths) {
            if (length == npos || length == lastLength) continue;
            lastLength = length;
            for (std::size_t u = 0; u < kUnits.size(); ++u) {
                if (reach[u] > length) continue;
                unit = kUnits[u];
                const TQuantityRead read = QuantityBefore(piece, kUnits[u]);
                if (!read.blank) break; // on to a longer beginning
                quantity = read.quantity;
                if (quantity > 0) return;
            }
        }
    }
}
