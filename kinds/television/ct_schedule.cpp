// The Czech Television schedule page.

#include <algorithm>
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

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kMaxPieces = 100;
constexpr std::size_t kMaxRows = 101;
constexpr int kChannelTexts = 5;

// "sobota 12. 12. 2026": the weekday and the date as the page heads today's schedule.
std::string TodaysHeading() {
    const TDateTime today = Today();
    return CzechDayName(DayOfWeekIso(today), ncLower) + " " + Replace(DateText(today), ".", ". ");
}

// The pieces of a text cut at every occurrence of either marker and at every byte 0x01, empty
// pieces left out, at most kMaxPieces, one after the other as positions in the text (which may
// change behind the cutter, in the pieces already given). Neither marker overlaps itself or the
// other, so this is the text with both markers made 0x01 and cut there.
class PieceCutter {
public:
    PieceCutter(std::string_view text, std::string_view marker1, std::string_view marker2)
        : text_(text), markers_{marker1, marker2, std::string_view("\x01", 1)} {
        for (std::size_t m = 0; m < markers_.size(); ++m) next_[m] = text_.find(markers_[m]);
    }

    // The next piece: its first byte and its length. False when there is none.
    bool Next(std::size_t& from, std::size_t& length) {
        while (given_ < kMaxPieces && at_ <= text_.size()) {
            std::size_t cut = text_.size();
            std::size_t skip = 1;
            for (std::size_t m = 0; m < markers_.size(); ++m) {
                if (next_[m] != npos && next_[m] < at_) next_[m] = text_.find(markers_[m], at_);
                if (next_[m] < cut) {
                    cut = next_[m];
                    skip = markers_[m].size();
                }
            }
            from = at_;
            length = cut - at_;
            at_ = cut + skip;
            if (length > 0) {
                ++given_;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::array<std::string_view, 3> markers_;
    // Where each marker occurs next at or behind at_ (npos: never again), or a place in front of
    // at_ that is looked past at the next cut.
    std::array<std::size_t, 3> next_{};
    std::size_t at_ = 0;
    std::size_t given_ = 0;
};

// The channel texts (0 to 4: ČT 1, ČT 2, ČT 24, ČT Sport, Déčko and ČT art) a piece belongs to,
// as bits. The codes "ct1", "ct24", "ct2", "ctsport", "ctart" and "decko" are looked for in the
// piece without its bytes 0x01 to 0x05, in this order, each found code taken out before the next
// search, so that "ct24" is not also read as "ct2". The piece itself stays as it is: its links
// and titles may hold a code too. Read once, without a copy of the piece.
unsigned ChannelsOfPiece(std::string_view piece) {
    static constexpr std::array<std::pair<std::string_view, int>, 5> kCodes = {
        {{"ct1", 0}, {"ct24", 2}, {"ctsport", 3}, {"ctart", 4}, {"decko", 4}}};
    unsigned channels = 0;
    // The last seven bytes read (the longest code), and whether "ct2" ended at the byte before.
    std::array<char, 7> tail{};
    bool ct2Before = false;
    const auto endsWith = [&tail](std::string_view code) {
        return std::equal(code.rbegin(), code.rend(), tail.rbegin());
    };
    for (const char c : piece) {
        if (c >= '\x01' && c <= '\x05') continue; // page bytes the codes were marked with
        if (ct2Before && c != '4') channels |= 1u << 1;
        std::copy(tail.begin() + 1, tail.end(), tail.begin());
        tail.back() = c;
        for (const auto& [code, channel] : kCodes)
            if (endsWith(code)) channels |= 1u << channel;
        ct2Before = endsWith("ct2");
    }
    if (ct2Before) channels |= 1u << 1;
    return channels;
}

// A row begins with a time: the text in front of its first "<" holds a colon with a whole
// number in front of it.
bool IsRow(std::string_view piece) {
    const std::size_t tag = piece.find('<');
    if (tag == npos) return false;
    const std::string_view head = piece.substr(0, tag);
    const std::size_t colon = head.find(':');
    if (colon == npos || colon == 0) return false;
    for (char c : head.substr(0, colon))
        if (c < '0' || c > '9') return false;
    return true;
}

// One row, its tabs and line breaks already removed.
TTPorad_Separ ReadRow(std::string_view row) {
    TTPorad_Separ programme;
    // The start is the time in front of the first tag (at most "HH:MM"), so that "9:15" does not
    // take the "<" behind it.
    programme.Zacatek = InFrontOf(row, "<").substr(0, 5);
    if (const std::string_view link = LinkField(FirstLink(row)); !link.empty())
        programme.Odkaz = SiteAddress(TvSite::CeskaTelevize) + std::string(link);
    std::string_view title = row;
    if (SkipTo(title, "<h4")) {
        const std::size_t end = title.find("</h4>");
        if (end != npos) programme.Nazev = StripTags(Clip(title.substr(0, end), kMaxTitleHtml));
    }
    return programme;
}

// The rows of one channel text, appended while fewer than kMaxRows are read. Each row loses its
// tabs and line breaks in its own place in the text.
void ReadRows(std::string& text, std::vector<TTPorad_Separ>& programmes) {
    PieceCutter rows(text, R"(<span class="programmeTime">)", "právě běží "_cz);
    std::size_t from = 0;
    std::size_t length = 0;
    while (programmes.size() < kMaxRows && rows.Next(from, length)) {
        if (!IsRow(std::string_view(text).substr(from, length))) continue;
        length = RemoveTabsAndBreaksInPlace(text.data() + from, length);
        programmes.push_back(ReadRow(std::string_view(text).substr(from, length)));
    }
}

// The text of channel k: the pieces of today's section that belong to it, one after the other.
std::string ChannelText(std::string_view section, int k) {
    std::string text;
    PieceCutter pieces(section, R"(<p class="channelCurrent")", "<a name=");
    std::size_t from = 0;
    std::size_t length = 0;
    while (pieces.Next(from, length)) {
        std::string_view piece = section.substr(from, length);
        // The rest of the tag the piece was cut in.
        const std::size_t close = piece.find('>');
        if (close != npos && close < piece.find('<')) piece.remove_prefix(close + 1);
        if (ChannelsOfPiece(piece) & (1u << k)) text.append(piece);
    }
    return text;
}

} // namespace

bool tv::ReadCt(std::string_view name, std::string_view page,
                std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    const std::string heading = TodaysHeading();
    std::string_view section = page;
    if (!SkipPast(section, heading)) return false;
    const std::size_t end = section.find(heading);
    if (end == npos) return false;
    section = section.substr(0, end);

    const std::string upper = UpperCz(name);
    const bool wanted[kChannelTexts] = {upper == "ČT 1"_cz, upper == "ČT 2"_cz, upper == "ČT 24"_cz,
                                        Contains(upper, "SPORT"),
                                        Contains(upper, "DÉČKO"_cz) || Contains(upper, "ART")};
    // One channel's text at a time: at most about the section once more.
    for (int k = 0; k < kChannelTexts; ++k) {
        if (!wanted[k]) continue;
        std::string text = ChannelText(section, k);
        ReadRows(text, programmes);
    }

    FinishSchedule(name, programmes, count);
    return true;
}

bool ReadCtSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes, int& count) {
    const auto [name, page] = StartReading(input, programmes, count);
    return tv::ReadCt(name, page, programmes, count);
}
