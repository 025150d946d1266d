// The household account values, their texts and the spoken phrase on the real default sound set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "kinds/accounts/accounts_reader.h"
#include "kinds/accounts/accounts_values.h"
#include "kinds/accounts/say_accounts.h"
#include "platform/audio.h"
#include "speech/wavy.h"

namespace {

using Items = std::vector<std::string>;

// 10 June 2026, a Wednesday, in a month of 30 days.
TAccounts June10(double budget, double food, double foodForecast) {
    TAccounts a;
    a.Day = 10;
    a.Month = 6;
    a.Year = 2026;
    a.DaysInMonth = 30;
    a.Budget = budget;
    a.Food = food;
    a.FoodForecast = foodForecast;
    return a;
}

TEST(AccountsValues, MonthRowsCountRunningItemsOverThePartOfTheMonth) {
    TAccounts a = June10(6000, 0, 0);
    a.AddMonthRow(30000, -1, 1, false);
    a.AddMonthRow(1000, 1, 1, true); // a third of the month gone: 3 000 forecast
    a.AddMonthRow(500, 1, 2, false); // expense, not food
    a.AddMonthRow(700, 0, 0, true);  // a transfer: counted nowhere
    EXPECT_DOUBLE_EQ(a.MonthBalance, 28500);
    EXPECT_DOUBLE_EQ(a.MonthForecast, 26500);
    EXPECT_DOUBLE_EQ(a.Food, 1000);
    EXPECT_DOUBLE_EQ(a.FoodForecast, 3000);
    a.AddYearRow(999, 0);
    a.AddYearRow(40000, -1);
    a.AddYearRow(15000, 3);
    EXPECT_DOUBLE_EQ(a.YearBalance, 25000);
}

TEST(AccountsValues, ReserveAndCatchUpDay) {
    const TAccounts a = June10(6000, 2500, 7500);
    EXPECT_DOUBLE_EQ(a.Reserve(0), -500);
    EXPECT_DOUBLE_EQ(a.Reserve(3), 100);
    EXPECT_EQ(a.DaysToCatchUp(), 3); // ⌊30 × 2500 / 6000⌋ + 1 = 13 June
    EXPECT_EQ(June10(6000, 1000, 7000).DaysToCatchUp(), -4); // 6 June has passed
    EXPECT_EQ(June10(6000, 1800, 7000).DaysToCatchUp(), 0);  // ⌊9⌋ + 1 = today
}

TEST(AccountsValues, FoodStates) {
    struct Case {
        double budget, food, forecast;
        TFoodState state;
    };
    const Case cases[] = {
        {6000, 2500, 5999, TFoodState::Reserve},
        {6000, 2500, 6000, TFoodState::Even},
        {6000, 2500, 7500, TFoodState::CatchUp},
        {6000, 6000, 9000, TFoodState::CatchUp},
        {6000, 6001, 9000, TFoodState::Exhausted},
        // No budget: nothing is earned day by day, so a forecast above it never catches up.
        {0, 0, 2000, TFoodState::Exhausted},
        {0, 0, 0, TFoodState::Even},
        {0, 0, -100, TFoodState::Reserve},
        {0, 50, 150, TFoodState::Exhausted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " " + std::to_string(c.food) + " " +
                     std::to_string(c.forecast));
        EXPECT_EQ(FoodState(June10(c.budget, c.food, c.forecast)), c.state);
    }
}

TEST(AccountsValues, AmountTexts) {
    struct Case {
        double amount;
        bool withPlus, tight;
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {15500, true, false, "+ 15500,- Kč"},
        {15500, false, false, "15500,- Kč"},
        {0, true, false, "0,- Kč"},
        {-0.3, true, false, "0,- Kč"},
        {-500, false, false, "– 500,- Kč"},
        {-500, false, true, "–500,- Kč"},
        // Halves go to the even neighbour.
        {1234.5, true, false, "+ 1234,- Kč"},
        {1235.5, true, false, "+ 1236,- Kč"},
        {-2.5, false, false, "– 2,- Kč"},
        {-0.5, true, false, "0,- Kč"},
        {-25000.4, true, false, "– 25000,- Kč"},
        // A sum that overflowed (rows near the range of a double) draws digits, never "inf"/"nan".
        {NAN, true, false, "0,- Kč"},
        {-INFINITY, false, false, "– 1000000000000000,- Kč"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1250ToUtf8(AmountText(c.amount, c.withPlus, c.tight)), c.text) << c.amount;
    EXPECT_EQ(WholeCrowns(NAN), 0);
    EXPECT_EQ(WholeCrowns(1e12), std::numeric_limits<int>::max());
    for (const auto& [amount, crowns] : {std::pair{-2.5, -2}, std::pair{-3.5, -4},
                                         std::pair{0.5, 0}, std::pair{2.5, 2}, std::pair{2.6, 3}})
        EXPECT_EQ(WholeCrowns(amount), crowns) << amount;
}

TEST(AccountsValues, DayLabels) {
    const TDateTime today = EncodeDate(2026, 6, 10); // Wednesday
    const std::pair<int, const char*> cases[] = {
        {0, "dnes"},      {1, "zítra"},     {2, "pozítří"},   {3, "v sobotu"},  {5, "v pondělí"},
        {7, "ve středu"}, {8, "18.6.2026"}, {-1, "9.6.2026"}, {-4, "6.6.2026"},
    };
    for (const auto& [days, label] : cases)
        EXPECT_EQ(Cp1250ToUtf8(DayLabel(today, days)), label) << days;
}

TEST(AccountsValues, MonthStatementIsBoundedToTheMonth) {
    EXPECT_NE(MonthBookingsStatement(6, 2026).find(R"(datum>="2026-06-01" and datum<"2026-07-01")"),
              std::string::npos);
    EXPECT_NE(
        MonthBookingsStatement(12, 2026).find(R"(datum>="2026-12-01" and datum<"2027-01-01")"),
        std::string::npos);
}

class AccountsSpeech : public ::testing::Test {
protected:
    void SetUp() override {
        SetAudioBackend(&audio_);
        SetClock(EncodeDate(2026, 6, 10) + EncodeTime(9, 0, 0));
        speech_.Open(std::filesystem::path(HL_PROGRAM_DIR) / "Wav" / "acapela", false, false);
    }
    void TearDown() override {
        SetClock(std::nullopt);
        SetAudioBackend(nullptr);
    }
    Items Say(const TAccounts& a) {
        SayAccounts(speech_, a, EncodeDate(2026, 6, 10));
        return speech_.Items();
    }

    RecordingAudio audio_;
    TWavy speech_;
};

// The items from the first of `from` to the first `to` after it (both included).
Items Between(const Items& items, const std::string& from, const std::string& to) {
    auto first = std::find(items.begin(), items.end(), from);
    auto last = std::find(first, items.end(), to);
    return last == items.end() ? Items{} : Items(first, last + 1);
}

TEST_F(AccountsSpeech, BalancesBeyondTwentyThousandAndZero) {
    // −25 000 is too much without a number, a forecast of 25 000 is not spoken at all.
    TAccounts a = June10(6000, 0, 6000);
    a.MonthBalance = -25000;
    a.MonthForecast = 25000;
    Items items = Say(a);
    EXPECT_EQ(Items(items.begin(), items.begin() + 9),
              (Items{"_bilance_tento_mesic.snd", "pause:0.5", "chyba.wav", "_pozor.snd",
                     "pause:0.5", "minus.wav", "_prilis.snd", "_mnoho.snd", "pause:1"}));
    EXPECT_EQ(items[9], "_jidlo.snd");

    // 0 is the bare amount, and so is its forecast; a food forecast equal to the budget ends the
    // phrase after the food.
    a.MonthBalance = 0;
    a.MonthForecast = 0;
    items = Say(a);
    EXPECT_EQ(items,
              (Items{"_bilance_tento_mesic.snd", "pause:0.5", "0.wav", "_korun.snd", "pause:1",
                     "_prognoza.snd", "0.wav", "_korun.snd", "pause:1", "_jidlo.snd", "pause:0.5",
                     "0.wav", "_korun.snd", "pause:0.5", "pause:0.5", "konec.wav"}));

    a.MonthBalance = 20001;
    a.MonthForecast = -19999.6;
    items = Say(a);
    EXPECT_EQ(Items(items.begin(), items.begin() + 13),
              (Items{"_bilance_tento_mesic.snd", "pause:0.5", "fanfara.wav", "_super.snd",
                     "pause:0.5", "_plus.snd", "_prilis.snd", "_mnoho.snd", "pause:1",
                     "_prognoza.snd", "chyba.wav", "_pozor.snd", "pause:0.5"}));
}

TEST_F(AccountsSpeech, CatchUpDayTodayOrPassed) {
    // Caught up today: the relative day "dnes"; caught up on 6 June: no relative day, and the
    // weekday phrases of the days themselves.
    Items items = Say(June10(6000, 1800, 7000));
    EXPECT_EQ(Between(items, "_k_vyrovnani_rozpoctu_dojde.snd", "_ve_stredu.snd"),
              (Items{"_k_vyrovnani_rozpoctu_dojde.snd", "_dnes.snd", "pause:0.5", "_to_je.snd",
                     "_ve_stredu.snd"}));
    items = Say(June10(6000, 1000, 7000));
    EXPECT_EQ(
        Between(items, "_k_vyrovnani_rozpoctu_dojde.snd", "_v_sobotu.snd"),
        (Items{"_k_vyrovnani_rozpoctu_dojde.snd", "pause:1", "_rezerva.snd", "_v_sobotu.snd"}));
    EXPECT_NE(std::find(items.begin(), items.end(), "_v_nedeli.snd"), items.end());
}

TEST_F(AccountsSpeech, NoBudgetIsSpokenAsBeyondReach) {
    const Items items = Say(June10(0, 0, 2000));
    EXPECT_EQ(Items(items.end() - 8, items.end()),
              (Items{"chyba.wav", "_pozor.snd", "pause:0.5", "_prekrocen_rozpocet.snd", "pause:0.5",
                     "_vyrovnaneho_rozpoctu_uz_nelze_dosahnout.snd", "pause:0.5", "konec.wav"}));
}

} // namespace
