// The Czech Television schedule page.

#include <array>
#include <string>

#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/string_routines.h"
#include "kinds/television/page_text.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"

namespace {

using namespace tv;

constexpr std::size_t kMaxPieces = 100;
constexpr std::size_t kMaxRows = 101;
constexpr int kChannelTexts = 5;

// "sobota 12. 12. 2026": the weekday and the date as the page heads today's schedule.
std::string TodaysHeading() {
    const TDateTime today = Today();
    return CzechDayName(DayOfWeekIso(today), ncLower) + " " + Replace(DateText(today), ".", ". ");
}

// Pieces of a text cut at every occurrence of any of the markers, at most kMaxPieces, empty
// pieces left out.
TPoleString CutAt(std::string_view text, std::string_view marker1, std::string_view marker2) {
    static constexpr std::string_view kMark = "\x01";
    TPoleString pieces;
    SeznamToPole(Replace(Replace(text, marker1, kMark), marker2, kMark), kMark, pieces);
    if (pieces.size() > kMaxPieces) pieces.resize(kMaxPieces);
    return pieces;
}

// The channel texts (0 to 4: ČT 1, ČT 2, ČT 24, ČT Sport, Déčko and ČT art) a piece belongs to,
// as bits. The codes are looked for in this order, each found code taken out before the next
// search, so that "ct24" is not also read as "ct2". The piece itself stays as it is: its links
// and titles may hold a code too.
unsigned ChannelsOfPiece(std::string_view piece) {
    struct Code {
        std::string_view text;
        char mark;
    };
    static constexpr std::array<Code, 6> kCodes = {{{"ct1", '\x01'},
                                                    {"ct24", '\x03'},
                                                    {"ct2", '\x02'},
                                                    {"ctsport", '\x04'},
                                                    {"ctart", '\x05'},
                                                    {"decko", '\x05'}}};
    std::string marked(piece);
    std::erase_if(marked, [](char c) { return c >= '\x01' && c <= '\x05'; }); // page bytes
    for (const Code& code : kCodes) marked = Replace(marked, code.text, std::string(1, code.mark));
    unsigned channels = 0;
    for (int k = 0; k < kChannelTexts; ++k)
        if (Contains(marked, std::string(1, static_cast<char>(k + 1)))) channels |= 1u << k;
    return channels;
}

// A row begins with a time: the text in front of its first "<" holds a colon with a whole
// number in front of it.
bool IsRow(std::string_view piece) {
    const std::size_t tag = piece.find('<');
    if (tag == std::string_view::npos) return false;
    const std::string_view head = piece.substr(0, tag);
    const std::size_t colon = head.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (char c : head.substr(0, colon))
        if (c < '0' || c > '9') return false;
    return true;
}

TTPorad_Separ ReadRow(std::string_view piece) {
    const std::string row = RemoveTabsAndBreaks(piece);
    TTPorad_Separ programme;
    // The start is the time in front of the first tag (at most "HH:MM"), so that "9:15" does not
    // take the "<" behind it.
    programme.Zacatek = InFrontOf(row, "<").substr(0, 5);
    if (const std::string_view link = FirstLink(row); !link.empty())
        programme.Odkaz = SiteAddress(TvSite::CeskaTelevize) + std::string(link);
    std::string_view title = row;
    if (SkipTo(title, "<h4")) {
        const std::size_t end = title.find("</h4>");
        if (end != std::string_view::npos)
            programme.Nazev = RemoveTabsAndBreaks(StripTags(title.substr(0, end)));
    }
    return programme;
}

// The rows of one channel text, appended while fewer than kMaxRows are read.
void ReadRows(std::string_view text, std::vector<TTPorad_Separ>& programmes) {
    for (const std::string& piece :
         CutAt(text, R"(<span class="programmeTime">)", "právě běží "_cz)) {
        if (programmes.size() >= kMaxRows) return;
        if (IsRow(piece)) programmes.push_back(ReadRow(piece));
    }
}

} // namespace

bool ReadCtSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes, int& count) {
    const auto [name, page] = StartReading(input, programmes, count);

    const std::string heading = TodaysHeading();
    std::string_view section = page;
    if (!SkipPast(section, heading)) return false;
    const std::size_t end = section.find(heading);
    if (end == std::string_view::npos) return false;
    section = section.substr(0, end);

    std::array<std::string, kChannelTexts> texts;
    for (const std::string& cut : CutAt(section, R"(<p class="channelCurrent")", "<a name=")) {
        std::string_view piece = cut;
        // The rest of the tag the piece was cut in.
        const std::size_t close = piece.find('>');
        if (close != std::string_view::npos && close < piece.find('<'))
            piece.remove_prefix(close + 1);
        const unsigned channels = ChannelsOfPiece(piece);
        for (int k = 0; k < kChannelTexts; ++k)
            if (channels & (1u << k)) texts[static_cast<std::size_t>(k)].append(piece);
    }

    const std::string upper = UpperCz(name);
    if (upper == "ČT 1"_cz) ReadRows(texts[0], programmes);
    if (upper == "ČT 2"_cz) ReadRows(texts[1], programmes);
    if (upper == "ČT 24"_cz) ReadRows(texts[2], programmes);
    if (Contains(upper, "SPORT")) ReadRows(texts[3], programmes);
    if (Contains(upper, "DÉČKO"_cz) || Contains(upper, "ART")) ReadRows(texts[4], programmes);

    FinishSchedule(name, programmes, count);
    return true;
}
