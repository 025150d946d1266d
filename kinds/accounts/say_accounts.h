#pragma once
// The household accounts spoken as one phrase: the month balance and its forecast, the food
// spending and what the budget leaves or when it catches up.

#include "kinds/accounts/accounts_values.h"

class TWavy;

void SayAccounts(TWavy& speech, const TAccounts& a, TDateTime today);
