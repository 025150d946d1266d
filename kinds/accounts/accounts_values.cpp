// The household account values and their texts.

#include "kinds/accounts/accounts_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/string_routines.h"

double TAccounts::Reserve(int k) const {
    // The budget earned through day Day + k minus the food spent. Day 10, k 0, 30 days, Budget
    // 3000, Food 800 gives 10/30·3000 − 800 = 200.
    return static_cast<double>(Day + k) / DaysInMonth * Budget - Food;
}

int TAccounts::DaysToCatchUp() const {
    // Returns 0 rather than dividing by a zero or negative budget.
    if (Budget <= 0) return 0;
    // The first day whose earned budget reaches Food. With 30 days, Food 1500 and Budget 3000 this
    // is floor(15) + 1 = 16, so with Day 10 the result is 6.
    const double day = std::floor(DaysInMonth * Food / Budget) + 1;
    // A spending far beyond the budget stays a number of days, not an overflow.
    return static_cast<int>(std::clamp(day, -1e6, 1e6)) - Day;
}

void TAccounts::AddYearRow(double amount, int category) {
    // Category 0 leaves the balance unchanged.
    if (category < 0) YearBalance += amount;
    if (category > 0) YearBalance -= amount;
}

void TAccounts::AddMonthRow(double amount, int category, int subcategory, bool running) {
    // A running item of 400 with MonthPart 0.5 forecasts 800. Other items forecast their own
    // amount.
    const double forecast = running ? amount / MonthPart() : amount;
    if (category < 0) {
        MonthBalance += amount;
        MonthForecast += forecast;
    } else if (category > 0) {
        MonthBalance -= amount;
        MonthForecast -= forecast;
    }
    // Food counts only category 1, subcategory 1, on top of its place among the month's expenses.
    if (category == 1 && subcategory == 1) {
        Food += amount;
        FoodForecast += forecast;
    }
}

TFoodState FoodState(const TAccounts& a) {
    // Spending beyond the budget is tested first, so it wins over any forecast.
    if (a.Food > a.Budget) return TFoodState::Exhausted;
    if (a.FoodForecast < a.Budget) return TFoodState::Reserve;
    if (a.FoodForecast == a.Budget) return TFoodState::Even;
    return a.Budget > 0 ? TFoodState::CatchUp : TFoodState::Exhausted;
}

std::string AmountText(double amount, bool withPlus, bool tightMinus) {
    // Whole korun, halves to the even neighbour; a small negative amount that rounds to 0 shows
    // as 0, not "-0".
    double whole = std::nearbyint(amount);
    // NaN becomes 0 here too, before the clamp and the formatting.
    if (whole == 0 || std::isnan(whole)) whole = 0;
    whole = std::clamp(whole, -1e15, 1e15); // sums beyond any household stay digits
    const std::string digits = FormatFixed(whole, 0);
    // The plus follows the unrounded amount: 0.3 with withPlus gives "+ 0,- Kč".
    std::string text = withPlus && amount > 0 ? "+ " : "";
    for (char c : digits) {
        if (c == '-')
            text += tightMinus ? "–"_cz : "– "_cz;
        else
            text += c;
    }
    text += ",- Kč"_cz;
    return text;
}

int WholeCrowns(double amount) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    // The NaN test must come before the clamp, which would hand NaN on unchanged to the cast.
    if (std::isnan(amount)) return 0;
    // Halves to the even neighbour, as every amount of the program is rounded.
    return static_cast<int>(std::clamp(std::nearbyint(amount), -kLimit, kLimit));
}

std::string DayLabel(TDateTime today, int days) {
    static constexpr std::string_view kNear[] = {"dnes"_cz, "zítra"_cz, "pozítří"_cz};
    static constexpr std::string_view kWeekdays[] = {"v pondělí"_cz,  "v úterý"_cz, "ve středu"_cz,
                                                     "ve čtvrtek"_cz, "v pátek"_cz, "v sobotu"_cz,
                                                     "v neděli"_cz};
    const TDateTime date = AddDays(today, days);
    const int distance = DaysBetween(date, today);
    // 0 to 2 days take the near words and 3 to 7 the weekday. Negative distances and those of 8 or
    // more fall to the date.
    if (distance >= 0 && distance <= 2) return std::string(kNear[distance]);
    if (distance >= 3 && distance <= 7)
        return std::string(kWeekdays[std::clamp(DayOfWeekIso(date), 1, 7) - 1]);
    return DateText(date);
}
