/*
 * Builds the planner query, downloads the page with the portal login and cuts it into connections
 * and stops by searching for fixed HTML markers, without an HTML parser. The path runs
 * ReadJourneys → JourneysUrl → download → ReadJourneysPage → ReadConnection for each connection
 * piece → ReadConnectionStop for each stop piece. Each level shifts its child's negative code
 * (stop − 10, connection − 100), so the final number shows at which level and step reading
 * stopped. Any change in the page's markup or attribute order stops the markers from matching.
 */
#include "kinds/journeys/journeys_reader.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/servers.h"
#include "common/text_helpers.h"
#include "settings/ini.h"

namespace {

// The markers must match the page byte for byte. kSummaryMarker has no closing quote, so it
// matches any id that starts with "pata".
constexpr std::string_view kConnectionMarker = R"(<tr valign="top" id="spojeni">)";
constexpr std::string_view kSummaryMarker = R"(id="pata)";
constexpr std::string_view kDateMarker = R"(<div class="TxtMalyStred" id="datum">)";
constexpr std::string_view kStopMarker = R"(<td class="TxtZleva" nowrap rowspan="2" id="stanice">)";
constexpr std::string_view kArrivalMarker = R"(id="prijezd">)";
constexpr std::string_view kDepartureMarker = R"(id="odjezd">)";
constexpr std::string_view kInfoMarker = R"(<tr valign="top">)";
constexpr std::string_view kCellEnd = "</td>";

constexpr std::size_t npos = std::string_view::npos;

// The pieces of `text` behind each marker, empty ones skipped; the text in front of the first
// marker is the head and is not among them. `any` is false when the text holds nothing but
// markers (not even a head).
struct TPieces {
    std::vector<std::string_view> items;
    bool any = false;
};

// Example with marker "<m>": "<m>A<m><m>B" gives items A and B (the empty piece is skipped), and
// any starts false because the text begins with the marker. "<m><m>" gives no items and any false.
// Text with no marker at all gives no items but any true, so callers then read zero pieces instead
// of failing.
TPieces SplitAtMarker(std::string_view text, std::string_view marker) {
    TPieces result;
    std::size_t at = text.find(marker);
    result.any = at != 0 && !text.empty();
    while (at != npos) {
        const std::size_t start = at + marker.size();
        const std::size_t next = text.find(marker, start);
        const std::string_view piece = text.substr(start, next == npos ? npos : next - start);
        if (!piece.empty()) {
            result.items.push_back(piece);
            result.any = true;
        }
        at = next;
    }
    return result;
}

// Only these four ASCII blanks count; a non-breaking space is kept.
bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The page's line breaks and indentation around a text are not part of it.
std::string TrimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

// Scans left to right and copies the text between matches, so "&nbsp;&nbsp;" disappears
// completely.
std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(part); at != npos; at = text.find(part, from)) {
        out.append(text.substr(from, at - from));
        from = at + part.size();
    }
    out.append(text.substr(from));
    return out;
}

// Replacements are not scanned again. Example: ">>>" with ">>" → "\x02\x02" gives "\x02\x02>".
std::string ReplaceEvery(std::string_view text, std::string_view oldPart,
                         std::string_view newPart) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(oldPart); at != npos; at = text.find(oldPart, from)) {
        out.append(text.substr(from, at - from));
        out.append(newPart);
        from = at + oldPart.size();
    }
    out.append(text.substr(from));
    return out;
}

// The text of a cell: tags removed, blanks around it dropped.
std::string CellText(std::string_view html) {
    return TrimBlanks(HtmlToText(html));
}

// The footer is split at commas, and each piece is sorted into a field by the unit it contains.
// Example: "125 km, 1 hod 40 min, 150 Kč" sets Vzdalenost "125 km", Doba "1 hod 40 min" and Cena
// "150 Kč". A piece holding two units fills both fields, and a later piece overwrites an earlier
// one.
void ReadSummary(std::string_view html, TDoprava_Spoj& connection) {
    const std::string text = RemoveAll(HtmlToText(html), "&nbsp;");
    for (const std::string& raw : SeznamToPoleList(text, ',')) {
        const std::string piece = TrimBlanks(raw);
        if (Contains(piece, "km")) connection.Vzdalenost = piece;
        if (Contains(piece, "min") || Contains(piece, "hod")) connection.Doba = piece;
        if (Contains(piece, "Kč"_cz)) connection.Cena = piece;
    }
}

} // namespace

std::string EncodeDestination(std::string_view destination) {
    return PercentEncode(destination, true);
}

// Any nonzero direction becomes "do". Vozidla 0 turns on both vehicles, 1 only the train, 2 only
// the bus, and any other value neither. Only "HH:MM" of the time is sent ("09:05:00" → "09:05").
// The date goes in as given, without encoding.
std::string JourneysUrl(std::string_view date, std::string_view time, int direction,
                        std::string_view destination) {
    std::string url = Servers().Web.Portal + "/rezident/doprava_.php?smer=";
    url += direction != 0 ? "do" : "z";
    const int vehicles = Ini.Doprava.Vozidla;
    if (vehicles == 0 || vehicles == 1) url += "&vlak=on";
    if (vehicles == 0 || vehicles == 2) url += "&bus=on";
    url += "&datum=";
    url += date;
    url += "&cas=";
    url += time.substr(0, 5);
    url += "&stanice=";
    url += EncodeDestination(destination);
    return url;
}

// The stop is reset first, so a failed read leaves the fields up to the failing step filled and
// the rest empty. Each search starts where the previous one ended, so the page must keep the order
// name, arrival, departure, optional picture, information row.
int ReadConnectionStop(std::string_view piece, std::string_view date, TDoprava_Stanice& stop) {
    stop = TDoprava_Stanice{};
    stop.Datum = std::string(date);

    const std::size_t nameEnd = piece.find('<');
    if (nameEnd == npos) return -1;
    stop.Nazev = TrimBlanks(piece.substr(0, nameEnd));
    std::size_t pos = nameEnd;

    const std::size_t arrival = piece.find(kArrivalMarker, pos);
    if (arrival == npos) return -2;
    pos = arrival + kArrivalMarker.size();
    const std::size_t arrivalEnd = piece.find(kCellEnd, pos);
    if (arrivalEnd == npos) return -3;
    stop.Prijezd = CellText(piece.substr(pos, arrivalEnd - pos));
    pos = arrivalEnd + kCellEnd.size();

    const std::size_t departure = piece.find(kDepartureMarker, pos);
    if (departure == npos) return -4;
    pos = departure + kDepartureMarker.size();
    const std::size_t departureEnd = piece.find(kCellEnd, pos);
    if (departureEnd == npos) return -5;
    stop.Odjezd = CellText(piece.substr(pos, departureEnd - pos));
    pos = departureEnd + kCellEnd.size();

    // The vehicle picture names the vehicle by its id; the reading goes on from the departure.
    if (const std::size_t image = piece.find("<img", pos); image != npos) {
        // The offset + 4 skips the four characters of `id="`, so the value runs up to the next
        // quote.
        const std::size_t id = piece.find(R"(id=")", image + 4);
        if (id == npos) return -6;
        const std::size_t idEnd = piece.find('"', id + 4);
        if (idEnd == npos) return -7;
        stop.Prostredek = std::string(piece.substr(id + 4, idEnd - id - 4));
    }

    const std::size_t info = piece.find(kInfoMarker, pos);
    if (info == npos) return -8;
    pos = info + kInfoMarker.size();
    const std::size_t infoEnd = piece.find("</tr>", pos);
    if (infoEnd == npos) return -9;
    // Each line break becomes "@" (first, so that "<br>>>" keeps both); ">>" is text here, not
    // the end of a tag.
    std::string text = ReplaceEvery(piece.substr(pos, infoEnd - pos), "<br>", "@");
    // The placeholder must not occur in the page text itself, or it would come out as ">>" as
    // well.
    text = ReplaceEvery(text, ">>", "\x02\x02");
    stop.Info = ReplaceEvery(CellText(text), "\x02\x02", ">>");
    return 0;
}

// The summary runs from the '>' after its marker to the end of the piece. The body ends before the
// last "<tr" ahead of the marker, which drops the footer's own row from the stop search.
int ReadConnection(std::string_view piece, TDoprava_Spoj& connection) {
    connection = TDoprava_Spoj{};

    const std::size_t summary = piece.find(kSummaryMarker);
    if (summary == npos) return -1;
    const std::size_t summaryText = piece.find('>', summary);
    if (summaryText == npos) return -2;
    ReadSummary(piece.substr(summaryText + 1), connection);

    std::string_view body = piece.substr(0, summary);
    const std::size_t lastRow = body.rfind("<tr");
    if (lastRow == npos) return -3;
    body = body.substr(0, lastRow);

    const std::size_t date = body.find(kDateMarker);
    if (date == npos) return -4;
    const std::size_t dateText = date + kDateMarker.size();
    const std::size_t dateEnd = body.find("</div>", dateText);
    if (dateEnd == npos) return -5;
    connection.Datum = std::string(body.substr(dateText, dateEnd - dateText));

    // The stops follow the date.
    const TPieces stops = SplitAtMarker(body.substr(dateEnd + 6), kStopMarker);
    if (!stops.any) return -6;
    connection.Zastavky.resize(stops.items.size());
    for (std::size_t i = 0; i < stops.items.size(); ++i) {
        const int r = ReadConnectionStop(stops.items[i], connection.Datum, connection.Zastavky[i]);
        if (r < 0) return r - 10;
    }
    return static_cast<int>(connection.Zastavky.size());
}

// One unreadable connection clears everything read so far, so a page yields either all its
// readable connections or only a code.
int ReadJourneysPage(TDoprava& result, std::string_view page) {
    result.Spoje.clear();
    if (page.empty()) return -1;
    const TPieces connections = SplitAtMarker(page, kConnectionMarker);
    if (!connections.any) return -2;
    result.Spoje.reserve(connections.items.size());
    for (const std::string_view piece : connections.items) {
        TDoprava_Spoj connection;
        const int r = ReadConnection(piece, connection);
        if (r < 0) {
            result.Spoje.clear();
            return r - 100;
        }
        // Without a stop there is no departure or arrival to show or speak.
        if (r > 0) result.Spoje.push_back(std::move(connection));
    }
    return static_cast<int>(result.Spoje.size());
}

int ReadJourneys(TDoprava& result, std::string_view date, std::string_view time, int direction,
                 int destinationIndex) {
    result.Spoje.clear();
    const TPoleString& destinations = Ini.Doprava.Destinace;
    // An empty destination list also returns −1, the same code as an empty page.
    if (destinations.empty()) return -1;
    // An index outside the list falls back to the first destination without any error.
    if (destinationIndex < 0 || static_cast<std::size_t>(destinationIndex) >= destinations.size())
        destinationIndex = 0;
    const std::string url = JourneysUrl(date, time, direction,
                                        destinations[static_cast<std::size_t>(destinationIndex)]);
    const TServeryWeb& web = Servers().Web;
    const std::string page = DownloadTextWithLogin(url, web.PortalUzivatel, web.PortalHeslo);
    return ReadJourneysPage(result, page);
}
