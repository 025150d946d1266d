// One product block of a leaflet page, and the pack size in its description.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/text_helpers.h"
#include "kinds/leaflet/leaflet.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"

#include <charconv>
#include <cmath>
#include <random>

namespace {

// Converts the UTF-8 literals of these tests into the CP1250 text in which blocks and descriptions
// are handed to ParseGoodsBlock and FindQuantity.
std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// Fills the expected product by position, so the arguments must keep the member order of TTZbozi:
// name, description, picture, price before, price, discount, unit, quantity, unit price and its
// unit. Only the name and the description are converted.
TTZbozi Product(std::string_view nameUtf8, std::string_view popisUtf8, std::string obrazek,
                double cenaPred, double cena, std::int32_t sleva, std::string jednotka,
                double mnozstvi, double cenaZaJednotku, std::string jednotkaCeny) {
    return {Cz(nameUtf8),
            Cz(popisUtf8),
            std::move(obrazek),
            cenaPred,
            cena,
            sleva,
            std::move(jednotka),
            mnozstvi,
            cenaZaJednotku,
            std::move(jednotkaCeny)};
}

// Text fields are compared after converting back to UTF-8, so that a failure prints readable
// Czech.
void ExpectSameProduct(const TTZbozi& read, const TTZbozi& expected) {
    EXPECT_EQ(Cp1250ToUtf8(read.Nazev), Cp1250ToUtf8(expected.Nazev));
    EXPECT_EQ(Cp1250ToUtf8(read.Popis), Cp1250ToUtf8(expected.Popis));
    EXPECT_EQ(read.Obrazek, expected.Obrazek);
    EXPECT_DOUBLE_EQ(read.CenaPred, expected.CenaPred);
    EXPECT_DOUBLE_EQ(read.Cena, expected.Cena);
    EXPECT_EQ(read.Sleva, expected.Sleva);
    EXPECT_EQ(read.Jednotka, expected.Jednotka);
    EXPECT_DOUBLE_EQ(read.Mnozstvi, expected.Mnozstvi);
    // The unit price is a derived value, so it is compared within 1e-9 rather than exactly: 59.90
    // for 500 g is expected as 119.80 per kg.
    EXPECT_NEAR(read.CenaZaJednotku, expected.CenaZaJednotku, 1e-9);
    EXPECT_EQ(read.JednotkaCeny, expected.JednotkaCeny);
}

TEST(GoodsBlock, ReadsEveryFieldOfAProduct) {
    struct Case {
        const char* name;
        TFixtureProduct block;
        TTZbozi expected;
    };
    // Worked discounts, rounded from (before − price) / before: (99.90 − 59.90) / 99.90 = 40.04 %
    // gives 40, 30 / 89.90 = 33.4 % gives 33, 12.5 % goes to the even 12, and 30 against 20 gives
    // −50. An empty price before leaves it 0 with no discount. Blocks given without a picture
    // expect /obrazky/zbozi.jpg. Tags in a description are dropped, so "<i>bez</i>" becomes "bez",
    // and a blank is put before the bullet.
    const Case cases[] = {
        {"with a price before the discount, 40 % is the top colour's discount",
         {"Jogurt bílý", "Balení 500 g•<i>bez</i> laktózy", "59,90", "99,90", "/obr/1.jpg"},
         Product("Jogurt bílý", "Balení 500 g •bez laktózy", "/obr/1.jpg", 99.9, 59.9, 40, "g", 500,
                 119.8, "kg")},
        {"without a price before the discount",
         {"Chléb", "Balení 500 g", "25", "", "/obr/2.jpg"},
         Product("Chléb", "Balení 500 g", "/obr/2.jpg", 0, 25, 0, "g", 500, 50, "kg")},
        {"33 %",
         {"Sýr", "Balení 1 kg", "59,90", "89,90"},
         Product("Sýr", "Balení 1 kg", "/obrazky/zbozi.jpg", 89.9, 59.9, 33, "kg", 1, 59.9, "kg")},
        {"a half per cent goes to the even figure",
         {"Máslo", "Balení 10 ks", "87,50", "100"},
         Product("Máslo", "Balení 10 ks", "/obrazky/zbozi.jpg", 100, 87.5, 12, "ks", 10, 8.75,
                 "ks")},
        {"a dearer price than before is a negative discount",
         {"Pivo", "Láhev 500 ml", "30", "20"},
         Product("Pivo", "Láhev 500 ml", "/obrazky/zbozi.jpg", 20, 30, -50, "ml", 500, 60, "l")},
        {"no pack size",
         {"Květiny", "Čerstvé", "99", ""},
         Product("Květiny", "Čerstvé", "/obrazky/zbozi.jpg", 0, 99, 0, "ks", 0, 0, "ks")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTZbozi read;
        // A return of 0 means every step of the block was read.
        EXPECT_EQ(TAlbert_Obj::ParseGoodsBlock(Cz(LeafletGoodsBlock(c.block)), read), 0);
        ExpectSameProduct(read, c.expected);
    }
}

// The return names the step that failed: 1 no picture, 2 picture address not closed, 3 no name
// marker, 4 name not closed, 7 no "cena:" after the name, 8 a price that is not a number, 9 a
// price before that is not a number.
TEST(GoodsBlock, NamesTheStepThatFailed) {
    const std::string name = "<div class=\"product-preview-text-h\">";
    struct Case {
        std::string block; // UTF-8
        std::int32_t step;
    };
    const Case cases[] = {
        {LeafletGoodsBlock({"Bez obrázku", "Balení 1 kg", "10", "", ""}), 1},
        {"<img src=\"/obr/1.jpg", 2},
        {"<img src=\"/obr/1.jpg\"><div class=\"name\">Jogurt</div>", 3},
        {"<img src=\"/obr/1.jpg\">" + name + "Jogurt", 4},
        {"<img src=\"/obr/1.jpg\">" + name + "Jogurt</div><p>x</p>cena: 10", 7},
        {"<img src=\"/obr/1.jpg\">" + name + "Jogurt</div>současná cena: zdarma", 8},
        {LeafletGoodsBlock({"Jogurt", "Balení 1 kg", "10", "neuvedena"}), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        TTZbozi read;
        // A name from an earlier read must not survive a failure: afterwards the name is either
        // empty or the one just read.
        read.Nazev = "old";
        EXPECT_EQ(TAlbert_Obj::ParseGoodsBlock(Cz(c.block), read), c.step);
        EXPECT_TRUE(read.Nazev.empty() || read.Nazev == "Jogurt") << read.Nazev;
    }
}

// Worked limits: 41 against a price before of 20 is (20 − 41) / 20 = −105 % and fails at step 9,
// while 40 against 20 is exactly −100 % and is read. A price of 0 is a 100 % discount.
TEST(GoodsBlock, ImpossiblePricesMakeTheBlockUnreadable) {
    // Prices below zero or beyond any shop, and a price before the discount under half the price
    // (a discount under −100 %): never drawn as "– 2147483647 %".
    struct Case {
        const char* name;
        std::string price, before;
        std::int32_t step, sleva;
    };
    // The long digit strings give amounts far past any shop's price, about −1e300 and 1e308. A bad
    // price fails at step 8 and a bad price before at step 9.
    const Case cases[] = {
        {"price far below zero", "-" + std::string(300, '9'), "0,2", 8, 0},
        {"price below zero", "-5", "", 8, 0},
        {"price of 1e308", "1" + std::string(308, '0'), "", 8, 0},
        {"price before beyond any shop", "10", "1" + std::string(308, '0'), 9, 0},
        {"price before under half the price", "41", "20", 9, 0},
        {"price twice the price before", "40", "20", 0, -100},
        {"price before equal to the price", "20", "20", 0, 0},
        {"free goods are all discount", "0", "20", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTZbozi read;
        EXPECT_EQ(TAlbert_Obj::ParseGoodsBlock(
                      Cz(LeafletGoodsBlock({"Zlato", "Balení 1 g", c.price, c.before})), read),
                  c.step);
        // The discount is checked only where the block was read.
        if (c.step == 0) {
            EXPECT_EQ(read.Sleva, c.sleva);
        }
    }
}

TEST(GoodsBlock, GarbageNeverCrashes) {
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(14);
    const std::string pieces[] = {"<img src=\"",
                                  "\"",
                                  "<div class=\"product-preview-text-h\">",
                                  "<",
                                  ">",
                                  "<p>",
                                  "</p>",
                                  "současná cena:",
                                  "cena před slevou:",
                                  "•",
                                  " g",
                                  " kg",
                                  " ",
                                  ",",
                                  "-",
                                  "1",
                                  "9"};
    for (int round = 0; round < 300; ++round) {
        std::string block;
        // From 0 to 39 parts, so an empty block is tried as well.
        const int parts = static_cast<int>(random() % 40);
        for (int k = 0; k < parts; ++k) {
            // About one part in three is a raw byte of any value. The rest are pieces of real
            // block markup, converted like real input.
            if (random() % 3 == 0)
                block += static_cast<char>(random() % 256);
            else
                block += Cz(pieces[random() % std::size(pieces)]);
        }
        TTZbozi read;
        const std::int32_t step = TAlbert_Obj::ParseGoodsBlock(block, read);
        // Any return must be 0 or one of the step codes the parser gives: 1 to 4 or 7 to 9.
        EXPECT_TRUE(step == 0 || (step >= 1 && step <= 4) || (step >= 7 && step <= 9)) << step;
    }
}

TEST(FindQuantity, ReadsTheUnitAndTheNumberInFrontOfIt) {
    struct Case {
        const char* description; // UTF-8
        const char* unit;
        double quantity;
    };
    // Worked trace for " 1,5 l": the text before the unit, less its last char, is " 1,5". The
    // number after its last blank, "1,5", reads as 1.5. "1 kg" gives 0 because no blank comes
    // before the number, and "Kč 2 500 g" gives 500 because only the text after the last blank
    // counts.
    const Case cases[] = {
        {"Balení 500 g", "g", 500},
        {" 1,5 l", "l", 1.5},
        {"Balení 1 kg", "kg", 1},
        {"Balení 10 ks", "ks", 10},
        {"Láhev 330 ml", "ml", 330},
        {"Čerstvé pečivo", "ks", 0},
        // The first "g" of the piece is the one in the word: the unit without a number.
        {"Jogurt 150 g", "g", 0},
        {"Mléko 1 l", "l", 0},
        {"1 kg", "kg", 0},
        // Each piece between bullets on its own.
        {"Jogurt bílý • 150 g • akce", "g", 150},
        // The unit that comes first in the text wins, not the first in the list of units.
        {"Sada 2 ks 200 g", "ks", 2},
        {"Kč 2 500 g", "g", 500},
        {"", "ks", 0},
        {"•••", "ks", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Both outputs start as "old" and −1, to show that both are always written, with "ks" and
        // 0 when no pack size is found.
        std::string unit = "old";
        double quantity = -1;
        TAlbert_Obj::FindQuantity(Cz(c.description), unit, quantity);
        EXPECT_EQ(unit, c.unit);
        EXPECT_DOUBLE_EQ(quantity, c.quantity);
    }
}

// The pack-size search as it reads: every beginning of every piece, every unit in turn.
void FindQuantityByEveryBeginning(std::string_view description, std::string& unit,
                                  double& quantity) {
    // Starts from the answer for no pack size: "ks" and 0.
    unit = "ks";
    quantity = 0;
    // Each piece between '\x95' bytes is searched on its own. A later piece is reached only when
    // no earlier one gave a positive number.
    for (const std::string& piece : SeznamToPoleList(description, '\x95')) {
        // Prefixes grow one char at a time, so the unit met first in the text is tried first.
        // Within one prefix length the units go in list order.
        for (std::size_t length = 2; length <= piece.size(); ++length) {
            for (const std::string u : {"g", "kg", "ks", "l", "ml"}) {
                // A unit counts only after a blank: "1kg" matches nothing, while "1 kg" matches "
                // kg".
                if (piece.substr(0, length).find(" " + u) == std::string::npos) continue;
                unit = u;
                // The position is the first appearance of the unit's letters anywhere in the
                // piece, which may be inside a word. In "Jogurt 150 g" it is the g of "Jogurt",
                // which leaves "J" and no number.
                const std::size_t at = piece.find(u);
                std::string before = piece.substr(0, at);
                // Drops the char just before the unit, the blank expected between the number and
                // the unit.
                if (!before.empty()) before.pop_back();
                const std::size_t blank = before.rfind(' ');
                // With no blank before the number this unit gives nothing. The break skips only
                // the remaining units of this prefix; longer prefixes are still tried.
                if (blank == std::string::npos) break;
                std::string number = before.substr(blank + 1);
                // A decimal comma is read as a point.
                for (char& c : number)
                    if (c == ',') c = '.';
                double value = 0;
                const auto [end, ec] =
                    std::from_chars(number.data(), number.data() + number.size(), value);
                // The number must parse up to its last char and be finite, or it counts as 0:
                // "1,5" gives 1.5 and "1-5" gives 0.
                quantity = ec == std::errc() && end == number.data() + number.size() &&
                                   std::isfinite(value)
                               ? value
                               : 0;
                // Only a positive value ends the search. A zero or negative value stays the result
                // unless a later match replaces it, and the unit stays the last one matched.
                if (quantity > 0) return;
            }
        }
    }
}

// 20000 random descriptions of up to 15 chars, weighted toward blanks, unit letters, digits and
// the separator byte, must give exactly the answer of the step-by-step search. ASSERT stops at the
// first difference, so the trace shows one description.
TEST(FindQuantity, SameAsLookingAtEveryBeginning) {
    std::mt19937 random(6);
    const char letters[] = {' ', ' ', ' ', 'g', 'k', 's', 'l', 'm',
                            '1', '5', '0', ',', '-', '.', 'a', '\x95'};
    for (int round = 0; round < 20000; ++round) {
        std::string description(random() % 16, ' ');
        for (char& c : description) c = letters[random() % std::size(letters)];
        SCOPED_TRACE(description);
        std::string unit, expectedUnit;
        double quantity = -1, expectedQuantity = -1;
        TAlbert_Obj::FindQuantity(description, unit, quantity);
        FindQuantityByEveryBeginning(description, expectedUnit, expectedQuantity);
        ASSERT_EQ(unit, expectedUnit);
        ASSERT_EQ(quantity, expectedQuantity);
    }
}

} // namespace
