#pragma once
// One line of a Netscape cookie file, the form the downloads keep their cookies in:
//   [#HttpOnly_]domain <TAB> TRUE|FALSE <TAB> path <TAB> TRUE|FALSE <TAB> expires <TAB> name <TAB>
//   value
// The first TRUE/FALSE tells whether sub-domains share the cookie, the second whether it goes
// only over HTTPS; expires is in seconds since 1970, 0 for a cookie that ends with the session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TNetscapeCookie {
    std::string domain; // without a leading "."
    bool subdomains = false;
    std::string path;
    bool secure = false;
    std::int64_t expires = 0;
    std::string name;
    std::string value;
    bool httpOnly = false;
};

// The cookie of a line; std::nullopt for a comment, an empty line or a line not in the form.
std::optional<TNetscapeCookie> ParseNetscapeCookie(std::string_view line);
// The line of a cookie (without a line break).
std::string FormatNetscapeCookie(const TNetscapeCookie& cookie);
