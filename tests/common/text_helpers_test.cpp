/*
 * Tests the text helpers used on downloaded pages against small reference versions written here
 * from the rules: DeleteRepeatedly for comment and tag removal, and ReferenceAllTextsBetween for
 * the loop of TextBetween and TextFrom. Table cases pin the edges: 1-based positions, empty
 * markers, overlapping markers, entity code limits and line-break forms. Seeded random texts over
 * small alphabets compare each helper with its reference, and RandomText draws them from a
 * fixed-seed std::mt19937, so every run sees the same inputs. The last test feeds very large
 * crafted and random binary inputs that must come through whole.
 */
#include "common/cp1250.h"
#include "common/text_helpers.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Strings = std::vector<std::string>;

// The deletions exactly as the rules state them: find the first opening and the first closing
// marker, delete when the closing one starts behind the opening one, and start again.
std::string DeleteRepeatedly(std::string s, std::string_view open, std::string_view close) {
    // Both searches restart from the start after every erase, because the erase can join two
    // pieces into a new marker. For example, "<!-<!--x-->-z-->" becomes "<!--z-->" after the first
    // erase, and that is removed on the next pass.
    for (;;) {
        const std::size_t p1 = s.find(open);
        const std::size_t p2 = s.find(close);
        // Once the first closing marker lies before the first opening one, removal stops, even
        // when a proper pair follows later. So "x>a<b>c" stays whole.
        if (p1 == std::string::npos || p2 == std::string::npos || p2 <= p1) return s;
        // The erase runs through the end of the closing marker, and the markers may overlap. For
        // "<!-->x", p1 = 0 and p2 = 2, so 2 + 3 - 0 = 5 bytes go and "x" is left.
        s.erase(p1, p2 + close.size() - p1);
    }
}

std::string ReferenceHtmlToText(const std::string& s) {
    // Comments are removed first, so the tag pass never sees a comment's inner text.
    return DeleteRepeatedly(DeleteRepeatedly(s, "<!--", "-->"), "<", ">");
}

// AllTextsBetween as the loop of TextBetween and TextFrom it is defined by.
Strings ReferenceAllTextsBetween(std::string text, const std::string& start,
                                 const std::string& stop, bool inclusive) {
    Strings list;
    for (;;) {
        std::string piece = TextBetween(text, start, stop, inclusive);
        // An empty piece ends the list even when more pairs follow. In inclusive mode the markers
        // themselves keep the piece from being empty.
        if (piece.empty()) return list;
        list.push_back(piece);
        // Skips past the first start marker, then past the first stop marker after it; TextFrom
        // returns the whole text when its marker is absent.
        text = TextFrom(TextFrom(text, start, true).rest, stop, true).rest;
    }
}

std::string RandomText(std::mt19937& rng, std::string_view alphabet, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // The length is drawn from 0 through maxLength inclusive, so the empty text is among the
    // inputs.
    std::string s(length(rng), ' ');
    for (char& c : s) c = alphabet[pick(rng)];
    return s;
}

} // namespace

// LastTextPos counts overlapping matches: in "aaaa", "aa" last starts at position 3. An empty part
// is reported as absent.
TEST(TextHelpers, PositionsAreOneBasedAndZeroWhenAbsent) {
    struct Case {
        std::string_view text, part;
        std::size_t first, last;
    };
    const Case cases[] = {
        {"abcabc", "bc", 2, 5}, {"abc", "x", 0, 0},   {"abc", "", 0, 0},    {"", "a", 0, 0},
        {"aaa", "aa", 1, 1},    {"aaaa", "aa", 1, 3}, {"abc", "abc", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextPos(c.text, c.part), c.first) << c.text << " / " << c.part;
        EXPECT_EQ(LastTextPos(c.text, c.part), c.last) << c.text << " / " << c.part;
    }
}

TEST(TextHelpers, ReplaceCountedReplacesLeftToRightUnlessItWouldNeverEnd) {
    struct Case {
        std::string_view text, oldPart, newPart, result;
        std::size_t count;
    };
    // When the new part contains the old one, nothing is replaced and the count is 0, as with "ab"
    // to "bb". Matches are taken from the left without overlap, so "aaa" gives "ba".
    const Case cases[] = {
        {"a.b.c", ".", ",", "a,b,c", 2}, {"ab", "b", "bb", "ab", 0},  {"abc", "", "x", "abc", 0},
        {"abc", "x", "y", "abc", 0},     {"aaa", "aa", "b", "ba", 1}, {"aXb", "X", "", "ab", 1},
        {"", "a", "b", "", 0},
    };
    for (const Case& c : cases) {
        const TReplaced r = ReplaceCounted(c.text, c.oldPart, c.newPart);
        EXPECT_EQ(r.text, c.result) << c.text;
        EXPECT_EQ(r.count, c.count) << c.text;
    }
}

TEST(TextHelpers, TextFromGivesTheRestAndItsOffset) {
    // The offset is the 0-based index where the rest begins. "ca" starts at 2, and the inclusive
    // rest begins after it at 4.
    EXPECT_EQ(TextFrom("abcabc", "ca", false).rest, "cabc");
    EXPECT_EQ(TextFrom("abcabc", "ca", false).offset, 2u);
    EXPECT_EQ(TextFrom("abcabc", "ca", true).rest, "bc");
    EXPECT_EQ(TextFrom("abcabc", "ca", true).offset, 4u);
    EXPECT_EQ(TextFrom("abc", "x", true).rest, "abc");
    EXPECT_EQ(TextFrom("abc", "x", true).offset, 0u);
    EXPECT_EQ(TextFrom("abc", "", true).rest, "abc");
}

TEST(TextHelpers, TextBetweenNeedsBothMarkersInOrder) {
    struct Case {
        std::string_view text, start, stop;
        bool inclusive;
        std::string_view result;
    };
    const Case cases[] = {
        {"<b>12</b>", "<b>", "</b>", false, "12"},
        {"<b>12</b>", "<b>", "</b>", true, "<b>12</b>"},
        {"<b>12", "<b>", "</b>", false, ""},
        {"</b>x<b>", "<b>", "</b>", false, ""},
        {"<b>", "<b", "b>", false, ""}, // the stop marker may not overlap the start marker
        {"a<b>1</b><b>2</b>", "<b>", "</b>", false, "1"},
        {"<b></b>", "<b>", "</b>", false, ""},
        {"<b></b>", "<b>", "</b>", true, "<b></b>"},
        {"abc", "", "c", false, ""},
        {"abc", "a", "", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBetween(c.text, c.start, c.stop, c.inclusive), c.result)
            << c.text << " " << c.start << " " << c.stop << " " << c.inclusive;
}

TEST(TextHelpers, AllTextsBetweenListsThePiecesInOrderUntilAnEmptyOne) {
    const std::string row = "<tr><td>1</td><td>dva</td><td>3</td></tr>";
    EXPECT_EQ(AllTextsBetween(row, "<td>", "</td>", false), (Strings{"1", "dva", "3"}));
    EXPECT_EQ(AllTextsBetween(row, "<td>", "</td>", true),
              (Strings{"<td>1</td>", "<td>dva</td>", "<td>3</td>"}));
    // The empty second cell ends the list, so "3" is never reached.
    EXPECT_EQ(AllTextsBetween("<td>1</td><td></td><td>3</td>", "<td>", "</td>", false),
              (Strings{"1"}));
    EXPECT_EQ(AllTextsBetween("<td>1</td><td></td>", "<td>", "</td>", true),
              (Strings{"<td>1</td>", "<td></td>"}));
    EXPECT_TRUE(AllTextsBetween(row, "", "</td>", false).empty());
    EXPECT_TRUE(AllTextsBetween(row, "<td>", "", false).empty());
}

TEST(TextHelpers, AllTextsBetweenEqualsItsDefinitionOnRandomTexts) {
    // The markers overlap each other and share the text's letters, which exercises the overlap and
    // restart paths; inclusive mode alternates by iteration.
    std::mt19937 rng(7);
    const std::string markers[] = {"a", "b", "ab", "ba", "aa", "<", ">", "<a"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(markers) - 1);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = RandomText(rng, "ab<>", 16);
        const std::string& start = markers[pick(rng)];
        const std::string& stop = markers[pick(rng)];
        const bool inclusive = i % 2 == 0;
        ASSERT_EQ(AllTextsBetween(text, start, stop, inclusive),
                  ReferenceAllTextsBetween(text, start, stop, inclusive))
            << text << " " << start << " " << stop << " " << inclusive;
    }
}

TEST(TextHelpers, SeznamToPoleListKeepsTheNonEmptyPieces) {
    EXPECT_EQ(SeznamToPoleList(";;a;;b", ';'), (Strings{"a", "b"}));
    EXPECT_EQ(SeznamToPoleList("a;b;", ';'), (Strings{"a", "b"}));
    EXPECT_EQ(SeznamToPoleList("a b", ';'), (Strings{"a b"}));
    EXPECT_TRUE(SeznamToPoleList(";;;", ';').empty());
    EXPECT_TRUE(SeznamToPoleList("", ';').empty());
    EXPECT_TRUE(SeznamToPoleList(std::string_view("a\0b", 3), '\0').empty());
}

TEST(TextHelpers, ParseNumberReadsTheFirstRunOfNumberCharacters) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    // Only the first run of digits, ",", "." and "-" is tried, and the whole run must parse. "12."
    // reads 12, while "1.234,5", "1-2" and "10,-" fail rather than falling back to a later run.
    const Case cases[] = {
        {std::string("Teplota -3,5 °C"_cz), true, -3.5},
        {"1.234,5", false, 0},
        {"bez cisla", false, 0},
        {"", false, 0},
        {"42", true, 42},
        {"cena 12. dne", true, 12},
        {"x.5y", true, 0.5},
        {"-", false, 0},
        {"1-2", false, 0},
        {"Cena 10,- Kc", false, 0},
        {"--3", false, 0},
        {"a 7 b 8", true, 7},
        {"0,001", true, 0.001},
    };
    for (const Case& c : cases) {
        const TParsedNumber n = ParseNumber(c.text);
        EXPECT_EQ(n.ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
    }
}

TEST(TextHelpers, DecodeNumericEntitiesDecodesCodesUpTo255) {
    struct Case {
        std::string_view text, result;
    };
    // 100000 leading zeros must not push the code out of range: the value after them still
    // decodes, while all zeros means code 0, which is left undecoded.
    const std::string zeros(100'000, '0');
    const std::string longDecimal = "&#" + zeros + "154;";
    const std::string longHex = "&#x" + zeros + "9a;";
    const std::string longZero = "&#" + zeros + ";";
    // Only codes 1 through 255 are decoded. They need a closing ";", hex takes "x" or "X", and
    // decimal rejects hex digits. Decoded output is not scanned again, so "&#38;#65;" yields
    // "&#65;".
    const Case cases[] = {
        {"&#154;", "\x9A"},
        {"&#0154;", "\x9A"},
        {"&#x9A;", "\x9A"},
        {"&#x009a;", "\x9A"},
        {"&#X9a;", "\x9A"},
        {longDecimal, "\x9A"},
        {longHex, "\x9A"},
        {longZero, longZero},
        {"&#0;", "&#0;"},
        {"&#x0;", "&#x0;"},
        {"&#256;", "&#256;"},
        {"&#x100;", "&#x100;"},
        {"&#1000;", "&#1000;"},
        {"&#65", "&#65"},
        {"&#;", "&#;"},
        {"&#x;", "&#x;"},
        {"&#xg;", "&#xg;"},
        {"&#9a;", "&#9a;"},
        {"&amp;&#x41;", "&amp;A"},
        {"a&#65;b&#255;", "aAb\xFF"},
        {"&#38;#65;", "&#65;"}, // what is decoded is not read again
        {"&&#65;", "&A"},
        {"&#", "&#"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeNumericEntities(c.text), c.result) << c.text;
    EXPECT_EQ(DecodeNumericEntities("&#1;"), std::string(1, '\x01'));
}

TEST(TextHelpers, UrlEncodeHighBytesEncodesTwoByteCharactersOnly) {
    // Only high bytes are percent-encoded, each as the two UTF-8 bytes of its character in
    // upper-case hex; ASCII, including reserved URL characters, is left alone.
    EXPECT_EQ(UrlEncodeHighBytes("Náměstí Svobody"_cz), "N%C3%A1m%C4%9Bst%C3%AD Svobody");
    EXPECT_EQ(UrlEncodeHighBytes("a b&c=d/?"), "a b&c=d/?");
    EXPECT_EQ(UrlEncodeHighBytes("Žluťoučký"_cz), "%C5%BDlu%C5%A5ou%C4%8Dk%C3%BD");
    // The euro sign has three UTF-8 bytes and 0x81 has no character: both stay as they are.
    EXPECT_EQ(UrlEncodeHighBytes("\x80\x81"), "\x80\x81");
}

TEST(TextHelpers, HexUpperHasNoLeadingZeros) {
    EXPECT_EQ(HexUpper(0), "0");
    EXPECT_EQ(HexUpper(10), "A");
    EXPECT_EQ(HexUpper(255), "FF");
    EXPECT_EQ(HexUpper(4096), "1000");
    // All 16 hex digits of a 64-bit value come out.
    EXPECT_EQ(HexUpper(~0ULL), "FFFFFFFFFFFFFFFF");
}

TEST(TextHelpers, HtmlToTextRemovesCommentsThenTags) {
    struct Case {
        std::string_view text, result;
    };
    // In "a-->b<!--c-->", the first "-->" lies before the first "<!--", and the first ">" (index
    // 3) lies before the first "<" (index 5), so nothing is removed.
    const Case cases[] = {
        {"a<!-- x -->b<i>c</i>", "abc"},
        {"x>a<b>c", "x>a<b>c"},      // a ">" in front of every "<" stops the removal
        {"a<b>c>d<e>f", "ac>d<e>f"}, // the same after the first tag
        {"<<a>b>", "b>"},
        {"a<!-- open", "a<!-- open"}, // unterminated comment: "<!" stays, "-- open" has no ">"
        {"a<b", "a<b"},
        {"a-->b<!--c-->", "a-->b<!--c-->"},
        {"<!-->x", "x"},
        {"1 &amp; 2\r\n  <br>3", "1 &amp; 2\r\n  3"},
        {"<", "<"},
        {">", ">"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.text), c.result) << c.text;
    EXPECT_EQ(RemoveComments("a<!--x-->b<!--y"), "ab<!--y");
    EXPECT_EQ(RemoveComments("<!-<!--x-->-z-->"), "");
}

TEST(TextHelpers, RemovalsEqualTheirRepeatedDefinitionOnRandomTexts) {
    std::mt19937 rng(11);
    // 100000 texts of up to 14 bytes, drawn from the characters of both comment markers, with seed
    // 11.
    for (int i = 0; i < 100000; ++i) {
        const std::string text = RandomText(rng, "<!->a", 14);
        ASSERT_EQ(RemoveComments(text), DeleteRepeatedly(text, "<!--", "-->")) << text;
        ASSERT_EQ(HtmlToText(text), ReferenceHtmlToText(text)) << text;
    }
}

TEST(TextHelpers, JoinLinesMakesEveryLineBreakCrLfAndDropsTheLastOne) {
    struct Case {
        std::string_view bytes, result;
    };
    // CR, LF and CRLF each count as one break, so "\n\r" is two breaks. "x\r\r\n" is CR then CRLF,
    // and only the final break is dropped.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb"}, {"a\nb", "a\r\nb"},   {"a\rb\r", "a\r\nb"},
        {"a\r\n\r\n", "a\r\n"},   {"\n", ""},           {"", ""},
        {"a\n\rb", "a\r\n\r\nb"}, {"x\r\r\n", "x\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinLines(c.bytes), c.result) << c.bytes;
}

TEST(TextHelpers, HostilePagesComeThroughWhole) {
    // A million "<" with no ">" must come back unchanged. The last "<<" starts at 1-based position
    // size - 1.
    const std::string opens(1'000'000, '<');
    EXPECT_EQ(HtmlToText(opens), opens);
    EXPECT_TRUE(AllTextsBetween(opens, "<", ">", false).empty());
    EXPECT_EQ(LastTextPos(opens, "<<"), opens.size() - 1);

    std::string nested;
    // 200000 nested openers with one closing "-->" at the end: the first "<!--" at 0 pairs with it
    // and one erase empties the text. Without the closer nothing is removed.
    for (int i = 0; i < 200'000; ++i) nested += "<!--<a";
    EXPECT_EQ(RemoveComments(nested + "-->"), "");
    EXPECT_EQ(HtmlToText(nested), nested);

    std::mt19937 rng(3);
    std::string garbage(1 << 16, '\0');
    // std::mt19937 yields 32-bit values, and the cast keeps one byte of each, so the text covers
    // every byte value, including NUL.
    for (char& c : garbage) c = static_cast<char>(rng());
    EXPECT_EQ(HtmlToText(garbage), ReferenceHtmlToText(garbage));
    // The other helpers only have to come through binary bytes (the sanitizers watch them).
    EXPECT_LE(DecodeNumericEntities(garbage).size(), garbage.size());
    EXPECT_GE(UrlEncodeHighBytes(garbage).size(), garbage.size());
    ParseNumber(garbage);
}
