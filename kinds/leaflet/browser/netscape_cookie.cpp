/*
 * Reads one line of a Netscape cookie file into a TNetscapeCookie and writes one back.
 * ParseNetscapeCookie splits the line at tabs into at most seven fields and checks the flags and
 * expiry. FormatNetscapeCookie writes the fields in the same order. Parsing then formatting gives
 * back an equal line, except that a "." is added to the domain exactly when the sub-domain flag is
 * TRUE, and an empty path is written as "/".
 */
#include "kinds/leaflet/browser/netscape_cookie.h"

#include <array>
#include <charconv>

namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "TRUE") return true;
    if (text == "FALSE") return false;
    return std::nullopt;
}

const char* Flag(bool on) {
    return on ? "TRUE" : "FALSE";
}

} // namespace

std::optional<TNetscapeCookie> ParseNetscapeCookie(std::string_view line) {
    TNetscapeCookie cookie;
    if (line.starts_with(kHttpOnlyPrefix)) {
        cookie.httpOnly = true;
        line.remove_prefix(kHttpOnlyPrefix.size());
    } else if (line.starts_with('#')) {
        return std::nullopt;
    }
    // Lines from CRLF files end in '\r', which would otherwise stay in the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Seven fields; the value may be missing altogether (an empty value).
    std::array<std::string_view, 7> fields;
    std::size_t count = 0;
    while (count < fields.size()) {
        // The seventh field gets no tab search, so a value keeps any tabs it holds.
        // "d\tTRUE\t/\tFALSE\t0\tn" gives count 6 and an empty value.
        const std::size_t tab = count + 1 < fields.size() ? line.find('\t') : line.npos;
        fields[count++] = line.substr(0, tab);
        if (tab == line.npos) break;
        line.remove_prefix(tab + 1);
    }
    // An empty line gives count 1 with an empty domain, so it is rejected here.
    if (count < 6 || fields[0].empty() || fields[5].empty()) return std::nullopt;

    const auto subdomains = ParseFlag(fields[1]);
    const auto secure = ParseFlag(fields[3]);
    if (!subdomains || !secure) return std::nullopt;
    const std::string_view expires = fields[4];
    const auto [end, error] =
        std::from_chars(expires.data(), expires.data() + expires.size(), cookie.expires);
    // from_chars accepts a leading '-', so "-1" parses and is then refused.
    if (error != std::errc() || end != expires.data() + expires.size() || cookie.expires < 0)
        return std::nullopt;

    std::string_view domain = fields[0];
    // The sub-domain flag comes only from field 1, never from this dot. A domain of "." alone is
    // empty after this step.
    if (domain.starts_with('.')) domain.remove_prefix(1);
    if (domain.empty()) return std::nullopt;
    cookie.domain = domain;
    cookie.subdomains = *subdomains;
    cookie.path = fields[2];
    cookie.secure = *secure;
    cookie.name = fields[5];
    cookie.value = fields[6];
    return cookie;
}

std::string FormatNetscapeCookie(const TNetscapeCookie& cookie) {
    std::string line;
    if (cookie.httpOnly) line += kHttpOnlyPrefix;
    if (cookie.subdomains) line += '.';
    line += cookie.domain;
    line += '\t';
    line += Flag(cookie.subdomains);
    line += '\t';
    line += cookie.path.empty() ? std::string("/") : cookie.path;
    line += '\t';
    line += Flag(cookie.secure);
    line += '\t';
    line += std::to_string(cookie.expires);
    line += '\t';
    line += cookie.name;
    line += '\t';
    line += cookie.value;
    return line;
}
