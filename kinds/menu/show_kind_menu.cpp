// The kind menu: the kinds of the program's table that have a keyword, one chosen with the arrow
// keys and Enter, or with a click.

#include "kinds/menu/menu_kind.h"

#include <cstdlib>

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

// The row whose panel holds the point (the nearer one where two frames overlap), or -1.
int RowAt(QPoint at, int width, int rows) {
    if (at.x() < 0 || at.x() >= width) return -1;
    int best = -1;
    int bestDistance = RowPanelHeight() / 2 + kPanelFrame;
    for (int i = 0; i < rows; ++i) {
        const int distance = std::abs(at.y() - (RowStep() * i + 50));
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

std::vector<const KindEntry*> MenuKind::Items() const {
    std::vector<const KindEntry*> items;
    for (const KindEntry& entry : Host().Kinds())
        if (!entry.keyword.empty()) items.push_back(&entry);
    return items;
}

void MenuKind::ShowKindMenu() {
    const std::vector<const KindEntry*> items = Items();
    const int rows = static_cast<int>(items.size());
    FitWindow(340, RowStep() * rows + 30);

    Canvas& c = canvas();
    FillCanvas(c, clWhite);

    const int step = RowStep();
    const int extra = CompactScreen ? 0 : 10;
    const int panelHeight = RowPanelHeight();
    const int width = c.Width();
    for (int i = 0; i < rows; ++i) {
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
        DrawText(c, width / 2, y + 50, 0, items[static_cast<std::size_t>(i)]->title, haCenter,
                 vaCenter);
    }
}

void MenuKind::MenuKeyDown(int key) {
    EnableCloseTimer(false);
    const std::vector<const KindEntry*> items = Items();
    const int last = static_cast<int>(items.size()) - 1;
    if (DigitKeyValue(key) >= 0) {
        Host().ShowLaunchOverview();
    } else if (key == vkReturn) {
        if (MenuIndex <= last)
            Host().RestartAs(std::string(items[static_cast<std::size_t>(MenuIndex)]->keyword));
    } else if (key == vkUp) {
        MenuIndex = MenuIndex == 0 ? last : MenuIndex - 1;
        ShowKindMenu();
    } else if (key == vkDown) {
        MenuIndex = MenuIndex >= last ? 0 : MenuIndex + 1;
        ShowKindMenu();
    }
    if (!Host().IsClosed()) EnableCloseTimer(true);
}

void MenuKind::KindMenuClick(QPoint at) {
    const int row = RowAt(at, canvas().Width(), static_cast<int>(Items().size()));
    if (row < 0) return;
    // The chosen item shows selected while the program restarts into its kind.
    MenuIndex = row;
    ShowKindMenu();
    Present();
    MenuKeyDown(vkReturn);
}
