/*
 * Keeps a profile file as two parallel vectors, the line texts and their line ends, so lines can
 * be looked up, changed or inserted and the file written back with every untouched byte as it was.
 * Parse fills both vectors with one end per line, and InsertLine adds an empty end that Serialize
 * replaces with the usual one. Every lookup finds a section header through SectionName and
 * SameName, then the first key line inside that range through SplitKey. WriteString searches the
 * same way, so a written key is the one a later read finds.
 */
#include "settings/profile.h"

#include "common/cp1250.h"

#include <charconv>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Both names are trimmed and then compared byte by byte through the Windows-1250 upper-case table,
// so " web " matches "WEB".
bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (cp1250::UpperByte(static_cast<unsigned char>(a[i])) !=
            cp1250::UpperByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    // Everything between '[' and the last ']' counts, trimmed, so "[ Web ] ;x" gives "Web". A line
    // that starts with '[' but has no ']' is an ordinary line of the section above it.
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> SplitKey(std::string_view line) {
    // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c". Any line holding
    // '=' is a key line, a comment line included.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

// The text of a value as it goes into the file: on one line, and quoted where the reader would
// otherwise lose blanks at its ends or a pair of enclosing quotes.
std::string StoredValue(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    // A value with a blank at either end, or one like 'x' enclosed in quotes, gets one more pair
    // of double quotes. Find removes that pair again and gives back the blank or the inner quotes.
    const bool blankEnds = !out.empty() && (IsBlank(out.front()) || IsBlank(out.back()));
    const bool quoted =
        out.size() >= 2 && (out.front() == '"' || out.front() == '\'') && out.back() == out.front();
    if (blankEnds || quoted) out = '"' + out + '"';
    return out;
}

} // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign may stand before the 0x or $ prefix: "-0x10" gives -16 and "+$FF" gives 255.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    // "0x" or "$" alone is too short to count as a prefix, so from_chars then fails on it, as it
    // does on an empty rest.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole rest must be digits. A second sign would parse here to a negative number and is
    // refused, as is "12abc".
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

TProfile TProfile::Parse(std::string_view bytes) {
    TProfile profile;
    bool usualFound = false;
    std::size_t start = 0;
    // "a CR LF b LF c" gives lines a, b and c with ends CR LF, LF and none, usualEnd_ CR LF and
    // endedWithLineEnd_ false. Empty bytes give no lines.
    while (start < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            profile.lines_.emplace_back(bytes.substr(start));
            profile.ends_.emplace_back();
            profile.endedWithLineEnd_ = false;
            break;
        }
        profile.lines_.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
        profile.ends_.emplace_back(bytes.substr(end, start - end));
        if (!usualFound) profile.usualEnd_ = profile.ends_.back();
        usualFound = true;
    }
    return profile;
}

std::string TProfile::Serialize(LineEnds ends) const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (ends == LineEnds::CrLf) {
            out += "\r\n";
            continue;
        }
        const bool last = i + 1 == lines_.size();
        // When a line was appended to a file that ended without a line end, the old last line now
        // gets usualEnd_ and the new last line ends without one.
        if (last && !endedWithLineEnd_) break;
        out += ends_[i].empty() ? usualEnd_ : ends_[i];
    }
    return out;
}

void TProfile::InsertLine(std::size_t at, std::string line) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // The empty end keeps ends_ as long as lines_ and makes Serialize use usualEnd_ for this line.
    // `at` must not pass lines_.size().
    ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), std::string());
}

std::optional<TProfile::Range> TProfile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (!name || !SameName(*name, section)) continue;
        // The section runs to the next header line or to the end of the file, so a later section
        // of the same name is never reached.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> TProfile::FindKey(const Range& range, std::string_view key) const {
    // Only lines inside the range are searched, so a key in another section, or before the first
    // one, is never found.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto kv = SplitKey(lines_[i]);
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> TProfile::Find(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    std::string_view value = SplitKey(lines_[*line])->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string TProfile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    auto value = Find(section, key);
    return value ? std::move(*value) : std::string(def);
}

std::int32_t TProfile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    const auto value = Find(section, key);
    if (!value) return def;
    return ParseProfileInteger(*value).value_or(def);
}

bool TProfile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string text = StoredValue(value);
    const auto range = FindSection(section);
    if (!range) {
        // A missing section goes at the end of the file, with the key as its only line.
        InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
        InsertLine(lines_.size(), std::string(Trim(key)) + "=" + text);
        return;
    }
    if (const auto line = FindKey(*range, key)) {
        // The key keeps the spelling it has in the file.
        lines_[*line] = std::string(SplitKey(lines_[*line])->key) + "=" + text;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    std::size_t at = range->end;
    while (at > range->header + 1 && Trim(lines_[at - 1]).empty()) --at;
    // With a header, a key line, a blank line and then the next header, `at` moves back from the
    // next header to the blank line, so the new key goes between the key line and the blank line.
    InsertLine(at, std::string(Trim(key)) + "=" + text);
}

void TProfile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TProfile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}
