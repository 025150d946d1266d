/*
 * Checks that libcurl-style cookie-file lines parse into TNetscapeCookie fields and format back
 * unchanged, and that malformed lines are rejected. Each good line is parsed, compared field by
 * field, then passed back through FormatNetscapeCookie, which must reproduce the exact input. This
 * makes the parser and formatter inverses on every valid line.
 */
#include "kinds/leaflet/browser/netscape_cookie.h"

#include <gtest/gtest.h>

TEST(NetscapeCookie, LinesOfTheCookieFileReadAndWriteAlike) {
    // Lines as libcurl writes them: each reads into the cookie and is written back unchanged.
    struct Case {
        const char* line;
        TNetscapeCookie cookie;
    };
    // A leading dot, as in ".albert.cz", is dropped from domain while subdomains reads TRUE, yet
    // formatting brings the dot back. A "#HttpOnly_" prefix sets httpOnly rather than marking a
    // comment line. The value is everything after the sixth tab, so "a=b;c" and an empty value
    // both survive.
    const Case cases[] = {
        {"www.localhost\tFALSE\t/\tFALSE\t0\trelace\tabc123",
         {"www.localhost", false, "/", false, 0, "relace", "abc123", false}},
        {".albert.cz\tTRUE\t/letaky\tTRUE\t1893456000\tprodejna\t4021",
         {"albert.cz", true, "/letaky", true, 1893456000, "prodejna", "4021", false}},
        {"#HttpOnly_.albert.cz\tTRUE\t/\tFALSE\t0\tid\ta=b;c", //
         {"albert.cz", true, "/", false, 0, "id", "a=b;c", true}},
        {"127.0.0.1\tFALSE\t/\tFALSE\t0\tprazdna\t", //
         {"127.0.0.1", false, "/", false, 0, "prazdna", "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = ParseNetscapeCookie(c.line);
        // The result is checked before it is dereferenced, so a rejected line fails this case
        // alone.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->domain, c.cookie.domain);
        EXPECT_EQ(parsed->subdomains, c.cookie.subdomains);
        EXPECT_EQ(parsed->path, c.cookie.path);
        EXPECT_EQ(parsed->secure, c.cookie.secure);
        EXPECT_EQ(parsed->expires, c.cookie.expires);
        EXPECT_EQ(parsed->name, c.cookie.name);
        EXPECT_EQ(parsed->value, c.cookie.value);
        EXPECT_EQ(parsed->httpOnly, c.cookie.httpOnly);
        EXPECT_EQ(FormatNetscapeCookie(*parsed), c.line);
    }
    // A value missing with its tab is an empty value.
    const auto bare = ParseNetscapeCookie("a.cz\tFALSE\t/\tFALSE\t0\tjmeno");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->value, "");
}

TEST(NetscapeCookie, LinesNotInTheFormAreNoCookies) {
    // Rejected lines: empty, the file header comment, fewer than six fields, a flag that is not
    // TRUE or FALSE, an expiry that is not a non-negative number, an empty domain, and a domain
    // that is only a dot.
    for (const char* line : {
             "",
             "# Netscape HTTP Cookie File",
             "a.cz\tFALSE\t/\tFALSE\t0",               // no name
             "a.cz\tANO\t/\tFALSE\t0\tjmeno\thodnota", // flag neither TRUE nor FALSE
             "a.cz\tFALSE\t/\tFALSE\tzitra\tjmeno\thodnota",
             "a.cz\tFALSE\t/\tFALSE\t-5\tjmeno\thodnota",
             "\tFALSE\t/\tFALSE\t0\tjmeno\thodnota",
             ".\tTRUE\t/\tFALSE\t0\tjmeno\thodnota",
         })
        EXPECT_FALSE(ParseNetscapeCookie(line)) << line;
}
