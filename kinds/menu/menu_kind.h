#pragma once
// The kind menu (no keyword): the eight information kinds, one chosen with the arrow keys and
// started with Enter or a click; a digit shows the launch-parameter overview.

#include <cstdint>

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

    // The highlighted row, 0-7 (the kinds after ikNone).
    std::uint8_t MenuIndex = 0;
};
