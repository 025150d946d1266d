/*
 * Keeps one row marker per list: Setup or Reset fixes the row count and geometry, and MarkerTop
 * turns the current index into a y position. Every move erases the marker at the old position
 * before drawing it at the new one. The canvas given to Setup is shared by Draw, Erase and
 * SetRowTop, and all three do nothing while it is null.
 */
#include "app/main/row_cursor.h"

#include "common/canvas.h"

TKurzor RowCursor;

namespace {
constexpr TColor kMarkerColour = 0x006600;
constexpr TColor kPanelColour = 0xEEEEEE;
} // namespace

void TKurzor::Reset(int count) {
    Index = 0;
    Count = count;
    Active = count > 0;
    // A zero entry means the row has no explicit top, so MarkerTop falls back to the even spacing.
    RowTops.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
}

void TKurzor::Setup(Canvas* canvas, int count, int firstRowTop, int rowHeight, int x) {
    Reset(count);
    Target = canvas;
    FirstRowTop = firstRowTop;
    RowHeight = rowHeight;
    X = x;
    if (count > 0) Draw();
}

int TKurzor::MarkerTop() const {
    if (Index < RowTops.size() && RowTops[Index] != 0) return RowTops[Index];
    // E.g. Index 2, RowHeight 30 and FirstRowTop 100 give 2*30+100 = 160.
    return Index * RowHeight + FirstRowTop;
}

// A filled square in one colour with an outline in another; the canvas pen and brush stay.
void TKurzor::Square(int x1, int y1, int x2, int y2, TColor outline, TColor fill) {
    Canvas& c = *Target;
    const CanvasPen pen = c.pen;
    const CanvasBrush brush = c.brush;
    c.pen = {outline, 1, true};
    c.brush = {fill, true};
    c.Rectangle(x1, y1, x2, y2);
    c.pen = pen;
    c.brush = brush;
}

void TKurzor::Draw() {
    if (!Target) return;
    const int y = MarkerTop();
    // The marker's side is a quarter of the row height: with RowHeight 40, s is 10, giving an
    // outer square X..X+10 and a solid inner one X+2..X+8.
    const int s = RowHeight / 4;
    Square(X, y, X + s, y + s, kMarkerColour, kPanelColour);
    Square(X + 2, y + 2, X + s - 2, y + s - 2, kMarkerColour, kMarkerColour);
}

void TKurzor::Erase() {
    if (!Target) return;
    const int y = MarkerTop();
    const int s = RowHeight / 4;
    // Erasing paints the whole outer square in the panel colour, so the marker can only sit on the
    // panel background.
    Square(X, y, X + s, y + s, kPanelColour, kPanelColour);
}

void TKurzor::SetRowTop(int index, int y) {
    if (index < 0 || index >= Count) return;
    // The marker is erased first because the row being changed may be the current one, whose
    // marker would otherwise be left at its old top.
    Erase();
    RowTops[static_cast<std::size_t>(index)] = y;
    Draw();
}

void TKurzor::MoveTo(int index) {
    if (!Active) return;
    Erase();
    Index = static_cast<std::uint8_t>(index);
    Draw();
}

void TKurzor::Previous() {
    MoveTo(Index == 0 ? Count - 1 : Index - 1);
}
void TKurzor::Next() {
    MoveTo(Index + 1 >= Count ? 0 : Index + 1);
}
void TKurzor::First() {
    MoveTo(0);
}
void TKurzor::Last() {
    MoveTo(Count - 1);
}
