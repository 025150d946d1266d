#include "common/cp1250.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Cp1250, LiteralMatchesIconvForEveryCzechLetter) {
    const std::string_view lit = "ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ"_cz;
    EXPECT_EQ(lit, Utf8ToCp1250("ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ"));
    EXPECT_EQ(lit.size(), 28u);
    EXPECT_EQ(static_cast<unsigned char>("š"_cz[0]), 0x9A);
}

TEST(Cp1250, TableAgreesWithIconvOverTheWholeCodePage) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const char16_t cp = cp1250::kHighTable[b - 0x80];
        if (cp == 0) continue;
        EXPECT_EQ(Cp1250ToUtf8(byte), QString(QChar(cp)).toStdString()) << std::hex << b;
        EXPECT_EQ(FromQString(ToQString(byte)), byte) << std::hex << b;
    }
}

TEST(Cp1250, UnmappableCharactersBecomeQuestionMarks) {
    bool ok = false;
    EXPECT_EQ(Utf8ToCp1250("a€b漢c", &ok), "a\x80"
                                           "b?c");
    EXPECT_TRUE(ok);
    Utf8ToCp1250("\xC3(", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(FromQString(QStringLiteral("x漢y")), "x?y");
}

TEST(Cp1250, EveryCodePointGoesToItsByteOrAQuestionMarkAndBrokenBytesOneEach) {
    // Every character of the code page comes back as its byte, any other as one '?'.
    for (char32_t cp = 0; cp < 0x110000; cp += (cp < 0x3000 ? 1 : 97)) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = QString::fromUcs4(&cp, 1).toStdString();
        const int byte = cp1250::ByteForCodePoint(cp);
        EXPECT_EQ(Utf8ToCp1250(utf8), byte < 0 ? "?" : std::string(1, static_cast<char>(byte)))
            << std::hex << static_cast<unsigned>(cp);
    }
    // In broken UTF-8 each byte that starts no sequence is one '?'; whole characters stay whole.
    const struct {
        const char* utf8;
        const char* cp1250;
    } cases[] = {
        {"\xC3(", "?("}, // a lead byte without its continuation
        {"\x80\xBF"
         "a",
         "??a"},                              // lone continuation bytes
        {"\xE2\x82", "??"},                   // cut off at the end
        {"\xC0\x80", "??"},                   // overlong
        {"\xED\xA0\x80", "???"},              // a surrogate
        {"\xC3(\xD5\xB9\xC5\xA1", "?(?\x9A"}, // an unmappable character is one '?' here too
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
}

TEST(Cp1250, InPlaceConversionAgreesWithTheCopy) {
    // Short texts, characters the code page lacks, and long ones whose characters straddle the
    // pieces the conversion works in.
    std::vector<std::string> texts = {"", "Náměstí Svobody", "a€b漢c\xEF\xBB\xBF"};
    for (std::size_t pad = 4090; pad < 4100; ++pad) texts.push_back(std::string(pad, 'x') + "žš𝄞ř");
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed += "ě漢a𝄞";
    texts.push_back(mixed);
    for (const std::string& utf8 : texts) {
        std::string text = utf8;
        ASSERT_TRUE(Utf8ToCp1250InPlace(text)) << utf8.size();
        EXPECT_EQ(text, Utf8ToCp1250(utf8)) << utf8.size();
    }
    std::string broken = "N\xE1m\xC3(";
    EXPECT_FALSE(Utf8ToCp1250InPlace(broken));
    EXPECT_EQ(broken, "N\xE1m\xC3(");
}

TEST(Cp1250, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8("Náměstí"));
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_FALSE(IsValidUtf8("N\xE1m"));       // a Windows-1250 byte
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));     // truncated
}

TEST(Cp1250, UpperAndLowerCaseCzechLetters) {
    EXPECT_EQ(UpperCz("žluťoučký kůň ÷ ß"_cz), "ŽLUŤOUČKÝ KŮŇ ÷ ß"_cz);
    EXPECT_EQ(LowerCz("ŽLUŤOUČKÝ KŮŇ × ß"_cz), "žluťoučký kůň × ß"_cz);
    EXPECT_EQ(UpperCz("hodiny"), "HODINY");
}
