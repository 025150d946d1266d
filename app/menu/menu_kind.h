#pragma once
// The kind menu (no keyword): the eight information kinds, one chosen with the arrow keys and
// started with Enter; a digit shows the launch-parameter overview.

#include <cstdint>

#include "display_kind.h"

class MenuKind : public DisplayKind {
public:
    explicit MenuKind(KindHost& host) : DisplayKind(host) {}

    void Show() override { ShowKindMenu(); }
    void KeyDown(int key) override { MenuKeyDown(key); }
    void ShowKindMenu();
    void MenuKeyDown(int key);

    // The highlighted row, 0-7 (the kinds after ikNone).
    std::uint8_t MenuIndex = 0;
};
