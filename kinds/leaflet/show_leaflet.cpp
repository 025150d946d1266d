// The leaflet kind: one chapter of the weekly leaflet with the watched goods first, their prices,
// discounts, descriptions and pictures, and the number of goods found spoken.

#include "kinds/leaflet/leaflet_kind.h"

#include <algorithm>

#include "app/dialogs/dialogs.h"
#include "app/main/launch_params.h"
#include "app/main/navigation_bar.h"
#include "app/main/progress_bar.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/download.h"
#include "common/drawing.h"
#include "common/servers.h"
#include "common/string_routines.h"
#include "common/wait_cursor.h"
#include "kinds/leaflet/leaflet_images.h"
#include "kinds/leaflet/leaflet_pictures.h"
#include "kinds/leaflet/leaflet_text.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kGreen = 0x006600;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;
constexpr TColor kBoxGrey = 0xEEEEEE;
constexpr int kMaxRows = 10;
// The picture boxes: 101 pixels wide, a row high, right edge at x = 720.
constexpr int kPictureLeft = 620;
constexpr int kPictureRight = 720;
// The columns a row's texts stay in, each cut with "…" at its edge: the name up to the picture,
// the price from the picture to 120 pixels off the right edge, the price before the discount and
// the discount in the rest, the description under the name and the picture.
constexpr int kNameRight = kPictureLeft - 10;
constexpr int kPriceLeft = kPictureRight + 1 + 4;
constexpr int kPriceFromRight = 120;
constexpr int kSmallFromRight = 30;
constexpr int kDescriptionRight = kPictureRight + 1;
// The status lines at the top right are at most this wide; the chapter's name keeps clear of
// them and of the logo.
constexpr int kStatusWidth = 300;
// The buttons of Left (the overview) and Right (the watched goods).
constexpr NavigationActions kActions = {"Přehled"_cz, "Výběr"_cz};

// Where the rows go: their pitch and the line under each name.
struct RowPlace {
    int pitch;
    int y0;
    int y1;
};

RowPlace PlaceOfRow(int row) {
    const int s = CompactScreen ? 38 : 64;
    const int y0 = s * row;
    return {s, y0, y0 + s / 2 + (CompactScreen ? 82 : 86)};
}

void DrawDescription(Canvas& c, int row, const TTZbozi& product) {
    SetLeafletFont(c, CompactScreen ? 10 : 12, CompactScreen ? fsItalic : fsItalic | fsBold, kGrey);
    DrawTextInWidth(c, 60, PlaceOfRow(row).y1, product.Popis, kDescriptionRight - 60, haLeft,
                    vaTop);
}

// The name (in red after the flame when watched), the price, the price before the discount with
// the discount (or "super cena") and the description.
void DrawRow(Canvas& c, int row, const TTZbozi& product, bool watched) {
    // A product block that could not be read keeps its row but shows no made-up price.
    if (product == TTZbozi{}) return;
    const int w = c.Width();
    const RowPlace place = PlaceOfRow(row);
    const int nameSize = CompactScreen ? 16 : 24;
    const int nameLeft = watched ? 90 : 60;
    if (watched) DrawFlame(c, 60, place.y0 + 90);
    SetLeafletFont(c, nameSize, fsBold, watched ? kRed : clBlack);
    DrawTextInWidth(c, nameLeft, place.y0 + 80, product.Nazev, kNameRight - nameLeft, haLeft,
                    vaTop);
    c.font.color = kBlue;
    const int priceRight = w - kPriceFromRight;
    DrawTextInWidth(c, priceRight, place.y0 + 80, PriceText(product.Cena), priceRight - kPriceLeft,
                    haRight, vaTop);

    SetLeafletFont(c, CompactScreen ? 10 : 12, fsBold, clBlack);
    const int d = CompactScreen ? 2 : 12;
    const int smallRight = w - kSmallFromRight;
    const int smallWidth = smallRight - (priceRight + 4);
    if (product.CenaPred <= 0.1) {
        DrawText(c, smallRight, place.y0 + 84, 0, "super", haRight, vaTop);
        DrawText(c, smallRight, place.y1 - d, 0, "cena", haRight, vaTop);
    } else {
        DrawTextInWidth(c, smallRight, place.y0 + 84, PriceText(product.CenaPred), smallWidth,
                        haRight, vaTop);
        c.font.color = product.Sleva > 39 ? kRed : product.Sleva > 29 ? kBlue : clBlack;
        DrawTextInWidth(c, smallRight, place.y1 - d,
                        std::string("– "_cz) + std::to_string(product.Sleva) + " %", smallWidth,
                        haRight, vaTop);
    }
    DrawDescription(c, row, product);
}

// The address of the product's picture; empty without one.
std::string PictureUrl(const TTZbozi& product) {
    return product.Obrazek.empty() ? std::string() : Servers().Web.Letaky + product.Obrazek;
}

// The product's picture (its downloaded bytes) in its box, every pixel lighter than the panel made
// the panel's grey; an empty box when the picture cannot be had.
void DrawPicture(Canvas& c, int row, std::string_view bytes) {
    if (bytes.empty()) return;
    const int s = PlaceOfRow(row).pitch;
    QImage picture;
    if (LeafletPictureFromBytes(bytes, kPictureRight - kPictureLeft + 1, s + 1, picture) != 0)
        return;
    const int top = 80 + s * row;
    const int bottom = top + s;
    c.pen = {kBoxGrey, 1, true};
    c.brush = {kBoxGrey, true};
    c.Rectangle(kPictureLeft, top, kPictureRight + 1, bottom + 1);
    c.Draw(kPictureRight + 1 - picture.width(), top, picture);
    for (int y = top; y <= bottom; ++y)
        for (int x = kPictureLeft; x <= kPictureRight; ++x)
            if (const TColor pixel = c.Pixel(x, y); pixel != clInvalid && pixel > kBoxGrey)
                c.SetPixel(x, y, kBoxGrey);
}

} // namespace

void LeafletKind::Show() {
    AskForNextWeek();
    // The launch argument as a number of one byte, as the keys' chapters are.
    ShowLeaflet(static_cast<std::uint8_t>(ArgumentNumber(Host().LaunchArgument())));
}

void LeafletKind::AskForNextWeek() {
    TAlbert_Obj& albert = Albert();
    albert.PristiTyden = false;
    Host().BringToFront();
    if (!albert.NextWeekLeafletExists()) return;
    // The countdown stands while the question is open; the window arms it once shown.
    EnableCloseTimer(false);
    if (MessageBoxCZ("Je k dispozici leták pro následující týden!\r\r"
                     "Chcece zobrazit zboží příštího týdne ?"_cz,
                     mtInformation, mbYes | mbNo, 0, 5, mrNo) == mrYes)
        albert.PristiTyden = true;
}

std::vector<std::string> LeafletKind::RestartArguments() const {
    return {std::to_string(Chapter)};
}

void LeafletKind::PlaceProgressBar(ProgressBar& bar, int canvasWidth) const {
    bar.Top = 30;
    bar.Left = canvasWidth - 200 - 30;
}

void LeafletKind::ShowLeaflet(std::uint8_t chapter) {
    Chapter = chapter;
    // The list drawn before is gone: no row to open until the new one is there.
    RowCursor.Reset(0);
    TAlbert_Obj& albert = Albert();

    FitWindow(1000, CompactScreen ? 560 : 800);
    Canvas& c = canvas();
    const int w = c.Width();
    const int h = c.Height();
    FillCanvas(c, kKindBackground);
    DrawPanel(w / 2, h / 2, w - 40, h - 40);
    SetLeafletFont(c, 24, fsBold, kDarkBlue);
    c.pen = {kDarkBlue, 1, true};
    c.MoveTo(30, 65);
    c.LineTo(w - 30, 65);
    DrawAlbertLogo(c, 30, 20);

    bool chapters = false;
    std::string name;
    std::int32_t count = 0;
    std::int32_t code = 0;
    {
        // The page-load bar top right while the leaflet downloads.
        const PageLoadScope loading = PageLoad();
        Present();
        chapters = albert.LoadChapters() != 0;
        if (chapters) {
            WaitCursor hourglass;
            code = albert.LoadChapterGoods(chapter, name, count);
        }
    }
    if (!chapters) {
        albert.Zbozi.clear();
        AnnounceErrorInPlace("Albert: nebyly načteny žádné kapitoly..."_cz, 0,
                             SourceNotSet(Servers().Web.Letaky, DefaultServers().Web.Letaky)
                                 ? kServersPageTitle
                                 : "");
        return;
    }

    SetLeafletFont(c, 12, fsBold, kDarkBlue);
    const std::string validity = FitTextToWidth(
        c, code != 0 ? "Chyba: " + std::to_string(code) : "Platnost: " + albert.Platnost,
        kStatusWidth);
    const std::string goodsCount =
        FitTextToWidth(c, std::string("Počet zboží: "_cz) + std::to_string(count), kStatusWidth);
    DrawText(c, w - 30, 20, 0, validity, haRight, vaTop);
    DrawText(c, w - 30, 40, 0, goodsCount, haRight, vaTop);
    // The chapter's name stays centred, clear of the logo and of the status lines.
    const int statusLeft = w - 30 - std::max(c.TextWidth(validity), c.TextWidth(goodsCount));
    const int half = std::min(w / 2 - (30 + kAlbertWidth + 10), statusLeft - 10 - w / 2);
    SetLeafletFont(c, 20, fsBold, kGreen);
    DrawTextInWidth(c, w / 2, 25, UpperCz(name), 2 * std::max(half, 0), haCenter, vaTop);

    const int rows =
        std::clamp(std::min<int>(count, static_cast<int>(albert.Zbozi.size())), 0, kMaxRows);
    const int pitch = PlaceOfRow(0).pitch;
    RowCursor.Setup(&c, rows, CompactScreen ? 89 : 94, pitch, 30);
    for (int i = 0; i < rows; ++i) {
        const TTZbozi& product = albert.Zbozi[static_cast<std::size_t>(i)];
        DrawRow(c, i, product, albert.IsWatched(product.Nazev));
    }
    std::vector<std::string> labels;
    int selected = -1;
    for (int key = 0; key < static_cast<int>(albert.Klavesy.size()); ++key) {
        const std::int32_t shown = albert.Klavesy[static_cast<std::size_t>(key)];
        if (shown < 0) continue;
        if (shown == chapter && selected < 0) selected = key;
        labels.push_back(albert.ChapterName(shown));
    }
    Host().DrawNavigationBar(labels, std::max(selected, 0), &kActions);
    Present();

    // The goods are spoken as soon as they show; the pictures follow, all fetched at the same
    // time, each within the download time (never one stalled picture after another).
    if (code == 0) {
        TWavy& speech = Speech();
        speech.BeginPhrase();
        speech.AddSnippet("_nalezeno.snd");
        speech.SayNumber(count);
        speech.AddSnippet("_zbozi.snd");
        speech.EndPhrase();
    }
    std::vector<std::string> urls;
    std::vector<int> rowOfUrl;
    for (int i = 0; i < rows; ++i) {
        std::string url = PictureUrl(albert.Zbozi[static_cast<std::size_t>(i)]);
        if (url.empty()) continue;
        urls.push_back(std::move(url));
        rowOfUrl.push_back(i);
    }
    const std::vector<std::string> pictures =
        urls.empty() ? std::vector<std::string>() : DownloadFiles(urls, kMaxRows);
    for (std::size_t k = 0; k < pictures.size(); ++k) DrawPicture(c, rowOfUrl[k], pictures[k]);
    // No picture covers a description.
    for (int i = 0; i < rows; ++i) DrawDescription(c, i, albert.Zbozi[static_cast<std::size_t>(i)]);
    Present();

    if (code != 0) {
        // Over the rows, with the heading and the status line still in view.
        // The number alone tells the user nothing: the line names where the site is set.
        AnnounceErrorInPlace(std::string("Při načtení akčních slev nastala chyba číslo "_cz) +
                                 std::to_string(code),
                             code, kServersPageTitle);
    }
}
