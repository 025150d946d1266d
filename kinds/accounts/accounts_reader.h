#pragma once
// Reads the household accounts from the open accounting database: the food budget, this year's
// bookings and this month's bookings.

#include "kinds/accounts/accounts_values.h"

struct TSQL;

enum TAccountsRead {
    arOk = 0,
    arBudget = 1, // the budget query failed or did not give exactly one row
    arYear = 2,   // this year's bookings could not be read
    arMonth = 3,  // this month's bookings could not be read
};

// The statement of this month's bookings: from the first of the month to the first of the next.
std::string MonthBookingsStatement(int month, int year);

// Fills `accounts` (today's date included) from the database open on `sql`.
TAccountsRead ReadAccounts(TSQL& sql, TDateTime today, TAccounts& accounts);
