// The Spektrum and Spektrum Home schedule pages.

#include <string>

#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/string_routines.h"
#include "kinds/television/page_text.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"

namespace {

using namespace tv;

// Shorthand for the not-found position returned by the string_view finds below.
constexpr std::size_t npos = std::string_view::npos;

// "12 prosince": how the page heads today's table.
std::string TodaysDateKey() {
    // Today's date is read once per call, so a page fetched just before midnight is searched for
    // the new day's heading.
    const TDayMonthYear today = DecodeDayMonthYear(Today());
    // std::to_string gives the day without a leading zero, e.g. day 5 of a month gives "5 "
    // followed by the lower-case month name.
    return std::to_string(today.day) + " " + CzechMonthName(today.month, true, ncLower);
}

// The text of the next cell, from its "<td" to its "</td>" without the opening tag; `row`
// continues behind the "</td>". False when the row holds no further whole cell.
bool NextCell(std::string_view& row, std::string_view& cell) {
    const std::size_t open = row.find("<td");
    const std::size_t close = row.find("</td>");
    // A "</td>" before the next "<td" means the row has no whole cell left.
    if (open == npos || close == npos || close < open) return false;
    // The cell runs from its "<td" to its "</td>": for `<td class="t">20:15</td>` the opening is
    // at 0 and the closing at 19, so the cell is `<td class="t">20:15` and the row loses its first
    // 24 characters.
    cell = row.substr(open, close - open);
    row.remove_prefix(close + 5);
    const std::size_t tagEnd = cell.find('>');
    if (tagEnd == npos) return false;
    // Dropping everything through the first '>' leaves "20:15" from the example above.
    cell.remove_prefix(tagEnd + 1);
    return true;
}

TTPorad_Separ ReadRow(std::string_view cut, TvSite site) {
    // Tabs and line breaks are removed before the cells are cut, so the fields taken from them
    // contain neither.
    const std::string text = RemoveTabsAndBreaks(cut);
    std::string_view row = text;
    TTPorad_Separ programme;
    std::string_view cell;
    // A row without any cell still yields an empty programme, which the caller adds to the list.
    if (!NextCell(row, cell)) return programme;
    programme.Zacatek = StartField(RemoveSpaces(Clip(cell, kMaxTitleHtml)));
    // The id is looked for in the row after the first cell, up to the next quote; the detail
    // address is built only when LinkField gives a non-empty id.
    if (const std::string_view id = LinkField(Between(row, "ScheduleId=", "\"")); !id.empty())
        programme.Odkaz = SiteAddress(site) + "/TitleDetail.aspx?ScheduleId=" + std::string(id);
    // The title comes from the second cell; a row with a single cell keeps an empty title.
    if (NextCell(row, cell)) programme.Nazev = TrimSpaces(StripTags(Clip(cell, kMaxTitleHtml)));
    return programme;
}

} // namespace

bool tv::ReadSpektrum(std::string_view name, std::string_view page,
                      std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    // Only the exact name "Spektrum Home" selects that site; any other name takes the Spektrum
    // address for the detail links.
    const TvSite site = name == "Spektrum Home" ? TvSite::SpektrumHome : TvSite::Spektrum;

    std::string_view table = page;
    // The schedule is located by today's date heading, e.g. "12 prosince"; without it the page has
    // no table for today.
    if (!SkipTo(table, TodaysDateKey())) return false;
    if (!SkipPast(table, "</tr>")) return false; // the heading row
    const std::size_t end = table.find("</table>");
    if (end == npos) return false;
    // The search for rows stops at the end of this table, so later tables are never read.
    table = table.substr(0, end);

    // Stops after kMaxProgrammes rows, even when the table holds more.
    while (programmes.size() < static_cast<std::size_t>(kMaxProgrammes)) {
        const std::size_t open = table.find("<tr>");
        const std::size_t close = table.find("</tr>");
        if (open == npos || close == npos || close < open) break;
        // Only the exact text "<tr>" opens a row; the four characters of that tag are cut off
        // before the row is read.
        programmes.push_back(ReadRow(table.substr(open + 4, close - open - 4), site));
        table.remove_prefix(close + 5);
    }

    FinishSchedule(name, programmes, count);
    // Returns true even when no row was read, provided the date heading, its row end and the table
    // end were all found.
    return true;
}

bool ReadSpektrumSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count) {
    // StartReading returns the channel name and the page text of the reader input used below.
    const auto [name, page] = StartReading(input, programmes, count);
    return tv::ReadSpektrum(name, page, programmes, count);
}
