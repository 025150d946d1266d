#include "common/text_helpers.h"

#include "common/cp1250.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Up to this length a pattern is searched by its first byte and compared in place, which costs at
// most this many comparisons per byte of the text; longer patterns go to glibc's memmem, which is
// linear in the text also for patterns that nearly match everywhere (the two-way algorithm).
constexpr std::size_t kShortPattern = 16;

// The first occurrence of part at or behind `from`.
std::size_t Find(std::string_view text, std::string_view part, std::size_t from = 0) {
    if (from > text.size() || part.size() > text.size() - from) return npos;
    if (part.size() > kShortPattern) {
        const void* hit = memmem(text.data() + from, text.size() - from, part.data(), part.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
    }
    const char* at = text.data() + from;
    const char* const last = text.data() + text.size() - part.size(); // last possible start
    while (at <= last) {
        at = static_cast<const char*>(
            std::memchr(at, part[0], static_cast<std::size_t>(last - at) + 1));
        if (!at) return npos;
        std::size_t k = 1;
        while (k < part.size() && at[k] == part[k]) ++k;
        if (k == part.size()) return static_cast<std::size_t>(at - text.data());
        ++at;
    }
    return npos;
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           std::string_view(text).substr(text.size() - tail.size()) == tail;
}

// The comment deletions of RemoveComments, done in one pass. The text is read left to right into
// `out`; each step checks only the end of `out`, which is where a new "<!--" or "-->" can appear,
// also where a deletion joins two pieces of text.
// - Before any "<!--": a "-->" means the first "-->" lies in front of every "<!--", so nothing
//   further is deleted and the rest of the text stays as it is.
// - After the first "<!--" (at `open`): the first "-->" behind it ends the comment, which is cut
//   off `out` again. "-->" cannot start in front of "<!--" and overlap it, so the first "-->"
//   found after it is the first of the whole text.
std::string RemoveCommentsOnePass(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inComment = false;
    std::size_t open = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Only a "-" can complete "<!--" and only a ">" can complete "-->": the bytes in between
        // are copied in one piece.
        std::size_t j = i;
        if (inComment) {
            j = text.find('>', i);
            if (j == npos) j = text.size();
        } else {
            while (j < text.size() && text[j] != '-' && text[j] != '>') ++j;
        }
        out.append(text.substr(i, j - i));
        if (j == text.size()) break;
        out.push_back(text[j]);
        i = j + 1;
        if (inComment) {
            if (EndsWith(out, "-->")) {
                out.resize(open);
                inComment = false;
            }
        } else if (EndsWith(out, "<!--")) {
            inComment = true;
            open = out.size() - 4;
        } else if (EndsWith(out, "-->")) {
            out.append(text.substr(i));
            break;
        }
    }
    return out;
}

// The tag deletions of HtmlToText in one pass, in place (the result is never longer): with no "<"
// or ">" left in front, the next "<" and the first ">" behind it are the first of the whole text.
void RemoveTagsInPlace(std::string& text) {
    const std::size_t size = text.size();
    char* const data = text.data();
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        std::size_t plain = read;
        while (plain < size && data[plain] != '<' && data[plain] != '>') ++plain;
        if (write != read) std::memmove(data + write, data + read, plain - read);
        write += plain - read;
        read = plain;
        if (plain == size || data[plain] == '>') break;
        const void* close = std::memchr(data + plain + 1, '>', size - plain - 1);
        if (!close) break;
        read = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
    }
    // What follows a stop (a ">" in front of every "<", or a "<" without a ">") stays as it is.
    if (write != read) std::memmove(data + write, data + read, size - read);
    text.resize(write + (size - read));
}

// 0-15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::size_t TextPos(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    const std::size_t p = Find(text, part);
    return p == npos ? 0 : p + 1;
}

std::size_t LastTextPos(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    std::size_t last = 0;
    for (std::size_t p = Find(text, part); p != npos; p = Find(text, part, p + part.size()))
        last = p + 1;
    return last;
}

TReplaced ReplaceCounted(std::string_view text, std::string_view oldPart,
                         std::string_view newPart) {
    TReplaced result;
    if (oldPart.empty() || Find(newPart, oldPart) != npos) {
        result.text = text;
        return result;
    }
    result.text.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t p = Find(text, oldPart); p != npos; p = Find(text, oldPart, from)) {
        result.text.append(text.substr(from, p - from));
        result.text.append(newPart);
        from = p + oldPart.size();
        ++result.count;
    }
    result.text.append(text.substr(from));
    return result;
}

TTextRest TextFrom(std::string_view text, std::string_view marker, bool skipMarker) {
    const std::size_t p = TextPos(text, marker);
    if (p == 0) return {std::string(text), 0};
    const std::size_t offset = p - 1 + (skipMarker ? marker.size() : 0);
    return {std::string(text.substr(offset)), offset};
}

namespace {

// Where TextBetween finds its markers: the start marker at `start`, the stop marker at `stop`.
struct Markers {
    std::size_t start = npos;
    std::size_t stop = npos;
};

Markers FindMarkers(std::string_view text, std::string_view start, std::string_view stop,
                    std::size_t from) {
    Markers m;
    if (start.empty() || stop.empty()) return m;
    m.start = Find(text, start, from);
    if (m.start != npos) m.stop = Find(text, stop, m.start + start.size());
    return m;
}

std::string_view Piece(std::string_view text, const Markers& m, std::string_view start,
                       std::string_view stop, bool inclusive) {
    if (inclusive) return text.substr(m.start, m.stop + stop.size() - m.start);
    const std::size_t begin = m.start + start.size();
    return text.substr(begin, m.stop - begin);
}

} // namespace

std::string TextBetween(std::string_view text, std::string_view start, std::string_view stop,
                        bool inclusive) {
    const Markers m = FindMarkers(text, start, stop, 0);
    if (m.stop == npos) return {};
    return std::string(Piece(text, m, start, stop, inclusive));
}

std::vector<std::string> AllTextsBetween(std::string_view text, std::string_view start,
                                         std::string_view stop, bool inclusive) {
    // Two passes over the pieces: the first counts them, the second copies them into a list of
    // exactly that size. Growing a list of strings piece by piece would move them all again at
    // every growth, which costs more than searching twice.
    const auto forEachPiece = [&](auto&& use) {
        std::size_t from = 0;
        for (;;) {
            const Markers m = FindMarkers(text, start, stop, from);
            if (m.stop == npos) return;
            const std::string_view piece = Piece(text, m, start, stop, inclusive);
            if (piece.empty()) return;
            use(piece);
            from = m.stop + stop.size();
        }
    };
    std::size_t count = 0;
    forEachPiece([&](std::string_view) { ++count; });
    std::vector<std::string> list;
    list.reserve(count);
    forEachPiece([&](std::string_view piece) { list.emplace_back(piece); });
    return list;
}

std::vector<std::string> SeznamToPoleList(std::string_view text, char delimiter) {
    std::vector<std::string> list;
    if (delimiter == '\0') return list;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(delimiter, from);
        if (end == npos) end = text.size();
        if (end > from) list.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    return list;
}

TParsedNumber ParseNumber(std::string_view text) {
    const auto inSet = [](char c) { return IsDigit(c) || c == ',' || c == '-' || c == '.'; };
    std::size_t begin = 0;
    while (begin < text.size() && !inSet(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && inSet(text[end])) ++end;
    if (end == begin) return {};

    std::string run(text.substr(begin, end - begin));
    for (char& c : run)
        if (c == ',') c = '.';
    // One number: an optional minus, digits, an optional decimal point with digits, at least one
    // digit in all.
    std::size_t i = 0;
    std::size_t digits = 0;
    if (run[i] == '-') ++i;
    for (; i < run.size() && IsDigit(run[i]); ++i) ++digits;
    if (i < run.size() && run[i] == '.')
        for (++i; i < run.size() && IsDigit(run[i]); ++i) ++digits;
    if (i != run.size() || digits == 0) return {};

    double value = 0;
    const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (ec != std::errc() || ptr != run.data() + run.size()) return {};
    return {true, value};
}

std::string DecodeNumericEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            std::size_t j = i + 2;
            const bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
            if (hex) ++j;
            const std::size_t digitsFrom = j;
            // Leading zeros may run long: the value stops growing once past the codes decoded.
            unsigned value = 0;
            for (; j < text.size(); ++j) {
                const int digit = hex                ? HexDigitValue(text[j])
                                  : IsDigit(text[j]) ? text[j] - '0'
                                                     : -1;
                if (digit < 0) break;
                value = std::min(value * (hex ? 16 : 10) + static_cast<unsigned>(digit), 256u);
            }
            const bool wellFormed = j > digitsFrom && j < text.size() && text[j] == ';';
            if (wellFormed && value >= 1 && value <= 255) {
                out.push_back(static_cast<char>(value));
                i = j + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

std::string PercentEncode(std::string_view bytes, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        if (unreserved) {
            out += ch;
        } else if (spaceAsPlus && b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string UrlEncodeHighBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t cp = b >= 0x80 ? cp1250::kHighTable[b - 0x80] : 0;
        if (cp == 0 || cp >= 0x800) {
            out.push_back(ch);
            continue;
        }
        out += '%';
        out += HexUpper(0xC0u | (cp >> 6));
        out += '%';
        out += HexUpper(0x80u | (cp & 0x3Fu));
    }
    return out;
}

std::string RemoveComments(std::string_view text) {
    return RemoveCommentsOnePass(text);
}

std::string HtmlToText(std::string_view text) {
    std::string out = RemoveCommentsOnePass(text);
    RemoveTagsInPlace(out);
    return out;
}

std::string HexUpper(unsigned long long n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char buffer[16];
    std::size_t len = 0;
    do {
        buffer[len++] = digits[n & 0xF];
        n >>= 4;
    } while (n != 0);
    return std::string(std::make_reverse_iterator(buffer + len),
                       std::make_reverse_iterator(buffer));
}

std::string JoinLines(std::string_view bytes) {
    std::string text(bytes);
    JoinLinesInPlace(text);
    return text;
}

void JoinLinesInPlace(std::string& text) {
    // Each lone CR or LF grows by one byte. The text is rewritten from its end, so what is
    // written never overtakes what is still to be read.
    std::size_t lone = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        else if (text[i] == '\r' || text[i] == '\n')
            ++lone;
    }
    const char last = text.empty() ? '\0' : text.back();
    std::size_t from = text.size();
    text.resize(text.size() + lone);
    std::size_t to = text.size();
    while (from > 0) {
        const char c = text[--from];
        if (c == '\r' || c == '\n') {
            if (c == '\n' && from > 0 && text[from - 1] == '\r') --from;
            text[--to] = '\n';
            text[--to] = '\r';
        } else {
            text[--to] = c;
        }
    }
    if (last == '\r' || last == '\n') text.resize(text.size() - 2);
}
