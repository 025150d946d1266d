#include "common/string_routines.h"

#include "common/cp1250.h"
#include "common/wait_cursor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// Finds a fixed pattern with the Knuth-Morris-Pratt automaton: each search reads every byte at
// most twice, so successive searches from the end of the last hit cost time linear in the text
// whatever the pattern. Runs of bytes that cannot start a hit are skipped with memchr.
class Searcher {
public:
    explicit Searcher(std::string_view pattern) : pattern_(pattern), border_(pattern.size(), 0) {
        for (std::size_t i = 1, k = 0; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k]) k = border_[k - 1];
            if (pattern_[i] == pattern_[k]) ++k;
            border_[i] = k;
        }
    }

    // Position of the first hit at or after `from`, or npos. The pattern must not be empty.
    std::size_t Find(std::string_view text, std::size_t from) const {
        std::size_t k = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            if (k == 0) {
                const void* start = std::memchr(text.data() + i, pattern_[0], text.size() - i);
                if (!start) return std::string_view::npos;
                i = static_cast<std::size_t>(static_cast<const char*>(start) - text.data());
            }
            while (k > 0 && text[i] != pattern_[k]) k = border_[k - 1];
            if (text[i] == pattern_[k]) ++k;
            if (k == pattern_.size()) return i + 1 - k;
        }
        return std::string_view::npos;
    }

private:
    std::string_view pattern_;
    std::vector<std::size_t> border_; // longest proper border of each prefix
};

std::string ReplaceEvery(std::string_view text, std::string_view oldPart,
                         std::string_view newPart) {
    const Searcher searcher(oldPart);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = searcher.Find(text, from)) != std::string_view::npos;
         from = at + oldPart.size()) {
        out.append(text.substr(from, at - from));
        out.append(newPart);
    }
    out.append(text.substr(from));
    return out;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    for (auto& c : out)
        if (c == from) c = to;
    return out;
}

} // namespace

std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart) {
    if (oldPart.empty()) return std::string(text);
    const Searcher searcher(oldPart);
    if (searcher.Find(newPart, 0) != std::string_view::npos ||
        searcher.Find(text, 0) == std::string_view::npos)
        return std::string(text);
    WaitCursor busy;
    return ReplaceEvery(text, oldPart, newPart);
}

std::string DeleteAll(std::string_view text, std::string_view part) {
    if (part.empty()) return std::string(text);
    return ReplaceEvery(text, part, {});
}

void DeleteAllInPlace(std::string& text, std::string_view part) {
    if (part.empty()) return;
    const Searcher searcher(part);
    const std::string_view view = text;
    std::size_t at = searcher.Find(view, 0);
    if (at == std::string_view::npos) return;
    // The bytes still to be searched lie behind those already written, so the search sees the
    // text as it was.
    char* const data = text.data();
    std::size_t write = at;
    std::size_t read = at;
    while (at != std::string_view::npos) {
        std::memmove(data + write, data + read, at - read);
        write += at - read;
        read = at + part.size();
        at = searcher.Find(view, read);
    }
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + text.size() - read);
}

std::string TrimLeftSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRightSpaces(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimSpaces(std::string_view text) {
    return TrimLeftSpaces(TrimRightSpaces(text));
}

std::string RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::string CommaToDot(std::string_view text) {
    return ReplaceChar(text, ',', '.');
}
std::string DotToComma(std::string_view text) {
    return ReplaceChar(text, '.', ',');
}

std::string FormatFixed(double value, int decimals, std::string_view separator) {
    if (decimals < 0) decimals = 0;
    // Wide enough for the largest double written out in full with the decimals.
    std::array<char, 400> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, std::min(decimals, 60));
    const std::string_view text(buffer.data(), r.ec == std::errc() ? r.ptr - buffer.data() : 0);
    // The program writes numbers with the Czech decimal comma unless asked for a dot.
    return separator == "." ? CommaToDot(text) : DotToComma(text);
}

std::string FormatByteSize(long long size, int decimals) {
    constexpr long long kKilo = 1024, kMega = kKilo * 1024, kGiga = kMega * 1024;
    if (size >= kGiga) return FormatFixed(static_cast<double>(size) / kGiga, decimals, ",") + " GB";
    if (size >= kMega) return FormatFixed(static_cast<double>(size) / kMega, decimals, ",") + " MB";
    if (size > kKilo) return FormatFixed(static_cast<double>(size) / kKilo, decimals, ",") + " kB";
    return std::to_string(size) + " B";
}

int SeznamToPole(std::string_view text, std::string_view delimiter, TPoleString& pieces) {
    pieces.clear();
    if (delimiter.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return static_cast<int>(pieces.size());
    }
    const Searcher searcher(delimiter);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t at = searcher.Find(text, from);
        if (at == std::string_view::npos) at = text.size();
        if (at > from) pieces.emplace_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
    return static_cast<int>(pieces.size());
}

std::string StripTags(std::string_view text) {
    // Each removal leaves a prefix without "<" and ">", so the next removal looks only at the rest:
    // one scan from the left gives the result of removing again and again from the start.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const auto open = text.find('<', from);
        const auto close = text.find('>', from);
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            break;
        out.append(text.substr(from, open - from));
        from = close + 1;
    }
    out.append(text.substr(from));
    return out;
}

std::pair<std::string, std::string> SplitAtFirstSpace(std::string_view text) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, space)), std::string(text.substr(space + 1))};
}

std::string StripDiacritics(std::string_view text) {
    static constexpr std::string_view kAccented = "ÁČĎÉĚÍĽŇÓŘŔŠŤÚŮÝŽáčďéěíľňóřŕšťúůýž"_cz;
    static constexpr std::string_view kPlain = "ACDEEILNORRSTUUYZacdeeilnorrstuuyz";
    static_assert(kAccented.size() == 34 && kPlain.size() == 34);
    static constexpr auto kMap = [] {
        std::array<char, 256> map{};
        for (int i = 0; i < 256; ++i) map[i] = static_cast<char>(i);
        for (std::size_t i = 0; i < kAccented.size(); ++i)
            map[static_cast<unsigned char>(kAccented[i])] = kPlain[i];
        return map;
    }();
    std::string out(text);
    for (auto& c : out) c = kMap[static_cast<unsigned char>(c)];
    return out;
}
