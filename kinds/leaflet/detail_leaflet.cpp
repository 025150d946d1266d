// The detail window's leaflet branch: the product under the row cursor in full, its picture, and
// similar goods of the comparison shop.

#include <charconv>
#include <system_error>

#include "app/main/detail_window.h"
#include "app/main/kind_host.h"
#include "app/main/work_folder.h"
#include "common/cp1250.h"
#include "common/crop.h"
#include "common/download.h"
#include "common/drawing.h"
#include "common/jpeg.h"
#include "common/servers.h"
#include "common/string_routines.h"
#include "common/wait_cursor.h"
#include "kinds/leaflet/comparison.h"
#include "kinds/leaflet/leaflet_images.h"
#include "kinds/leaflet/leaflet_kind.h"
#include "kinds/leaflet/leaflet_text.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kNavy = 0x000080;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;
// The picture's background, and what is lighter than it becomes.
constexpr TColor kPictureGrey = 0xDDDDDD;
constexpr int kComparisonTop = 220;
constexpr int kComparisonPitch = 20;

// A quantity as short as it is exact, with a decimal comma: 500, 1,5.
std::string QuantityText(double quantity) {
    char text[64];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), quantity);
    if (error != std::errc()) return "0";
    return DotToComma(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The product's picture, downloaded once into the working folder and its margins cut off; a null
// bitmap when it cannot be had.
QImage ProductPicture(const TTZbozi& product) {
    const std::filesystem::path work = WorkFolder();
    if (product.Obrazek.empty() || work.empty()) return {};
    const std::string name = ReplaceAll(product.Obrazek, "/", "_");
    const std::filesystem::path file = work / name;
    const std::filesystem::path trimmed = work / ("min_" + name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) &&
        DownloadToFile(Servers().Web.Letaky + product.Obrazek, file) != 0)
        return {};
    if (CropJpegFile(file, trimmed, kPictureGrey) != 0) return {};
    QImage picture;
    if (LoadJpegToBitmap(trimmed, picture) != 0) return {};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (IsLighter(FromQRgb(picture.pixel(x, y)), kPictureGrey, true))
                picture.setPixel(x, y, ToQRgb(kPictureGrey));
    return picture;
}

// "Porovnání TESCO:" and the similar goods, each title left and unit price right of `right`, as
// many as the panel holds.
void DrawComparison(Canvas& c, const std::string& name, int right) {
    SetLeafletFont(c, 10, fsBold | fsUnderline, clBlack);
    DrawText(c, 60, kComparisonTop, 0, "Porovnání TESCO:"_cz, haLeft, vaTop);
    TTesco& tesco = Tesco();
    const std::int32_t code = FindSimilarGoods(tesco, name);
    int row = 0;
    c.font.style = fsBold;
    for (const TPodobneZbozi& similar : tesco.Polozky) {
        // Entries after a page that could not be read have no title: nothing to show of them.
        if (similar.Titulek.empty()) continue;
        const int y = kComparisonTop + kComparisonPitch * (row + 1);
        if (y + kComparisonPitch > c.Height() - 40) break;
        DrawText(c, 60, y, 0, similar.Titulek, haLeft, vaTop);
        DrawText(c, right, y, 0, similar.JednotkovaCena, haRight, vaTop);
        ++row;
    }
    if (row > 0) return;
    c.font.style = fsBold | fsItalic;
    // A shop that did not answer is said to be out of reach, not to have nothing similar.
    DrawText(c, 60, kComparisonTop + kComparisonPitch, 0,
             code == 2 ? "obchod TESCO není dostupný..."_cz
                       : "žádné podobné zboží nenalezeno..."_cz,
             haLeft, vaTop);
}

} // namespace

void DrawLeafletDetail(TForm_Detail& detail, const TTZbozi& product) {
    WaitCursor hourglass;
    Canvas& c = detail.canvas();
    const int w = c.Width();

    DrawAlbertLogo(c, 30, 20);
    c.pen = {kDarkBlue, 1, true};
    c.MoveTo(30, 70);
    c.LineTo(w - 30, 70);

    SetLeafletFont(c, 24, fsBold, clBlack);
    DrawText(c, 60, 80, 0, product.Nazev, haLeft, vaTop);
    c.font.color = kBlue;
    DrawText(c, w - 60, 80, 0, PriceText(product.Cena), haRight, vaTop);

    SetLeafletFont(c, 12, fsBold | fsItalic, kGrey);
    DrawText(c, 60, 120, 0, product.Popis, haLeft, vaTop);
    SetLeafletFont(c, 12, fsBold, kNavy);
    DrawText(c, w - 60, 120, 0, PriceText(product.CenaPred), haRight, vaTop);
    c.font.color = product.Sleva > 39 ? kRed : product.Sleva > 29 ? kBlue : kNavy;
    DrawText(c, w - 60, 140, 0, "\x96 " + std::to_string(product.Sleva) + " %", haRight, vaTop);
    c.font.color = kBlue;
    DrawText(c, w - 60, 160, 0,
             std::string("množství: "_cz) + QuantityText(product.Mnozstvi) + " " + product.Jednotka,
             haRight, vaTop);
    SetLeafletFont(c, 24, fsBold, kRed);
    DrawText(c, w - 60, 180, 0,
             FormatFixed(product.CenaZaJednotku, 2, ",") + std::string(" Kč / "_cz) +
                 product.JednotkaCeny,
             haRight, vaTop);
    detail.Present();

    // Without its picture the product stands alone.
    const QImage picture = ProductPicture(product);
    if (picture.isNull()) return;
    c.Draw(w - picture.width() - 60, kComparisonTop, picture);
    detail.Present();
    DrawComparison(c, product.Nazev, w - picture.width() - 80);
}
