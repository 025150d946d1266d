// The Kino Svět schedule page.

#include <string>

#include "common/string_routines.h"
#include "kinds/television/page_text.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"

namespace {

using namespace tv;

constexpr std::string_view kProgram = R"(<div class="program">)";

TTPorad_Separ ReadRow(std::string_view cut) {
    const std::string row = RemoveTabsAndBreaks(cut);
    TTPorad_Separ programme;
    // A programme without its time keeps an empty start, which is no time of day: it neither
    // runs now nor opens a new day.
    std::string_view time = row;
    if (SkipPast(time, R"(<span class="time">)") && Contains(time, "</span>"))
        programme.Zacatek = StartField(StripTags(Clip(InFrontOf(time, "</span>"), kMaxTitleHtml)));
    if (const std::string_view link = LinkField(FirstLink(row)); !link.empty())
        programme.Odkaz = SiteAddress(TvSite::KinoSvet) + std::string(link);
    programme.Nazev = StripTags(Clip(Between(row, "<h2>", "</h2>"), kMaxTitleHtml));
    return programme;
}

} // namespace

bool tv::ReadKinoSvet(std::string_view name, std::string_view page,
                      std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    // Nothing at all is a failed download, not a day without programmes.
    if (page.empty()) return false;

    const std::string_view text = InFrontOf(page, R"(<div id="calendar">)");
    // Each programme block runs to its title's "</h2>". A block whose "</h2>" lies behind the
    // next block has no title of its own and gives no row: it would take the next one's title.
    // Both searches go on from where they stopped, so the page is read once.
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t titleEnd = 0; // in front of every block: not yet looked for
    for (std::size_t at = text.find(kProgram);
         at != npos && programmes.size() < static_cast<std::size_t>(kMaxProgrammes);) {
        const std::size_t from = at + kProgram.size();
        const std::size_t next = text.find(kProgram, from);
        if (titleEnd < from) titleEnd = text.find("</h2>", from);
        if (titleEnd == npos) break;
        if (next == npos || next > titleEnd)
            programmes.push_back(ReadRow(text.substr(from, titleEnd + 5 - from)));
        at = next;
    }

    FinishSchedule(name, programmes, count);
    return true;
}

bool ReadKinoSvetSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count) {
    const auto [name, page] = StartReading(input, programmes, count);
    return tv::ReadKinoSvet(name, page, programmes, count);
}
