// The kind menu: the eight information kinds, one chosen with the arrow keys and Enter, or with a
// click.

#include "kinds/menu/menu_kind.h"

#include <cstdlib>

#include "app/dialogs/dialogs.h"
#include "common/drawing.h"
#include "platform/keys.h"

namespace {

// The rows' geometry: row i is a panel centred at y = step × i + 50 across the window, its
// 20-pixel frame included.
int RowStep() {
    return CompactScreen ? 60 : 90;
}
int RowPanelHeight() {
    return CompactScreen ? 30 : 50;
}
constexpr int kPanelFrame = 20;
constexpr int kRows = 8;

// The row whose panel holds the point (the nearer one where two frames overlap), or -1.
int RowAt(QPoint at, int width) {
    if (at.x() < 0 || at.x() >= width) return -1;
    int best = -1;
    int bestDistance = RowPanelHeight() / 2 + kPanelFrame;
    for (int i = 0; i < kRows; ++i) {
        const int distance = std::abs(at.y() - (RowStep() * i + 50));
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void MenuKind::ShowKindMenu() {
    if (Busy) return;
    Busy = true;
    if (CompactScreen)
        FitWindow(340, 510);
    else
        FitWindow(340, 750);

    Canvas& c = canvas();
    FillCanvas(c, clWhite);

    const int step = RowStep();
    const int extra = CompactScreen ? 0 : 10;
    const int panelHeight = RowPanelHeight();
    const int width = c.Width();
    for (int i = 0; i < kRows; ++i) {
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
        DrawText(c, width / 2, y + 50, 0, KindTitles[static_cast<std::size_t>(i) + 1], haCenter,
                 vaCenter);
    }
    Busy = false;
}

void MenuKind::MenuKeyDown(int key) {
    EnableCloseTimer(false);
    if (DigitKeyValue(key) >= 0) {
        ShowLaunchOverview();
    } else if (key == vkReturn) {
        Host().RestartAs(std::string(KindKeywords[static_cast<std::size_t>(MenuIndex) + 1]));
    } else if (key == vkUp) {
        MenuIndex = MenuIndex == 0 ? 7 : MenuIndex - 1;
        ShowKindMenu();
    } else if (key == vkDown) {
        MenuIndex = MenuIndex == 7 ? 0 : MenuIndex + 1;
        ShowKindMenu();
    }
    if (!Host().IsClosed()) EnableCloseTimer(true);
}

void MenuKind::KindMenuClick(QPoint at) {
    const int row = RowAt(at, canvas().Width());
    if (Busy || row < 0) return;
    // The chosen item shows selected while the program restarts into its kind.
    MenuIndex = static_cast<std::uint8_t>(row);
    ShowKindMenu();
    Present();
    MenuKeyDown(vkReturn);
}
