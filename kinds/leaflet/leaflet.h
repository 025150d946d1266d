#pragma once
// The supermarket leaflet: this week's (or next week's) leaflet of the chosen store family, its
// chapters and the goods of one chapter, read from the leaflet site's pages as text. One object
// for the whole process; the leaflet kind, its detail window and the leaflet viewer read it.
// All texts are Windows-1250.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/pole_string.h"

// One product of the leaflet.
struct TTZbozi {
    std::string Nazev;         // name as printed in the leaflet
    std::string Popis;         // description (pack size, notes), tags removed, " •" bullets
    std::string Obrazek;       // picture path on the leaflet site (site-relative)
    double CenaPred = 0;       // price before the discount, CZK; 0 when the leaflet gives none
    double Cena = 0;           // the promotional price, CZK
    std::int32_t Sleva = 0;    // discount in per cent; 0 without a price before the discount
    std::string Jednotka;      // unit of the pack size: "g", "kg", "ks", "l" or "ml"
    double Mnozstvi = 0;       // pack size in Jednotka; 0 when none was found
    double CenaZaJednotku = 0; // price per JednotkaCeny, CZK
    std::string JednotkaCeny;  // "kg" for "g", "l" for "ml", otherwise Jednotka

    bool operator==(const TTZbozi&) const = default;
};
using TZbozi = std::vector<TTZbozi>;

// No leaflet comes near these: entries of a page beyond them are not read (a hostile page of a
// million entries would otherwise cost many times its size).
inline constexpr std::size_t kLeafletMaxListedChapters = 1000; // chapter names kept
inline constexpr std::size_t kLeafletMaxGoods = 2000;          // product blocks of one chapter

class TAlbert_Obj {
public:
    // The chapter index each digit key 0-9 shows; -1: none.
    std::array<std::int32_t, 10> Klavesy{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Next week's leaflet instead of this week's.
    bool PristiTyden = false;
    // The goods of the chapter last loaded, watched goods first.
    TZbozi Zbozi;
    // The leaflet's chapter names, in page order.
    TPoleString Kapitoly;
    // The validity text of the leaflet, from the chapter page's heading.
    std::string Platnost;
    // The store was already chosen on the leaflet site in this process.
    bool ProdejnaVybrana = false;

    // The leaflet's week number: the ISO week, one less on Monday and Tuesday (a leaflet week
    // begins on Wednesday), one more for next week's leaflet.
    std::int32_t LeafletWeek() const;
    // The leaflet's address and the address of one of its chapter pages.
    std::string LeafletUrl() const;
    std::string ChapterUrl(std::int32_t chapter) const;
    // True when next week's leaflet can already be downloaded.
    bool NextWeekLeafletExists() const;

    // Reads the chapter list into Kapitoly and gives the digit keys to the chapters shown: the
    // number of chapters listed (skipped ones and those beyond kLeafletMaxListedChapters, whose
    // names are not kept, included), -1 when the page could not be downloaded.
    std::int32_t LoadChapters();
    // LoadChapters on a page already downloaded: the number of chapters.
    std::int32_t ReadChapterList(std::string_view page);
    // Reads one chapter's goods into Zbozi and the validity into Platnost: 0, or -1 page not
    // downloadable, -2 no heading, -3 heading not closed, -5 no goods even after choosing the
    // store, i * 100 + step for the first product block i that could not be read.
    std::int32_t LoadChapterGoods(std::int32_t chapter, std::string& chapterName,
                                  std::int32_t& count);
    // LoadChapterGoods on a page already downloaded, without choosing the store: the same codes,
    // -5 as soon as the page holds no goods.
    std::int32_t ReadChapterPage(std::string page, std::int32_t chapter, std::string& chapterName,
                                 std::int32_t& count);
    // Reads one product block: 0, or the step that failed (1-4, 7, 8, 9).
    static std::int32_t ParseGoodsBlock(std::string_view text, TTZbozi& product);
    // The pack size written in a description: its unit ("ks" when none) and quantity (0 when
    // none).
    static void FindQuantity(std::string_view description, std::string& unit, double& quantity);

    // Whether a product is on the watch list, and whether a chapter is not on the skip list
    // (both compared upper-cased, Czech letters included).
    bool IsWatched(std::string_view name) const;
    bool IsChapterShown(std::string_view name) const;
    // The name of a chapter; empty for an index Kapitoly does not hold.
    std::string ChapterName(std::int32_t chapter) const;
    // Chooses the store on the leaflet site through the hidden browser, so that the following
    // downloads see that store's leaflet.
    void SelectStore();
};

// The leaflet object of this process.
TAlbert_Obj& Albert();
