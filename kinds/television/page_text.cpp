/*
 * String helpers that the channel readers use to cut pages by markers. The view routines return
 * views into the caller's text, so that text must outlive them. The string routines return copies,
 * and the two InPlace routines rework a buffer the caller owns. A reader typically splits its
 * section into rows with SplitAtStartMarker, then cleans and cuts each row with the others.
 */
#include "kinds/television/page_text.h"

#include <cstring>

namespace tv {

namespace {
constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
} // namespace

// On success the view begins just past the marker's last byte, for example "ab<x>cd" with marker
// "<x>" becomes "cd".
bool SkipPast(std::string_view& text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == npos) return false;
    text.remove_prefix(at + marker.size());
    return true;
}

// Unlike SkipPast, the marker stays at the front, so a later search for it matches at position 0.
bool SkipTo(std::string_view& text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == npos) return false;
    text.remove_prefix(at);
    return true;
}

std::string_view InFrontOf(std::string_view text, std::string_view marker) {
    // When the marker is absent, find gives npos, and substr(0, npos) keeps the whole text.
    return text.substr(0, text.find(marker));
}

std::string_view Between(std::string_view text, std::string_view start, std::string_view stop) {
    // `text` is a copy, so only the local view moves, and `stop` is searched only behind `start`.
    // Between("<a href=\"x\">", "<a href=\"", "\"") gives "x".
    if (!SkipPast(text, start)) return {};
    const std::size_t end = text.find(stop);
    return end == npos ? std::string_view() : text.substr(0, end);
}

std::string_view FirstLink(std::string_view text) {
    return Between(text, "<a href=\"", "\"");
}

std::string RemoveTabsAndBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

std::size_t RemoveTabsAndBreaksInPlace(char* text, std::size_t length) {
    // The write index never passes the read index, so each byte is read before it can be
    // overwritten. The caller must cut its buffer to the returned length.
    std::size_t write = 0;
    for (std::size_t read = 0; read < length; ++read)
        if (text[read] != '\t' && text[read] != '\n' && text[read] != '\r')
            text[write++] = text[read];
    return write;
}

void ReplaceShrinkingInPlace(std::string& text, std::string_view oldPart,
                             std::string_view newPart) {
    // An empty oldPart would match everywhere. A longer newPart would let writing overtake unread
    // text, so both cases leave the text unchanged.
    if (oldPart.empty() || newPart.size() > oldPart.size()) return;
    const std::string_view view = text;
    std::size_t at = view.find(oldPart);
    if (at == npos) return;
    char* const data = text.data();
    std::size_t write = at;
    std::size_t read = at;
    // What is still to be read lies behind what is written: the search sees the original text.
    while (at != npos) {
        // The ranges can overlap because write lags read, hence memmove.
        std::memmove(data + write, data + read, at - read);
        write += at - read;
        std::memcpy(data + write, newPart.data(), newPart.size());
        write += newPart.size();
        read = at + oldPart.size();
        at = view.find(oldPart, read);
    }
    // The tail after the last match moves up, and the length shrinks by the bytes saved. "a> <b"
    // with "> <" becoming "><" ends as "a><b", with 3 + 5 - 4 = 4 bytes.
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + text.size() - read);
}

std::string StartField(std::string_view start) {
    constexpr std::size_t kKeptAsItIs = 64;
    constexpr std::size_t kLongestTime = 29; // "000000023:000000059:000000059"
    // Up to 64 bytes the text is returned untouched, surrounding spaces included. Only longer text
    // is trimmed and possibly cut.
    if (start.size() <= kKeptAsItIs) return std::string(start);
    while (!start.empty() && start.front() == ' ') start.remove_prefix(1);
    while (!start.empty() && start.back() == ' ') start.remove_suffix(1);
    if (start.size() <= kLongestTime) return std::string(start);
    // 28 kept bytes plus the one closing byte make exactly kLongestTime.
    return std::string(start.substr(0, kLongestTime - 1)) + '\x85';
}

std::string CollapseSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

std::string_view TrimBlank(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Replace(std::string_view text, std::string_view oldPart, std::string_view newPart) {
    // With an empty oldPart the loop would never advance, since from = at + 0.
    if (oldPart.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // The search resumes behind each match, so inserted text is never searched again.
    // Replace("1.2.", ".", ". ") gives "1. 2. ".
    for (std::size_t at; (at = text.find(oldPart, from)) != npos; from = at + oldPart.size())
        out.append(text.substr(from, at - from)).append(newPart);
    out.append(text.substr(from));
    return out;
}

std::vector<std::string_view> SplitAtStartMarker(std::string_view section, std::string_view marker,
                                                 std::size_t limit) {
    std::vector<std::string_view> rows;
    std::size_t at = section.find(marker);
    if (at == npos) {
        // With limit 0 even a section without the marker gives no row.
        if (limit > 0) rows.push_back(section);
        return rows;
    }
    while (at != npos && rows.size() < limit) {
        const std::size_t from = at + marker.size();
        const std::size_t next = section.find(marker, from);
        // The last row runs to the end of the section. For "x<m>a<m>b" and marker "<m>", the rows
        // are "a" and "b"; the "x" is dropped.
        rows.push_back(section.substr(from, next == npos ? npos : next - from));
        at = next;
    }
    return rows;
}

} // namespace tv
