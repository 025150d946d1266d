#include "kinds/departures/departures_reader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/text_helpers.h"
#include "settings/ini.h"

namespace {

constexpr std::string_view kRowEnd = "</tr>";
constexpr std::string_view kCellEnd = "</td>";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The text from the first marker on; the whole text when the marker does not occur.
std::string_view FromFirst(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    return at == std::string_view::npos ? text : text.substr(at);
}

// The text in front of the first marker; the whole text when the marker does not occur.
std::string_view BeforeFirst(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    return at == std::string_view::npos ? text : text.substr(0, at);
}

// The next cell of a row: the text before the first "</td>" without its opening tag (everything
// up to and including its first ">"), at most kMaxCellText characters of it; the row continues
// behind that "</td>". Empty, with the row used up, when no "</td>" is left.
std::string_view NextCell(std::string_view& row) {
    const std::size_t end = row.find(kCellEnd);
    if (end == std::string_view::npos) {
        row = {};
        return {};
    }
    std::string_view cell = row.substr(0, end);
    row.remove_prefix(end + kCellEnd.size());
    if (const std::size_t tagEnd = cell.find('>'); tagEnd != std::string_view::npos)
        cell.remove_prefix(tagEnd + 1);
    return cell.substr(0, kMaxCellText);
}

// Every occurrence of `part` removed in one pass from the left, as DeleteAll does, without a
// second copy of the text: what is kept moves forward over what has been read.
void DeleteAllInPlace(std::string& text, std::string_view part) {
    std::size_t kept = 0;
    std::size_t read = 0;
    for (std::size_t at; (at = text.find(part, read)) != std::string::npos;
         read = at + part.size()) {
        // Before the first removal what is kept already stands in its place (and a copy onto
        // itself would overlap).
        if (kept != read) std::copy(text.begin() + read, text.begin() + at, text.begin() + kept);
        kept += at - read;
    }
    if (read == 0) return;
    std::copy(text.begin() + read, text.end(), text.begin() + kept);
    text.resize(kept + (text.size() - read));
}

int MillisecondsOfDay(TDateTime time) {
    const TimeParts t = DecodeTime(time);
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

constexpr int kDayMilliseconds = 24 * 60 * 60 * 1000;

// Milliseconds from the time of day of `now` to the departure, negative for one that has left; a
// departure more than 12 hours before now is tomorrow's and counts across midnight. None when the
// text is not a time of day.
std::optional<int> MillisecondsUntil(std::string_view departureTime, TDateTime now) {
    const std::optional<TDateTime> time = ParseTime(departureTime);
    if (!time) return std::nullopt;
    int until = SecondsOfDay(*time) * 1000 - MillisecondsOfDay(now);
    if (until < -kDayMilliseconds / 2) until += kDayMilliseconds;
    return until;
}

} // namespace

std::string DeparturesUrl(std::string_view portal, std::string_view stopName) {
    std::string url(portal);
    url += "/rezident/mhd_.php?tram=on&trol=on&bus=on&stanice_edit=";
    url += PercentEncode(stopName, true);
    return url;
}

bool ReadDepartureTable(std::string& page, TDepartureRows& rows,
                        std::vector<TTOdj_Separ>& departures, int& count) {
    rows.clear();
    departures.clear();
    count = 0;

    // The page is cleaned in place pass after pass, never copied.
    std::erase_if(page, [](char c) { return c == '\n' || c == '\r'; });
    DeleteAllInPlace(page, "<BR>");
    DeleteAllInPlace(page, "<br>");

    std::string_view rest = page;
    const std::size_t heading = rest.find("Odjezdy ze zastávky"_cz);
    if (heading == std::string_view::npos) return false;
    rest.remove_prefix(heading);
    const std::size_t table = rest.find(R"(<tr valign="top">)");
    if (table == std::string_view::npos) return false;
    rest.remove_prefix(table);

    // Each row runs up to and including its "</tr>"; the search goes on behind it, so the page
    // is read once however many rows it has.
    while (static_cast<int>(rows.size()) < kMaxDepartureRows) {
        const std::size_t end = rest.find(kRowEnd);
        if (end == std::string_view::npos) break;
        rows.push_back(rest.substr(0, end + kRowEnd.size()));
        rest.remove_prefix(end + kRowEnd.size());
    }

    const TDateTime now = Now();
    for (const std::string_view row : rows) {
        TTOdj_Separ departure;
        SplitDepartureRow(row, departure);
        if (MillisecondsUntil(departure.Odjezd, now).value_or(0) > 0)
            departures.push_back(std::move(departure));
    }
    count = static_cast<int>(departures.size());
    return true;
}

void SplitDepartureRow(std::string_view row, TTOdj_Separ& departure) {
    row = BeforeFirst(FromFirst(row, "<td"), kRowEnd);
    departure.Smer = NextCell(row);
    departure.Odjezd = NextCell(row);
    departure.Linka = NextCell(row);
    const std::string_view vehicle = NextCell(row);

    departure.Druh = VehicleKind::Tram;
    if (Contains(vehicle, "tram")) departure.Druh = VehicleKind::Tram;
    if (Contains(vehicle, "bus")) departure.Druh = VehicleKind::Bus;
    if (Contains(vehicle, "trol")) departure.Druh = VehicleKind::Trolleybus;
    departure.Bezbarier = Contains(vehicle, "bezbarier.gif");
}

bool IsTowardsCity(std::string_view direction) {
    for (const std::string& entry : Ini.MHD.SmerMesto)
        if (!entry.empty() && Contains(direction, entry)) return true;
    return false;
}

int SecondsUntilDeparture(std::string_view departureTime, TDateTime now) {
    return std::abs(MillisecondsUntil(departureTime, now).value_or(0)) / 1000;
}

int MinutesUntilDeparture(std::string_view departureTime, TDateTime now) {
    const int seconds = SecondsUntilDeparture(departureTime, now);
    int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (rest > 30 || (rest == 30 && minutes % 2 == 1)) ++minutes;
    return minutes;
}
