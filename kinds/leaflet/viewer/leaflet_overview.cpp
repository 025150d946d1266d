// The leaflet viewer's lists: the chapters read side by side on copies of the leaflet object, and
// the lines built from them.

#include "kinds/leaflet/viewer/leaflet_overview.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "common/cp1250.h"
#include "common/string_routines.h"
#include "settings/ini.h"

namespace {

// Reads the chapters `which` of `load`, each with LoadChapterGoods on a copy of `leaflet`, up to
// kLeafletChaptersAtOnce at a time (the calling thread is one of them).
void LoadChapters(const TAlbert_Obj& leaflet, TLeafletLoad& load,
                  const std::vector<std::size_t>& which, const LeafletProgress& progress,
                  const std::atomic<bool>* stop) {
    // `next` hands out positions in `which`: each thread takes one with next++, so every chapter
    // is read by exactly one thread. `done` counts finished chapters; progress may arrive from any
    // thread, in any order.
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    const int total = static_cast<int>(which.size());
    const auto work = [&] {
        // Each thread reads on its own copy, because every chapter's goods are taken out of the
        // reader's own Zbozi after the call.
        TAlbert_Obj reader = leaflet;
        // The store is chosen through the browser, which only the window thread may run.
        reader.ProdejnaVybrana = true;
        // Three chapters on two threads: they take 0 and 1, the first to finish takes 2, and the
        // next takes (3, then 4) end both loops.
        for (std::size_t i = next++; i < which.size(); i = next++) {
            TLeafletChapter& chapter = load.Kapitoly[which[i]];
            // Cleared first, so a chapter skipped on stop holds no goods from an earlier read.
            chapter.Zbozi.clear();
            if (stop && stop->load()) {
                // -1 is also the code of a failed download, so ChapterError and NothingDownloaded
                // treat a skipped chapter as one that could not be downloaded.
                chapter.Kod = -1;
            } else {
                std::string name;
                std::int32_t count = 0;
                chapter.Kod =
                    reader.LoadChapterGoods(static_cast<std::int32_t>(which[i]), name, count);
                chapter.Zbozi = std::move(reader.Zbozi);
            }
            // ++done yields this thread's own new count, so two threads never report the same
            // number.
            const int finished = ++done;
            if (progress) progress(finished, total);
        }
    };
    std::vector<std::thread> helpers;
    // With 2 chapters and 4 at once, wanted is 2: one helper plus the caller. With none, no helper
    // starts and work returns at once.
    const std::size_t wanted = std::min<std::size_t>(kLeafletChaptersAtOnce, which.size());
    for (std::size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer helpers: the calling thread reads the rest
        }
    }
    // The caller reads too, then joins every helper; the join must come before returning, because
    // work holds locals and `load` by reference.
    work();
    for (std::thread& helper : helpers) helper.join();
}

// Only the chapter and text are set; the window stretches a line with an empty Cena across the
// price columns.
TLeafletRow MessageRow(std::string chapter, std::string_view text, bool error) {
    TLeafletRow row;
    row.Kapitola = std::move(chapter);
    row.Zbozi = std::string(text);
    row.Chyba = error;
    return row;
}

std::string Price(double value) {
    return FormatFixed(value, 2, ",") + std::string(" Kč"_cz);
}

TLeafletRow ProductRow(const std::string& chapter, const TTZbozi& product, bool watched) {
    TLeafletRow row;
    row.Kapitola = chapter;
    row.Zbozi = product.Nazev;
    row.Cena = Price(product.Cena);
    // As the leaflet kind draws it: without a price before the discount the offer is a "super
    // cena".
    if (product.CenaPred > 0.1) {
        row.CenaPred = Price(product.CenaPred);
        row.Sleva = std::string("– "_cz) + std::to_string(product.Sleva) + " %";
    } else {
        row.Sleva = "super cena";
    }
    row.Popis = product.Popis;
    row.Hlidane = watched;
    return row;
}

// What a chapter's code of LoadChapterGoods means, for the user.
std::string ChapterError(std::int32_t code) {
    std::string_view what;
    if (code == -1)
        what = "Kapitolu se nepodařilo stáhnout"_cz;
    else if (code == -2 || code == -3)
        what = "Stránka kapitoly nemá očekávaný obsah"_cz;
    else if (code == -5)
        what = "V kapitole není žádné zboží ani po výběru prodejny"_cz;
    else if (code > 0)
        what = "Část zboží kapitoly se nepodařilo přečíst"_cz;
    else
        what = "Kapitolu se nepodařilo přečíst"_cz;
    // Code 3 gives the partial-read text followed by " (chyba číslo 3)."; -4 and 0 fall to the
    // general text.
    return std::string(what) + std::string(" (chyba číslo "_cz) + std::to_string(code) + ").";
}

} // namespace

// An exact, case-sensitive match; any other word, the empty one included, gives std::nullopt.
std::optional<LeafletViewMode> ParseLeafletViewMode(std::string_view word) {
    if (word == "vypis") return LeafletViewMode::Vypis;
    if (word == "vyber") return LeafletViewMode::Vyber;
    return std::nullopt;
}

TLeafletLoad LoadLeaflet(const TAlbert_Obj& leaflet, const LeafletProgress& progress,
                         const std::atomic<bool>* stop) {
    TLeafletLoad load;
    TAlbert_Obj reader = leaflet;
    load.PocetKapitol = reader.LoadChapters();
    // A failed list (negative) or an empty one returns with no chapters, leaving Kapitoly empty.
    if (load.PocetKapitol <= 0) return load;
    // A list of 230 chapters reads 200 and leaves Vynechano at 30.
    const auto count = static_cast<std::size_t>(std::min(load.PocetKapitol, kLeafletMaxChapters));
    load.Vynechano = load.PocetKapitol - static_cast<std::int32_t>(count);
    load.Kapitoly.resize(count);
    std::vector<std::size_t> which(count);
    for (std::size_t i = 0; i < count; ++i) {
        which[i] = i;
        // Names come from this one reader before any thread starts.
        load.Kapitoly[i].Nazev = reader.ChapterName(static_cast<std::int32_t>(i));
    }
    // The reader, not `leaflet`, is passed, so each thread's copy starts from the object that has
    // read the chapter list.
    LoadChapters(reader, load, which, progress, stop);
    return load;
}

bool NeedsStoreChoice(const TLeafletLoad& load) {
    return std::any_of(load.Kapitoly.begin(), load.Kapitoly.end(),
                       [](const TLeafletChapter& chapter) { return chapter.Kod == -5; });
}

void ReloadChaptersWithoutGoods(const TAlbert_Obj& leaflet, TLeafletLoad& load,
                                const LeafletProgress& progress, const std::atomic<bool>* stop) {
    // Only chapters still at -5 are read again; the others keep their goods and codes.
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < load.Kapitoly.size(); ++i)
        if (load.Kapitoly[i].Kod == -5) which.push_back(i);
    LoadChapters(leaflet, load, which, progress, stop);
}

bool NothingDownloaded(const TLeafletLoad& load) {
    // A failed chapter list counts as nothing downloaded; an empty list does not, as Kapitoly is
    // then empty.
    if (load.PocetKapitol < 0) return true;
    return !load.Kapitoly.empty() &&
           std::all_of(load.Kapitoly.begin(), load.Kapitoly.end(),
                       [](const TLeafletChapter& chapter) { return chapter.Kod == -1; });
}

bool HasWatchList() {
    return std::any_of(Ini.Albert.Hlidat.begin(), Ini.Albert.Hlidat.end(),
                       [](const std::string& item) { return !item.empty(); });
}

std::vector<TLeafletRow> BuildLeafletRows(LeafletViewMode mode, const TLeafletLoad& load,
                                          const TAlbert_Obj& leaflet) {
    // This check comes first, so a Vyber without a watch list gives this single line even for the
    // empty load StartLoading passes.
    if (mode == LeafletViewMode::Vyber && !HasWatchList())
        return {MessageRow("", "Seznam hlídaného zboží je prázdný."_cz, false)};
    if (load.PocetKapitol < 0)
        return {MessageRow("", "Leták se nepodařilo stáhnout: server letáků neodpovídá."_cz, true)};
    if (load.PocetKapitol == 0)
        return {MessageRow("", "Albert: nebyly načteny žádné kapitoly..."_cz, true)};

    std::vector<TLeafletRow> rows;
    bool anyProduct = false;
    for (std::size_t i = 0; i < load.Kapitoly.size(); ++i) {
        const TLeafletChapter& chapter = load.Kapitoly[i];
        // An unnamed third chapter (index 2) is shown as "Kapitola 3".
        const std::string name = chapter.Nazev.empty()
                                     ? std::string("Kapitola ") + std::to_string(i + 1)
                                     : chapter.Nazev;
        for (const TTZbozi& product : chapter.Zbozi) {
            // A block that could not be read keeps its place as an empty product.
            if (product == TTZbozi{}) continue;
            const bool watched = leaflet.IsWatched(product.Nazev);
            if (mode == LeafletViewMode::Vyber && !watched) continue;
            rows.push_back(ProductRow(name, product, watched));
            anyProduct = true;
        }
        // The error line comes after the goods the chapter still has, as a positive code leaves
        // some read.
        if (chapter.Kod != 0) rows.push_back(MessageRow(name, ChapterError(chapter.Kod), true));
    }
    if (mode == LeafletViewMode::Vyber && !anyProduct)
        rows.insert(rows.begin(), MessageRow("", "V letáku není žádné hlídané zboží."_cz, false));
    return rows;
}
