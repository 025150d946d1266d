/*
 * Tests TProfile, which parses Windows-style profile text, looks values up, edits them and writes
 * the text back, and tests ParseProfileInteger for number syntax. Parse builds a profile from
 * bytes. Find returns an optional value, and ReadString, ReadInteger and ReadBool fall back to a
 * given default. WriteString, WriteInteger and WriteBool edit the profile in place, and Serialize
 * gives the text either with CR LF throughout or, with LineEnds::AsRead, with the line ends as
 * read. Most tests are tables of cases run in a loop.
 */
#include "settings/profile.h"

#include "common/cp1250.h"

#include <gtest/gtest.h>

namespace {

// An empty optional in value means Find must report no key at all, which differs from an empty
// value.
struct ReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

TEST(Profile, FindsValuesByTheWindowsRules) {
    const std::string obecne(std::string("Obecné"_cz));
    const std::string obecneUpper(std::string("OBECNÉ"_cz));
    const std::string cas(std::string("Čas"_cz));
    const std::string casLower(std::string("čAS"_cz));
    // Names match without regard to case, Czech letters included. Blanks around names and values
    // are trimmed, one pair of enclosing double quotes is removed, and only the first matching
    // section and key count.
    const ReadCase cases[] = {
        {"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"LF and lone CR end lines", "[A]\nx=1\rk=v", "A", "k", "v"},
        {"Czech names without regard to case", "[" + obecneUpper + "]\r\n" + casLower + "=7\r\n",
         obecne, cas, "7"},
        {"blanks around names and values", "  [ A ]  \r\n \t k \t=  v w  \r\n", "a", "K", "v w"},
        {"enclosing quotes go", "[A]\r\nk=\"  v \"\r\nq='x'\r\n", "A", "k", "  v "},
        {"unmatched quote stays", "[A]\r\nk=\"v\r\n", "A", "k", "\"v"},
        {"empty value is a value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"first key wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
        {"first section wins", "[A]\r\nx=1\r\n[a]\r\nk=2\r\n", "A", "k", std::nullopt},
        {"line without '=' is no key", "[A]\r\nk\r\nk=2\r\n", "A", "k", "2"},
        {"key before any section belongs to none", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
        {"key of another section", "[A]\r\n[B]\r\nk=1\r\n", "A", "k", std::nullopt},
        {"missing section", "[A]\r\nk=1\r\n", "B", "k", std::nullopt},
        {"value keeps later '='", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    };
    for (const auto& c : cases) {
        const TProfile profile = TProfile::Parse(c.file);
        EXPECT_EQ(profile.Find(c.section, c.key), c.value) << c.what;
    }
}

TEST(Profile, IntegersAndBooleans) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"0x1F", 31},
        {"$10", 16},
        {"0", 0},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"--1", std::nullopt},
    };
    // 0x and $ both mark hexadecimal, so 0x1F is 31 and $10 is 16. The range is that of a 32-bit
    // int, so 2147483648 fails. The lowest value is written as -2147483647 - 1 because 2147483648
    // does not fit in an int literal.
    for (const auto& c : cases) EXPECT_EQ(ParseProfileInteger(c.text), c.value) << c.text;

    const TProfile profile =
        TProfile::Parse("[A]\r\nzero=0\r\nseven=7\r\nminus=-1\r\nbad=ano\r\nempty=\r\n");
    EXPECT_FALSE(profile.ReadBool("A", "zero", true));
    EXPECT_TRUE(profile.ReadBool("A", "seven", false));
    EXPECT_TRUE(profile.ReadBool("A", "minus", false));
    // ReadBool takes a number, and any number but zero is true.
    EXPECT_TRUE(profile.ReadBool("A", "bad", true)); // not a number: the default
    EXPECT_EQ(profile.ReadInteger("A", "empty", 5), 5);
    EXPECT_EQ(profile.ReadInteger("A", "missing", 5), 5);
    EXPECT_EQ(profile.ReadString("A", "missing", "def"), "def");
}

TEST(Profile, WritingKeepsEveryOtherLine) {
    TProfile profile = TProfile::Parse("; made by hand\r\n"
                                       "[A]\r\n"
                                       "  K = old  \r\n"
                                       "note without equals\r\n"
                                       "other=1\r\n"
                                       "\r\n"
                                       "[Foreign]\r\n"
                                       "x=y\r\n");
    profile.WriteString("a", "k", "new");       // replaced in place, the file's spelling kept
    profile.WriteInteger("A", "added", -3);     // after the section's last non-blank line
    profile.WriteBool("B", "flag", true);       // a new section at the end
    profile.WriteString("B", "text", "a\r\nb"); // one value, one line
    // The CR LF inside the value written to [B] became two blanks, so the value stays on one line.
    EXPECT_EQ(profile.Serialize(), "; made by hand\r\n"
                                   "[A]\r\n"
                                   "K=new\r\n"
                                   "note without equals\r\n"
                                   "other=1\r\n"
                                   "added=-3\r\n"
                                   "\r\n"
                                   "[Foreign]\r\n"
                                   "x=y\r\n"
                                   "[B]\r\n"
                                   "flag=1\r\n"
                                   "text=a  b\r\n");
    // Reading back finds the two blanks, and both the section and the key are found in another
    // case.
    EXPECT_EQ(TProfile::Parse(profile.Serialize()).Find("b", "TEXT"), "a  b");
}

TEST(Profile, LineEndsAsReadKeepTheFilesBytes) {
    const struct {
        const char* what;
        std::string file;
        std::string written; // after writing k=new into [A] and m=1 into [B]
    } cases[] = {
        {"LF", "[A]\nk=old\n", "[A]\nk=new\n[B]\nm=1\n"},
        {"CR LF", "[A]\r\nk=old\r\n", "[A]\r\nk=new\r\n[B]\r\nm=1\r\n"},
        {"mixed: each line its own, added ones the first line's", "; x\n[A]\r\nk=old\r\r\n",
         "; x\n[A]\r\nk=new\r\r\n[B]\nm=1\n"},
        {"no end after the last line stays so", "[A]\nk=old", "[A]\nk=new\n[B]\nm=1"},
        {"a file without any line end", "[A]", "[A]\r\nk=new\r\n[B]\r\nm=1"},
        {"empty", "", "[A]\r\nk=new\r\n[B]\r\nm=1\r\n"},
    };
    // Before any change, AsRead gives back the input exactly. Added lines use the first line's
    // end, LF in the mixed case, and CR LF when the file has no line end or is empty. A last line
    // without an end stays without one after the additions.
    for (const auto& c : cases) {
        TProfile profile = TProfile::Parse(c.file);
        EXPECT_EQ(profile.Serialize(TProfile::LineEnds::AsRead), c.file) << c.what;
        profile.WriteString("A", "k", "new");
        profile.WriteString("B", "m", "1");
        EXPECT_EQ(profile.Serialize(TProfile::LineEnds::AsRead), c.written) << c.what;
    }
    // A key added inside a section whose last line had no end.
    TProfile profile = TProfile::Parse("[A]\nk=1");
    profile.WriteString("A", "n", "2");
    EXPECT_EQ(profile.Serialize(TProfile::LineEnds::AsRead), "[A]\nk=1\nn=2");
    // Without AsRead, every line ends with CR LF, the last one included.
    EXPECT_EQ(profile.Serialize(), "[A]\r\nk=1\r\nn=2\r\n");
}

TEST(Profile, WrittenValuesReadBackUnchanged) {
    // Blanks at either end, quotes and '=' would be changed by Parse's trimming and quote removal,
    // so each round trip passes only if the written text makes Parse give back the value
    // unchanged.
    for (const std::string value :
         {"", " lead", "trail ", "\"q\"", "'q'", "\"", "a \"b\" c", "x=y"}) {
        TProfile profile;
        profile.WriteString("S", "k", value);
        EXPECT_EQ(TProfile::Parse(profile.Serialize()).Find("S", "k"), value) << value;
    }
}

} // namespace
