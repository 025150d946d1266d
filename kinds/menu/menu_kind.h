#pragma once
// The kind menu (no keyword): the kinds that have a keyword, one chosen with the arrow keys and
// started with Enter or a click; a digit shows the launch-parameter overview.

#include <cstdint>
#include <vector>

#include "app/main/display_kind.h"

class MenuKind : public DisplayKind {
public:
    explicit MenuKind(KindHost& host) : DisplayKind(host) {}

    void Show() override { ShowKindMenu(); }
    void KeyDown(int key) override { MenuKeyDown(key); }
    void Click(QPoint at) override { KindMenuClick(at); }
    void ShowKindMenu();
    void MenuKeyDown(int key);
    // A click at a point of the menu: on an item it starts that kind, as Enter does.
    void KindMenuClick(QPoint at);

    // The highlighted row, from 0.
    int MenuIndex = 0;

private:
    // The kinds offered, in the table's order.
    std::vector<const KindEntry*> Items() const;
};
