#pragma once
// The row cursor: a small square marker at the left of the current row of a list, moved with the
// arrow keys. One instance serves the whole process; it draws on the canvas given to Setup (the
// main window's, or the detail window's when that takes it over).

#include <cstdint>
#include <vector>

class Canvas;

class TKurzor {
public:
    // Reset(count), store the geometry, draw the marker when there are rows.
    void Setup(Canvas* canvas, int count, int firstRowTop, int rowHeight, int x);
    // Index 0, count rows, no explicit row tops. Draws nothing.
    void Reset(int count);
    // An explicit top for one row (rows of different heights); other indexes are ignored.
    void SetRowTop(int index, int y);
    // Moves with wrap-around at both ends; nothing while inactive.
    void Previous();
    void Next();
    void First();
    void Last();

    bool IsActive() const { return Active; }
    int CurrentIndex() const { return Index; }
    // The top of the marker for the current row.
    int MarkerTop() const;

    bool Active = false;
    std::uint8_t Index = 0;
    std::int32_t Count = 0;
    Canvas* Target = nullptr;
    std::int32_t X = 0;
    std::int32_t RowHeight = 0;
    std::int32_t FirstRowTop = 0;
    std::vector<std::int32_t> RowTops;

private:
    void Draw();
    void Erase();
    void MoveTo(int index);
    void Square(int x1, int y1, int x2, int y2, std::uint32_t outline, std::uint32_t fill);
};

// The process-wide row cursor.
extern TKurzor RowCursor;
