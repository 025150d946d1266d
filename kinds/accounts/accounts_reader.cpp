// The queries of the household accounts.

#include "kinds/accounts/accounts_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/czech_dates.h"
#include "db/sql.h"

namespace {

// No booking of a household reaches a thousand billion korun: a cell from there up is unreadable.
constexpr double kMaxAmount = 1e12;

// The number of a cell; 0 for NULL, for what is no number and for what no booking can hold. The
// client gives numbers with a decimal dot whatever the locale.
double CellNumber(const TSQL& sql, int row, int column) {
    const std::string text = SqlValue(sql, row, column);
    double value = 0;
    const char* first = text.data();
    if (!text.empty() && text[0] == '+') ++first;
    std::from_chars(first, text.data() + text.size(), value);
    return std::isfinite(value) && std::fabs(value) < kMaxAmount ? value : 0;
}

// A category number; 0 (neither income nor expense) for one that is not a whole number of an int.
int CellInteger(const TSQL& sql, int row, int column) {
    const double value = CellNumber(sql, row, column);
    constexpr double kLimit = std::numeric_limits<int>::max();
    return std::fabs(value) <= kLimit && value == std::trunc(value) ? static_cast<int>(value) : 0;
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string FirstOfMonth(int month, int year) {
    return '"' + std::to_string(year) + "-" + TwoDigits(month) + "-01" + '"';
}

} // namespace

std::string MonthBookingsStatement(int month, int year) {
    const std::string y = std::to_string(year);
    const std::string next =
        month == 12 ? FirstOfMonth(1, year + 1) : FirstOfMonth(month + 1, year);
    return "select rok,cislo,datum,domucto.nazev,cena,domucto.kategorie,domucto.podkategorie,"
           "prognoza from domucto "
           "left join kategorie on (kategorie.kategorie=domucto.kategorie) and "
           "(kategorie.podkategorie=domucto.podkategorie) "
           "where rok=" +
           y + " and datum>=" + FirstOfMonth(month, year) + " and datum<" + next;
}

TAccountsRead ReadAccounts(TSQL& sql, TDateTime today, TAccounts& a) {
    const TDayMonthYear date = DecodeDayMonthYear(today);
    a = TAccounts{};
    a.Day = date.day;
    a.Month = date.month;
    a.Year = date.year;
    a.DaysInMonth = DaysInMonth(date.month, date.year);

    if (SqlQuery(sql, "select rozpocet from kategorie where kategorie=1 and podkategorie=1") != 0 ||
        sql.RowCount != 1)
        return arBudget;
    a.Budget = CellNumber(sql, 0, 0);

    const std::string year = std::to_string(date.year);
    if (SqlQuery(sql, "select rok,cislo,cena,kategorie from domucto where rok=" + year) != 0)
        return arYear;
    for (int r = 0; r < sql.RowCount; ++r)
        a.AddYearRow(CellNumber(sql, r, 2), CellInteger(sql, r, 3));

    if (SqlQuery(sql, MonthBookingsStatement(date.month, date.year)) != 0) return arMonth;
    for (int r = 0; r < sql.RowCount; ++r)
        a.AddMonthRow(CellNumber(sql, r, 4), CellInteger(sql, r, 5), CellInteger(sql, r, 6),
                      SqlValue(sql, r, 7) == "1");
    return arOk;
}
