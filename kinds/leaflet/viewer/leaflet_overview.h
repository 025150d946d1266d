#pragma once
// The lists of the leaflet viewer: every chapter of this week's leaflet read with the leaflet
// readers, and the lines built from them. Texts are Windows-1250.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/leaflet/leaflet.h"

enum class LeafletViewMode {
    Vypis, // the goods of every chapter
    Vyber, // only the watched goods (Ini.Albert.Hlidat)
};

// The mode named by the program's parameter ("vypis" or "vyber"); std::nullopt for another word.
std::optional<LeafletViewMode> ParseLeafletViewMode(std::string_view word);

// One chapter as LoadChapterGoods left it.
struct TLeafletChapter {
    std::string Nazev;
    std::int32_t Kod = 0; // LoadChapterGoods' code
    TZbozi Zbozi;         // the goods read, watched first; empty for a product that failed
};

// The whole leaflet: LoadChapters' result and each chapter in page order.
struct TLeafletLoad {
    std::int32_t PocetKapitol = 0; // -1 when the chapter list could not be downloaded
    std::vector<TLeafletChapter> Kapitoly;
    std::int32_t Vynechano = 0; // listed chapters beyond kLeafletMaxChapters, not read
};

// No leaflet has more chapters than this; a contents list that names more is read only so far.
inline constexpr int kLeafletMaxChapters = 200;

// Called from a loading thread after each chapter: how many are done, of how many.
using LeafletProgress = std::function<void(int done, int total)>;

// How many chapter pages are downloaded at the same time.
inline constexpr int kLeafletChaptersAtOnce = 4;

// Reads the chapter list and every chapter's goods with copies of `leaflet`, a few chapters at a
// time; safe on any thread, as it never chooses the store (that needs the browser, which lives on
// the window thread): a chapter without goods ends with -5, and ChooseStoreAndReload reads it
// again once the store is chosen. A set `stop` leaves the chapters not yet begun with -1. A dead
// site ends within the download timeouts of Servery.ini. Only the first kLeafletMaxChapters
// chapters are read.
TLeafletLoad LoadLeaflet(const TAlbert_Obj& leaflet, const LeafletProgress& progress = {},
                         const std::atomic<bool>* stop = nullptr);
// True when some chapter showed no goods: the leaflet site has no store chosen yet.
bool NeedsStoreChoice(const TLeafletLoad& load);
// Reads the chapters without goods again (after the store has been chosen), as LoadLeaflet does.
void ReloadChaptersWithoutGoods(const TAlbert_Obj& leaflet, TLeafletLoad& load,
                                const LeafletProgress& progress = {},
                                const std::atomic<bool>* stop = nullptr);

// True when nothing at all came from the leaflet site: neither the chapter list nor any chapter
// page could be downloaded.
bool NothingDownloaded(const TLeafletLoad& load);

// True when the watch list (Ini.Albert.Hlidat) holds an item: without one, Vyber has nothing to
// look for.
bool HasWatchList();

// One line of the viewer.
struct TLeafletRow {
    std::string Kapitola;
    std::string Zbozi;    // product name, or what went wrong
    std::string Cena;     // "59,90 Kč"
    std::string CenaPred; // price before the discount, empty without one
    std::string Sleva;    // "– 40 %", or "super cena" without a price before the discount
    std::string Popis;
    bool Hlidane = false; // a watched product
    bool Chyba = false;   // a line saying what went wrong
    bool operator==(const TLeafletRow&) const = default;
};

// Vypis: every chapter's goods in page order (watched first within a chapter, as the readers
// give them); Vyber: only the watched goods. A chapter that failed gives one line with its error
// (after the goods it still has, when only some blocks failed); a leaflet that could not be
// downloaded or has no chapters gives one line saying so, and so does a Vyber without any watched
// goods; a Vyber without a watch list is only the line saying that. The goods on `leaflet`'s
// watch list (IsWatched) are marked.
std::vector<TLeafletRow> BuildLeafletRows(LeafletViewMode mode, const TLeafletLoad& load,
                                          const TAlbert_Obj& leaflet);
