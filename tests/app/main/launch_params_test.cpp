// The launch parameters, the screen check and the fixed clock of the program's start.

#include <gtest/gtest.h>

#include "app/main/entry.h"
#include "app/main/launch_params.h"
#include "common/cp1250.h"
#include "program/kinds_table.h"

namespace {

// One row of the table: the launch parameters, the kind they should select, the kind text (the
// keyword upper-cased, or for plain text all parameters joined by spaces) and the parameters after
// the first, joined by spaces.
struct LaunchCase {
    std::vector<std::string> parameters;
    InfoKind kind;
    std::string kindText;
    std::string argumentText;
};

TEST(LaunchParameters, KindAndTexts) {
    const LaunchCase cases[] = {
        {{}, ikNone, "", ""},
        {{"hodiny"}, ikHodiny, "HODINY", ""},
        {{"DomUcto"}, ikDomUcto, "DOMUCTO", ""},
        {{"DOPRAVA", "3"}, ikDoprava, "DOPRAVA", "3"},
        {{"televize", "2", "x"}, ikTelevize, "TELEVIZE", "2 x"},
        {{std::string("Dobrý"_cz), "den"}, ikText, std::string("Dobrý den"_cz), "den"},
        // Czech letters are upper-cased for the keyword comparison but the text keeps its case.
        {{std::string("klávesnice"_cz)}, ikText, std::string("klávesnice"_cz), ""},
        // An empty first parameter matches both lines without a keyword; the last one, the text,
        // wins.
        {{""}, ikText, "", ""},
        {{"", "MHD"}, ikText, "", "MHD"},
    };
    for (const LaunchCase& c : cases) {
        const LaunchParameters p = ParseLaunchParameters(c.parameters, ProgramKinds());
        SCOPED_TRACE(c.kindText);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.kindText, c.kindText);
        EXPECT_EQ(p.argumentText, c.argumentText);
    }
}

// Leading spaces and a sign are accepted and reading stops at the first non-digit; "$" and "0x"
// read hexadecimal ($1F is 31, 0x10 is 16); no digits gives 0, and an overlong run gives
// 999999999.
TEST(LaunchParameters, ArgumentNumber) {
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"3", 3},
        {"  12", 12},
        {"-4", -4},
        {"+7x", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"abc", 0},
        {"5 6", 5},
        {"99999999999", 999999999},
        {"-2147483648", -2147483647 - 1},
    };
    // The input text goes into the failure message, since the value alone does not show which row
    // failed.
    for (const auto& [text, value] : cases) EXPECT_EQ(ArgumentNumber(text), value) << text;
}

// The limit is 1024 x 600 and each side is checked on its own: 1024 x 599 fails on the height
// alone.
TEST(Entry, ScreenCheck) {
    EXPECT_FALSE(ScreenTooSmallMessage({1024, 600}));
    EXPECT_FALSE(ScreenTooSmallMessage({1920, 1080}));
    EXPECT_TRUE(ScreenTooSmallMessage({1024, 599}));
    const auto message = ScreenTooSmallMessage({800, 600});
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, std::string("Minimální rozlišení obrazovky pro spuštění programu je 1024 x "
                                    "600 !\r\rVaše rozlišení je pouze 800 x 600"_cz));
}

// The parameter is appended as typed, not upper-cased like the kind text, so "mhd" and "MHD" get
// different keys.
TEST(Entry, InstanceKeyKeepsTheParameterAsTyped) {
    EXPECT_EQ(InstanceKey("mhd"), "Hlasovnik_exe_356s5959wdtmhd");
    EXPECT_EQ(InstanceKey(""), "Hlasovnik_exe_356s5959wdt");
}

} // namespace
