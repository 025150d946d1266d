// The kind menu: the eight information kinds, one chosen with the arrow keys and Enter.

#include "menu_kind.h"

#include "dialogs.h"
#include "drawing.h"
#include "keys.h"

void MenuKind::ShowKindMenu() {
    // Busy keeps a redraw from starting inside one that is still running.
    if (Busy) return;
    Busy = true;
    if (CompactScreen)
        FitWindow(340, 510);
    else
        FitWindow(340, 750);

    Canvas& c = canvas();
    c.pen = {clWhite, 1, true};
    c.brush = {clWhite, true};
    c.Rectangle(0, 0, c.Width(), c.Height());

    const int step = CompactScreen ? 60 : 90;
    const int extra = CompactScreen ? 0 : 10;
    const int panelHeight = CompactScreen ? 30 : 50;
    const int width = c.Width();
    // Each row lies step pixels below the one before. Its coloured bar spans y+35-extra to
    // y+65+extra, which is as high as panelHeight and centred on the panel at y+50. E.g. row 2 on
    // a full screen has y = 180 and a bar from 205 to 255.
    for (int i = 0; i < 8; ++i) {
        const int y = step * i;
        DrawPanel(width / 2, y + 50, width - 40, panelHeight);
        const bool selected = i == MenuIndex;
        const TColor fill = selected ? 0x004000 : 0x00CCCC;
        c.pen = {fill, 1, true};
        c.brush = {fill, true};
        c.Rectangle(20, y + 35 - extra, width - 20, y + 65 + extra);
        c.font.name = "Arial";
        c.font.style = fsBold;
        c.font.size = CompactScreen ? 18 : 24;
        c.font.color = selected ? 0x00FFFF : 0x004000;
        // Index i+1 skips ikNone, which is entry 0 of the title table.
        DrawText(c, width / 2, y + 50, 0, KindTitles[static_cast<std::size_t>(i) + 1], haCenter,
                 vaCenter);
    }
    Busy = false;
}

void MenuKind::MenuKeyDown(int key) {
    // The close timer is stopped while a key is handled and started again only if the host is
    // still open afterwards.
    EnableCloseTimer(false);
    if (DigitKeyValue(key) >= 0) {
        ShowLaunchOverview();
    } else if (key == vkReturn) {
        Host().RestartAs(std::string(KindKeywords[static_cast<std::size_t>(MenuIndex) + 1]));
    } else if (key == vkUp) {
        // Up and Down wrap between rows 0 and 7, and each redraws the whole menu with the new
        // highlight.
        MenuIndex = MenuIndex == 0 ? 7 : MenuIndex - 1;
        ShowKindMenu();
    } else if (key == vkDown) {
        MenuIndex = MenuIndex == 7 ? 0 : MenuIndex + 1;
        ShowKindMenu();
    }
    if (!Host().IsClosed()) EnableCloseTimer(true);
}
