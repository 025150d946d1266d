/*
 * Generates the sample leaflet site and comparison shop from one fixed product table, kGoods,
 * whose array index is the product number in every URL and picture path. LeafletSite dispatches on
 * the request path: the store list, the store pick that sets the cookie, pictures, and the chapter
 * page of the current week's leaflet, which lists that chapter's goods only when the cookie is
 * sent. ComparisonShop answers prefix searches and per-variant product pages priced from the
 * leaflet price. Both sites get pictures from ProductPicture, which draws a product once with
 * QPainter, encodes it as JPEG and caches the bytes under a mutex.
 */
#include "demo/sites/leaflet_pages.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "demo/sites/sample_calendar.h"

namespace demo {

namespace {

// How a product's picture is drawn.
enum class Shape { Round, Long, Loaf, Carton, Cup, Bottle, Bar, Bag, Block };

// One leaflet entry. Its position in kGoods is the number used by data-id, the picture paths and
// the shop's product ids, so reordering the table renumbers all of them.
struct Product {
    // Index into kChapters; ChapterPage lists the product on the page whose chapter number equals
    // it.
    int chapter;
    std::string_view name;
    std::string_view description; // may hold "•" between its parts
    double price, before;         // before 0: no price before the discount ("super cena")
    Shape shape;
    unsigned colour;        // 0xRRGGBB
    // An empty label draws no text; a label longer than 8 bytes of UTF-8 gets the smaller font in
    // DrawProduct.
    std::string_view label; // the word on a package; none on fruit
};

// clang-format off
constexpr Product kGoods[] = {
    {0, "Jablka Golden Delicious", "Volně, cena za 1 kg • původ Česko", 29.90, 39.90, Shape::Round, 0xE8C547, ""},
    {0, "Banány", "Volně, cena za 1 kg • původ Kolumbie", 27.90, 34.90, Shape::Long, 0xF2D33A, ""},
    {0, "Rajčata cherry", "Balení 250 g • původ Španělsko", 24.90, 32.90, Shape::Round, 0xD7301F, ""},
    {0, "Brambory konzumní", "Balení 2 kg • původ Česko", 39.90, 49.90, Shape::Round, 0xC8A165, ""},
    {0, "Mrkev", "Balení 1 kg • původ Česko", 14.90, 0, Shape::Long, 0xF07F1A, ""},
    {0, "Paprika červená", "Volně, cena za 1 kg", 59.90, 79.90, Shape::Round, 0xC81E1E, ""},
    {0, "Okurka salátová", "Cena za 1 ks • původ Nizozemsko", 12.90, 19.90, Shape::Long, 0x3E8E2F, ""},
    {0, "Mandarinky", "Balení 1 kg • původ Španělsko", 34.90, 44.90, Shape::Round, 0xF39A1E, ""},
    {0, "Jablka Gala", "Balení 1,5 kg • původ Polsko", 44.90, 0, Shape::Round, 0xC0392B, ""},
    {1, "Chléb konzumní kmínový", "Bochník 1200 g • z vlastní pekárny", 39.90, 49.90, Shape::Loaf, 0xB5773A, ""},
    {1, "Rohlík tukový", "Kus 43 g • čerstvě upečený", 2.90, 3.50, Shape::Loaf, 0xD9A45B, ""},
    {1, "Kaiserka", "Kus 60 g", 4.90, 0, Shape::Round, 0xCF9550, ""},
    {1, "Koláč tvarohový", "Kus 80 g • s rozinkami", 12.90, 16.90, Shape::Round, 0xEBCB7F, ""},
    {1, "Toustový chléb světlý", "Balení 500 g", 24.90, 32.90, Shape::Bag, 0xF3E2B8, "TOUST"},
    {1, "Croissant máslový", "Kus 60 g", 14.90, 19.90, Shape::Long, 0xD08C3C, ""},
    {2, "Máslo Farmářské", "Balení 250 g • 82 % tuku", 49.90, 69.90, Shape::Block, 0xF5E28A, "MÁSLO"},
    {2, "Mléko polotučné", "Krabice 1 l • 1,5 % tuku", 21.90, 27.90, Shape::Carton, 0x2F6FB5, "MLÉKO"},
    {2, "Jogurt bílý", "Kelímek 150 g", 9.90, 13.90, Shape::Cup, 0xFFFFFF, "JOGURT"},
    {2, "Eidam 30 %", "Plátky 100 g", 19.90, 26.90, Shape::Block, 0xF2C230, "EIDAM"},
    {2, "Vejce čerstvá M", "Balení 10 ks • podestýlková", 39.90, 54.90, Shape::Carton, 0xA6794B, "VEJCE"},
    {2, "Tvaroh měkký", "Vanička 250 g", 24.90, 32.90, Shape::Cup, 0xE9EEF2, "TVAROH"},
    {2, "Smetana ke šlehání", "Krabička 250 ml • 31 % tuku", 29.90, 39.90, Shape::Carton, 0x5B8DD6, "SMETANA"},
    {3, "Kuřecí prsní řízky", "Cena za 1 kg • chlazené", 169.90, 219.90, Shape::Block, 0xF0B7A4, "KUŘE"},
    {3, "Vepřová krkovice bez kosti", "Cena za 1 kg", 129.90, 169.90, Shape::Block, 0xC9534B, "KRKOVICE"},
    {3, "Šunka dušená", "Plátky 100 g • 86 % masa", 24.90, 34.90, Shape::Block, 0xF2A3A0, "ŠUNKA"},
    {3, "Párky jemné", "Balení 250 g • 80 % masa", 39.90, 49.90, Shape::Long, 0xD9826B, ""},
    {3, "Mleté maso vepřové", "Balení 500 g", 69.90, 0, Shape::Block, 0xB8474A, "MLETÉ"},
    {3, "Salám Poličan", "Balení 100 g", 34.90, 44.90, Shape::Long, 0xA53A3A, ""},
    {4, "Těstoviny vřetena", "Balení 500 g • semolinové", 19.90, 27.90, Shape::Bag, 0xF3D27A, "VŘETENA"},
    {4, "Rýže dlouhozrnná", "Balení 1 kg", 34.90, 44.90, Shape::Bag, 0xF7F1E1, "RÝŽE"},
    {4, "Káva zrnková Arabica", "Balení 1 kg • 100 % arabika", 329.00, 449.00, Shape::Bag, 0x5A3A22, "KÁVA"},
    {4, "Káva mletá Jihlavanka", "Vanička 250 g", 89.90, 119.90, Shape::Bag, 0x7A4A2A, "KÁVA"},
    {4, "Čaj ovocný", "Krabička 40 g • 20 sáčků", 29.90, 0, Shape::Carton, 0xC2185B, "ČAJ"},
    {4, "Olej slunečnicový", "Láhev 1 l", 44.90, 59.90, Shape::Bottle, 0xF2C94C, "OLEJ"},
    {4, "Mouka hladká", "Balení 1 kg", 14.90, 19.90, Shape::Bag, 0xFFFFFF, "MOUKA"},
    {5, "Minerální voda jemně perlivá", "Láhev 1,5 l", 12.90, 17.90, Shape::Bottle, 0x6EC6F0, "VODA"},
    {5, "Pivo světlý ležák", "Láhev 0,5 l", 19.90, 24.90, Shape::Bottle, 0x8A5A12, "LEŽÁK"},
    {5, "Pivo výčepní", "Obsah 0,5 l • plech", 14.90, 0, Shape::Bottle, 0x2E7D32, "PIVO"},
    {5, "Džus pomerančový", "Krabice 1 l • 100 % šťáva", 34.90, 44.90, Shape::Carton, 0xF39C12, "DŽUS"},
    {5, "Víno Ryzlink rašský", "Láhev 0,75 l • Morava", 99.90, 139.90, Shape::Bottle, 0xD4E157, "VÍNO"},
    {5, "Limonáda citronová", "Láhev 1,5 l", 24.90, 29.90, Shape::Bottle, 0xFFEB3B, "LIMO"},
    {6, "Čokoláda mléčná", "Tabulka 100 g • 30 % kakaa", 24.90, 34.90, Shape::Bar, 0x6D4C41, "ČOKOLÁDA"},
    {6, "Sušenky s oříšky", "Balení 150 g", 29.90, 0, Shape::Bar, 0xC68A3F, "SUŠENKY"},
    {6, "Bramborové lupínky solené", "Sáček 150 g", 34.90, 44.90, Shape::Bag, 0xFBC02D, "CHIPS"},
    {6, "Oplatky lískooříškové", "Kus 50 g", 9.90, 12.90, Shape::Bar, 0x8D6E63, "OPLATKY"},
    {6, "Perník s náplní", "Balení 300 g", 39.90, 49.90, Shape::Loaf, 0x8B5A2B, ""},
    {7, "Prací gel Color", "Láhev 1,5 l • 30 praní", 149.90, 219.90, Shape::Bottle, 0x7E57C2, "GEL"},
    {7, "Toaletní papír třívrstvý", "Balení 8 ks", 69.90, 89.90, Shape::Bag, 0xE3F2FD, "8×"},
    {7, "Prostředek na nádobí", "Láhev 500 ml • citron", 34.90, 44.90, Shape::Bottle, 0x9CCC65, "CITRON"},
};
// clang-format on

constexpr int kGoodsCount = static_cast<int>(std::size(kGoods));

// ISO week of a date: the week that holds its Thursday.
int IsoWeek(TDateTime date) {
    // Drops the time of day so the arithmetic works on whole days.
    const double day = std::floor(date);
    // Moves to the Thursday of the same Monday-to-Sunday week: a Monday (1) moves 3 days on, a
    // Sunday (7) 3 days back.
    const double thursday = day + (4 - DayOfWeekIso(day));
    // The year comes from that Thursday, so a late-December day can fall in week 1 of the next
    // year and an early-January day in the last week of the previous one.
    const int year = DecodeDate(thursday).year;
    // Counts whole weeks from January 1 of that year: a Thursday on January 1 gives 0/7 + 1 = 1, a
    // Thursday on January 15 gives 14/7 + 1 = 3.
    return static_cast<int>((thursday - EncodeDate(year, 1, 1)) / 7) + 1;
}

// The leaflet's Wednesday: the start of its validity.
TDateTime LeafletStart(TDateTime now) {
    // Today at midnight, so the returned start is a whole day.
    const TDateTime today = DayNumber(now);
    const int weekday = DayOfWeekIso(today); // 1 Monday
    // Monday goes 5 days back and Sunday 4, so every day maps to the most recent Wednesday, today
    // included.
    return today - ((weekday + 4) % 7);      // Wednesday 0 days back, Tuesday 6
}

// Table of contents shared by every chapter page: a link to the store list, then one link per
// chapter in kChapters order.
std::string Contents() {
    std::string html = "<div class=\"leaflet-contents\"><span>Obsah letáku</span>\n<ul>\n"
                       "<li><a href=\"/aktualni-letaky\">Všechny letáky</a></li>\n";
    // The anchor number is the chapter index, the same number the chapter query value uses.
    for (std::size_t i = 0; i < std::size(kChapters); ++i)
        html += "<li><a href=\"#kapitola-" + std::to_string(i) + "\"><b>" +
                std::string(kChapters[i]) + "</b></a></li>\n";
    return html + "</ul>\n</div>\n";
}

// HTML block for one product. The name and description go through Html and the prices through
// PriceText. The picture path carries the same index that PictureNumber later reads back.
std::string GoodsBlock(int index) {
    const Product& p = kGoods[index];
    std::string html = "<div class=\"leaflet-item product-preview \" data-id=\"" +
                       std::to_string(index) + "\">\n  <img src=\"/obrazky/" +
                       std::to_string(index) +
                       ".jpg\" alt=\"\">\n"
                       "  <div class=\"product-preview-text-h\">" +
                       Html(p.name) +
                       "</div>\n"
                       "  <p>" +
                       Html(p.description) +
                       "</p>\n"
                       "  <div class=\"price\">současná cena: <strong>" +
                       PriceText(p.price) + "</strong>&nbsp;Kč</div>\n";
    // Only discounted goods show the old price; a before of 0 leaves the block with the current
    // price alone.
    if (p.before > 0)
        html += "  <div class=\"price-before\">cena před slevou:<br> " + PriceText(p.before) +
                " Kč</div>\n";
    return html + "</div>\n";
}

// The header always shows the validity span. Goods appear only when storeChosen is set, and a
// chapter number that no product has leaves the list empty.
std::string ChapterPage(int chapter, bool storeChosen, TDateTime now) {
    const TDateTime start = LeafletStart(now);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Leták"
                       "</title></head>\n<body>\n" +
                       Contents();
    // The leaflet runs from Wednesday to the following Tuesday, start plus 6 days.
    html += "<div class=\"leaflet\">\n<h2>od " + DayMonthText(start) + " do " +
            DayMonthText(start + 6) + "</h2>\n";
    if (storeChosen) {
        // Goods keep their kGoods order within the chapter.
        for (int i = 0; i < kGoodsCount; ++i)
            if (kGoods[i].chapter == chapter) html += GoodsBlock(i);
    } else {
        html += "<p class=\"store-missing\">Vyberte prodejnu, ať vidíte její nabídku.</p>\n";
    }
    return html + "</div>\n</body></html>\n";
}

// The store search: the stores of the region are links the page's script makes.
std::string StoreChoicePage() {
    // The HTML holds no store links; the script builds them, so only a client that runs JavaScript
    // reaches /prodejna. Each link carries its position as id, which the /prodejna handler does
    // not read.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Prodejny</title></head>"
           "\n<body>\n<h1>Vyberte prodejnu</h1>\n<div id=\"obchody\"></div>\n<script>\n"
           "['Brno Vaňkovka', 'Brno Královo Pole', 'Brno Veveří', 'Brno Líšeň'].forEach("
           "function (name, i) {\n"
           "  var a = document.createElement('a');\n"
           "  a.href = '/prodejna?id=' + i;\n"
           "  a.textContent = name;\n"
           "  document.getElementById('obchody').appendChild(a);\n"
           "  document.getElementById('obchody').appendChild(document.createElement('br'));\n"
           "});\n</script>\n</body></html>\n";
}

// --- Pictures ---------------------------------------------------------------------------------

QColor Colour(unsigned rgb) {
    // Splits 0xRRGGBB into channels: 0xE8C547 gives red 0xE8, green 0xC5 and blue 0x47.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Draws a 240×180 picture: a white background, the shape in the product colour with a darker
// outline, then the label centred over it.
QImage DrawProduct(const Product& p) {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = Colour(p.colour);
    // darker(150) divides the brightness by 1.5; every shape uses this for its outline.
    const QColor outline = colour.darker(150);
    painter.setPen(QPen(outline, 3));
    painter.setBrush(colour);
    const QRectF box(40, 25, 160, 130);
    // Every case draws in fixed pixel coordinates of the 240×180 image. Nothing scales the
    // drawing, so a new shape has to fit inside those bounds.
    switch (p.shape) {
    case Shape::Round:
        // The fruit is a 110-pixel circle, followed by a brown stem, a green leaf and a
        // translucent white highlight (alpha 90); pen and brush change between these parts.
        painter.drawEllipse(QRectF(65, 40, 110, 110));
        painter.setPen(QPen(QColor(0x5D, 0x40, 0x37), 4));
        painter.drawLine(QPointF(120, 42), QPointF(126, 26));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x43, 0xA0, 0x47));
        painter.drawEllipse(QRectF(126, 22, 26, 12));
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawEllipse(QRectF(88, 62, 28, 20));
        break;
    case Shape::Long: {
        QPainterPath path;
        // Two cubic curves between the same end points enclose a curved crescent.
        path.moveTo(30, 120);
        path.cubicTo(70, 160, 170, 160, 210, 80);
        path.cubicTo(190, 120, 80, 130, 30, 100);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case Shape::Loaf:
        painter.drawRoundedRect(QRectF(35, 60, 170, 85), 42, 42);
        painter.setPen(QPen(outline, 3));
        // Three score marks on the crust, at x = 80, 120 and 160.
        for (int x = 80; x <= 160; x += 40) painter.drawLine(QPointF(x, 70), QPointF(x + 15, 95));
        break;
    case Shape::Carton:
        painter.drawRect(QRectF(75, 45, 90, 120));
        painter.drawPolygon(QPolygonF({QPointF(75, 45), QPointF(120, 15), QPointF(165, 45)}));
        break;
    case Shape::Cup:
        painter.drawPolygon(
            QPolygonF({QPointF(65, 55), QPointF(175, 55), QPointF(160, 160), QPointF(80, 160)}));
        // The rim is a slightly darker ellipse drawn over the top edge of the cup.
        painter.setBrush(colour.darker(115));
        painter.drawEllipse(QRectF(62, 45, 116, 22));
        break;
    case Shape::Bottle:
        painter.drawRoundedRect(QRectF(90, 70, 60, 100), 12, 12);
        painter.drawRect(QRectF(108, 22, 24, 50));
        // The cap is filled with the outline colour.
        painter.setBrush(outline);
        painter.drawRect(QRectF(105, 12, 30, 12));
        break;
    case Shape::Bar:
        painter.drawRect(QRectF(25, 60, 190, 70));
        break;
    case Shape::Bag:
        painter.drawRoundedRect(QRectF(55, 30, 130, 135), 18, 18);
        break;
    case Shape::Block:
        // box.adjusted(0, 25, 0, -5) gives the rectangle from (40, 50) to (200, 150), 160 by 100
        // pixels.
        painter.drawRoundedRect(box.adjusted(0, 25, 0, -5), 8, 8);
        break;
    }
    if (!p.label.empty()) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        // The test counts bytes, not letters: "ČOKOLÁDA" has 8 letters but 10 bytes and gets 13
        // px, while "MLÉKO" has 6 bytes and gets 18 px.
        font.setPixelSize(p.label.size() > 8 ? 13 : 18);
        painter.setFont(font);
        // Dark grey text goes on light colours (lightness above 150) and white text on darker
        // ones, so the label contrasts with the fill.
        painter.setPen(colour.lightness() > 150 ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white));
        // Bottles and cartons get a narrower text box to match their narrower bodies; the other
        // shapes use the full 160-pixel width.
        const QRectF where = p.shape == Shape::Bottle   ? QRectF(80, 100, 80, 40)
                             : p.shape == Shape::Carton ? QRectF(70, 85, 100, 40)
                                                        : QRectF(40, 80, 160, 40);
        // The label bytes are decoded as UTF-8 so accented letters draw as single characters.
        painter.drawText(where, Qt::AlignCenter,
                         QString::fromUtf8(p.label.data(), static_cast<qsizetype>(p.label.size())));
    }
    painter.end();
    return image;
}

// Product number of "/obrazky/12.jpg" (also "/obchod/12-1.jpg", the shop's), or -1.
int PictureNumber(std::string_view path) {
    // Only the part after the last slash counts, so any directory prefix works.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return -1;
    const std::string name(path.substr(slash + 1));
    char* end = nullptr;
    // strtol reads only the leading digits: "12.jpg" and "12-1.jpg" both give 12.
    const long n = std::strtol(name.c_str(), &end, 10);
    // Rejects a name with no leading digits, a negative number and any number of kGoodsCount or
    // more.
    if (end == name.c_str() || n < 0 || n >= kGoodsCount) return -1;
    return static_cast<int>(n);
}

// --- Comparison shop -------------------------------------------------------------------------

constexpr std::string_view kVariants[] = {"výběrové", "bio", "z Moravy", "Klasik", "Premium"};

// The products whose name begins with the query's words, or with its first word.
std::vector<int> Matches(const std::string& query) {
    std::vector<int> found;
    // This is a byte-wise, case-sensitive prefix test on the whole query: "Jablka" finds products
    // 0 and 8, "Káva" finds 30 and 31, and an empty query matches every product.
    for (int i = 0; i < kGoodsCount; ++i)
        if (std::string_view(kGoods[i].name).starts_with(query)) found.push_back(i);
    return found;
}

// Picks the unit of the shop's price from the description text. Litres are checked first, so " l"
// or " ml" gives "l" ("Láhev 1,5 l"), then " ks" gives pieces ("Balení 8 ks"), and anything else
// gives kilograms ("Balení 250 g").
std::string UnitOf(const Product& p) {
    const std::string_view d = p.description;
    if (d.find(" l") != std::string_view::npos || d.find(" ml") != std::string_view::npos)
        return "l";
    if (d.find(" ks") != std::string_view::npos) return "ks";
    return "kg";
}

} // namespace

// Combines the ISO week of today with today's calendar year. %02d pads the week, so week 5 gives
// "-05-" followed by the year.
std::string LeafletName(std::string_view market, TDateTime now) {
    const TDateTime today = DayNumber(now);
    int week = IsoWeek(today);
    // Monday and Tuesday still belong to the leaflet that began on the Wednesday before, which
    // lies in the previous ISO week.
    if (DayOfWeekIso(today) <= 2) --week;
    // 32 bytes hold the two dashes, the week and any int year with room to spare, and snprintf
    // truncates rather than overruns.
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%02d-%d", week, DecodeDate(today).year);
    return std::string(market) + suffix;
}

SiteAnswer LeafletSite(std::string_view target, std::string_view cookie, TDateTime now) {
    // Cuts off the query. With no '?', find gives npos and substr keeps the whole target.
    const std::string_view path = target.substr(0, target.find('?'));
    SiteAnswer answer;
    if (path == "/aktualni-letaky") {
        answer.body = StoreChoicePage();
        return answer;
    }
    if (path == "/prodejna") {
        // Every store link sets the same cookie, whatever id it carries; Path=/ makes the browser
        // send it to the leaflet pages too.
        answer.setCookie = std::string(kStoreCookie) + "; Path=/";
        answer.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>"
                      "<p>Prodejna vybrána: " +
                      Html("Brno Veveří") + "</p></body></html>\n";
        return answer;
    }
    // Picture paths return JPEG bytes, or a 404 when PictureNumber rejects the file name.
    if (path.starts_with("/obrazky/")) {
        answer.body = ProductPicture(path);
        answer.contentType = "image/jpeg";
        if (answer.body.empty()) answer.status = 404;
        return answer;
    }
    // Only this week's leaflet, of either store family.
    const std::string name(path.substr(path.rfind('/') + 1));
    // name is everything after the last slash. The leaflet is served only under /aktualni-letaky/
    // and only when that name matches this week for either market, so a link to last week's
    // leaflet falls through to the 404 below.
    if (path.starts_with("/aktualni-letaky/") &&
        (name == LeafletName("supermarket", now) || name == LeafletName("hypermarket", now))) {
        // atoi turns a missing or non-numeric chapter into 0, the first chapter; an unknown number
        // gives a page without goods.
        const int chapter = std::atoi(QueryValue(target, "chapter").c_str());
        // A Cookie header that contains the store cookie text anywhere counts as a chosen store.
        const bool chosen = cookie.find(kStoreCookie) != std::string_view::npos;
        answer.body = ChapterPage(chapter, chosen, now);
        return answer;
    }
    // Every other path, old leaflets included, gets a 404 with a short HTML body.
    answer.status = 404;
    answer.body = "<html><body>Stránka nenalezena</body></html>";
    return answer;
}

// Dispatches on path prefix to search, product page or picture; unknown paths get a 404 with an
// empty body.
SiteAnswer ComparisonShop(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    SiteAnswer answer;
    if (path.starts_with("/groceries/cs-CZ/search")) {
        const std::string query = QueryValue(target, "query");
        std::vector<int> found = Matches(query);
        std::string html = "<html><head><meta charset=\"utf-8\"><title>Hledání</title></head>"
                           "<body><ul class=\"product-list\">\n";
        // Each match yields three tiles, variants 0 to 2, linking to "<product>-<variant>".
        // Variants 3 and 4 are reached only by a typed path.
        for (const int product : found)
            for (std::size_t v = 0; v < 3; ++v)
                html += "<li><a href=\"/groceries/cs-CZ/products/" + std::to_string(product) + "-" +
                        std::to_string(v) + "\" class=\"product-tile\">Zboží</a></li>\n";
        answer.body = html + "</ul></body></html>\n";
        return answer;
    }
    if (path.starts_with("/groceries/cs-CZ/products/")) {
        const std::string id(path.substr(std::string_view("/groceries/cs-CZ/products/").size()));
        // atoi stops at the dash, so "12-2" gives product 12. The variant is read after the dash,
        // and without a dash it is 0. An empty or non-numeric id reads as product 0.
        const int product = std::atoi(id.c_str());
        const std::size_t dash = id.find('-');
        const int variant = dash == std::string::npos ? 0 : std::atoi(id.c_str() + dash + 1);
        // Bounds both numbers before kGoods is indexed and keeps the variant within the range of
        // the kVariants words below.
        if (product < 0 || product >= kGoodsCount || variant < 0 || variant > 4) {
            answer.status = 404;
            return answer;
        }
        const Product& p = kGoods[product];
        // The variant word rotates with the product: product 12, variant 2 takes kVariants[14 %
        // 5], "Premium".
        const std::string title =
            std::string(p.name) + " " +
            std::string(kVariants[(product + variant) % std::size(kVariants)]);
        // Around the leaflet's price, a little dearer for the better variants.
        const double unitPrice =
            p.price * (1.0 + 0.08 * (variant + 1)) * (UnitOf(p) == "ks" ? 1.0 : 1.0);
        // The picture link points at /obchod/, which the branch below serves from the same picture
        // cache.
        answer.body = "<html><head><meta charset=\"utf-8\"><title>" + Html(title) +
                      "</title></head><body>\n<div class=\"image\"><img class=\"product-image\" "
                      "alt=\"\" src=\"/obchod/" +
                      std::to_string(product) +
                      ".jpg\"></div>\n"
                      "<div class=\"price-per-quantity-weight\"><span class=\"value\">" +
                      PriceText(unitPrice) + " Kč</span>/" + UnitOf(p) + "</div>\n</body></html>\n";
        return answer;
    }
    if (path.starts_with("/obchod/")) {
        answer.body = ProductPicture(path);
        answer.contentType = "image/jpeg";
        if (answer.body.empty()) answer.status = 404;
        return answer;
    }
    answer.status = 404;
    return answer;
}

// Draws each picture at most once per process; later requests copy the cached bytes.
std::string ProductPicture(std::string_view path) {
    const int product = PictureNumber(path);
    if (product < 0) return {};
    // The lock is also held while a picture is drawn, so concurrent requests for any pictures wait
    // and only one drawing runs at a time.
    static std::mutex mutex;
    static std::map<int, std::string> made;
    std::lock_guard lock(mutex);
    auto it = made.find(product);
    if (it == made.end()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encodes the drawing as a JPEG at quality 90 into the in-memory byte array.
        DrawProduct(kGoods[product]).save(&buffer, "JPG", 90);
        it = made.emplace(product,
                          std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                 .first;
    }
    // Returns a copy, so callers keep their bytes after the lock is released.
    return it->second;
}

} // namespace demo
