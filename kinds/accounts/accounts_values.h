#pragma once
// The household accounts as the kind computes them: the year, month and food balances with their
// forecasts, and what the food budget leaves in reserve or when it catches up again. Amounts are
// korun.

#include <string>

#include "common/datetime.h"

struct TAccounts {
    double Budget = 0; // the monthly food budget
    double YearBalance = 0;
    double MonthBalance = 0;
    double MonthForecast = 0;
    double Food = 0;
    double FoodForecast = 0;
    int Day = 1, Month = 1, Year = 2000; // today
    int DaysInMonth = 31;

    // Day of month / days in the month.
    double MonthPart() const { return static_cast<double>(Day) / DaysInMonth; }
    // The food budget earned by day + k minus what was spent.
    double Reserve(int k) const;
    // Days from today to the day on which the earned budget reaches what was spent (today: 0;
    // negative when that day has passed). Only meaningful with a budget above 0.
    int DaysToCatchUp() const;

    // One row of this year's bookings: income (category below 0) or expense (above 0).
    void AddYearRow(double amount, int category);
    // One row of this month's bookings; a running item counts as amount / MonthPart in the
    // forecasts.
    void AddMonthRow(double amount, int category, int subcategory, bool running);
};

// Which food block the kind shows and speaks.
enum class TFoodState {
    Even,     // the forecast equals the budget: no block
    Reserve,  // the forecast stays below the budget
    CatchUp,  // the forecast exceeds it, the spending so far does not: it catches up later
    Exhausted // the spending exceeds the budget, or there is no budget to catch up with
};
// A budget of 0 (or below) earns nothing day by day, so a forecast above it can never catch up:
// such a month is shown as exhausted rather than dividing by the budget.
TFoodState FoodState(const TAccounts& a);

// The amount in whole korun (halves to the even neighbour), without grouping (at most 15 digits),
// every "-" as "– " (or "–" when `tightMinus`), "+ " in front of a positive amount when `withPlus`,
// and ",- Kč".
std::string AmountText(double amount, bool withPlus, bool tightMinus = false);
// Whole korun as spoken (to the nearest koruna, halves to the even one, kept inside the range of an
// int; 0 for a sum that overflowed into no number).
int WholeCrowns(double amount);

// The day `days` after today as the kind names it: "dnes", "zítra", "pozítří", "v pondělí" … for
// 3 to 7 days, else the short date.
std::string DayLabel(TDateTime today, int days);
