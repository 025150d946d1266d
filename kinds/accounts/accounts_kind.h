#pragma once
// The household accounts kind (DOMUCTO): this month's and this year's balance and the food
// spending against its budget, read from the accounting database of this computer.

#include "app/main/display_kind.h"

class AccountsKind : public DisplayKind {
public:
    explicit AccountsKind(KindHost& host) : DisplayKind(host) {}

    void Show() override { ShowAccounts(); }
    void ShowAccounts();
};
