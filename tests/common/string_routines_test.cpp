#include "common/cp1250.h"
#include "common/string_routines.h"
#include "tests/common/busy_recorder.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase {
    std::string text, oldPart, newPart, expected;
};

TEST(StringRoutines, ReplaceAllReplacesEveryOccurrenceOrLeavesTheText) {
    const ReplaceCase cases[] = {
        {"aXb", "X", "XX", "aXb"},             // new contains old: unchanged
        {"a,b,,c", ",", ";", "a;b;;c"},        // every occurrence
        {"aaaa", "aa", "b", "bb"},             // non-overlapping, from the left
        {"aabb", "ab", "", "ab"},              // one pass: what the removal joins stays
        {"abc", "", "x", "abc"},               // empty old
        {"abc", "z", "x", "abc"},              // no occurrence
        {"&nbsp;&nbsp;", "&nbsp;", " ", "  "}, // whole text
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.oldPart, c.newPart), c.expected) << c.text;
}

TEST(StringRoutines, ReplaceAllIsBusyOnlyWhileItReplaces) {
    BusyRecorder busy;
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(busy.begun, 1);
    EXPECT_EQ(busy.depth, 0);
    ReplaceAll("abc", "-", "+"); // nothing to replace
    EXPECT_EQ(busy.begun, 1);
}

TEST(StringRoutines, DeleteAll) {
    EXPECT_EQ(DeleteAll("a<br>b<br>", "<br>"), "ab");
    EXPECT_EQ(DeleteAll("abc", ""), "abc");
    EXPECT_EQ(DeleteAll("xxxxx", "xx"), "x");
}

// Every occurrence from the left, non-overlapping, by the plain library search.
std::string DeleteEveryOccurrence(const std::string& text, const std::string& part) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(part, from)) != std::string::npos; from = at + part.size())
        out += text.substr(from, at - from);
    return out + text.substr(from);
}

TEST(StringRoutines, DeleteAllFindsSelfOverlappingPatterns) {
    // Patterns whose prefixes repeat inside them, on every text over {a, b} up to 10 bytes.
    for (const std::string part : {"aab", "aba", "abab", "aa", "abaab", "b"})
        for (int length = 0; length <= 10; ++length)
            for (int code = 0; code < (1 << length); ++code) {
                std::string text;
                for (int i = 0; i < length; ++i) text += (code >> i) & 1 ? 'b' : 'a';
                ASSERT_EQ(DeleteAll(text, part), DeleteEveryOccurrence(text, part))
                    << text << " - " << part;
                // In place the same, without a second copy of the text.
                std::string inPlace = text;
                DeleteAllInPlace(inPlace, part);
                ASSERT_EQ(inPlace, DeleteEveryOccurrence(text, part)) << text << " - " << part;
            }
}

TEST(StringRoutines, SpacesOnly) {
    EXPECT_EQ(TrimLeftSpaces("  \ta "), "\ta ");
    EXPECT_EQ(TrimRightSpaces(" a\t  "), " a\t");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces(" a b "), "a b");
    EXPECT_EQ(RemoveSpaces(" 1 234,5\t"), "1234,5\t");
}

TEST(StringRoutines, Separators) {
    EXPECT_EQ(CommaToDot("1,5,6"), "1.5.6");
    EXPECT_EQ(DotToComma("1.5.6"), "1,5,6");
    EXPECT_EQ(FormatFixed(3.14159, 2, ","), "3,14");
    EXPECT_EQ(FormatFixed(3.14159, 2, "."), "3.14");
    EXPECT_EQ(FormatFixed(-2.5, 0, "."), "-2");
    EXPECT_EQ(FormatFixed(1234567.5, 1, ""), "1234567,5");
    EXPECT_EQ(FormatFixed(7, -1, ","), "7");
}

TEST(StringRoutines, FormatByteSizeThresholds) {
    const std::pair<long long, std::string> cases[] = {
        {0, "0 B"},
        {1024, "1024 B"}, // 1024 is not above 1024
        {1025, "1,001 kB"},
        {1536, "1,500 kB"},
        {1LL << 20, "1,000 MB"},
        {(1LL << 30) - 1, "1024,000 MB"},
        {3LL << 30, "3,000 GB"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(FormatByteSize(size, 3), text) << size;
    EXPECT_EQ(FormatByteSize(1536, 0), "2 kB");
}

TEST(StringRoutines, SeznamToPoleKeepsNonEmptyPieces) {
    struct Case {
        std::string text, delimiter;
        TPoleString pieces;
    } const cases[] = {
        {";;a;;b", ";", {"a", "b"}},
        {"a;b;", ";", {"a", "b"}},
        {"a", ";", {"a"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"1<br>2<br><br>3", "<br>", {"1", "2", "3"}},
        {"a b", "", {"a b"}},
    };
    for (const auto& c : cases) {
        TPoleString pieces{"left over"};
        EXPECT_EQ(SeznamToPole(c.text, c.delimiter, pieces), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

// The result of deleting, again and again, the text from the first "<" through the first ">"
// while that ">" lies behind that "<".
std::string StripTagsByRepeatedRemoval(std::string text) {
    for (;;) {
        const auto open = text.find('<'), close = text.find('>');
        if (open == std::string::npos || close == std::string::npos || close < open) return text;
        text.erase(open, close - open + 1);
    }
}

TEST(StringRoutines, StripTagsMatchesRepeatedRemoval) {
    const std::pair<std::string, std::string> cases[] = {
        {"<b>Zpráva</b> dne", "Zpráva dne"},
        {">a<b>", ">a<b>"}, // a ">" before every "<" stops the removal
        {"<<a>b>", "b>"},   // from the first "<" through the first ">"
        {"a<b", "a<b"},
        {"a>b", "a>b"},
        {"x<a>y>z<c>", "xy>z<c>"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StripTags(text), expected) << text;
        EXPECT_EQ(StripTagsByRepeatedRemoval(text), expected) << text;
    }
    // Every text over a small alphabet up to length 7 against the repeated removal.
    const char alphabet[] = {'<', '>', 'a'};
    for (int length = 0; length <= 7; ++length) {
        int total = 1;
        for (int i = 0; i < length; ++i) total *= 3;
        for (int code = 0; code < total; ++code) {
            std::string text;
            for (int i = 0, c = code; i < length; ++i, c /= 3) text += alphabet[c % 3];
            ASSERT_EQ(StripTags(text), StripTagsByRepeatedRemoval(text)) << text;
        }
    }
}

TEST(StringRoutines, SplitAtFirstSpace) {
    EXPECT_EQ(SplitAtFirstSpace("2026-03-07 10:00:00"),
              std::make_pair(std::string("2026-03-07"), std::string("10:00:00")));
    EXPECT_EQ(SplitAtFirstSpace("a  b c"), std::make_pair(std::string("a"), std::string(" b c")));
    EXPECT_EQ(SplitAtFirstSpace("abc"), std::make_pair(std::string("abc"), std::string()));
}

TEST(StringRoutines, StripDiacriticsMapsThe34Letters) {
    EXPECT_EQ(StripDiacritics("ÁČĎÉĚÍĽŇÓŘŔŠŤÚŮÝŽáčďéěíľňóřŕšťúůýž"_cz),
              "ACDEEILNORRSTUUYZacdeeilnorrstuuyz");
    // Letters outside the map and other bytes stay.
    EXPECT_EQ(StripDiacritics("Ä ő ł 1,5 € déšť"_cz), std::string("Ä ő ł 1,5 € dest"_cz));
}

} // namespace
