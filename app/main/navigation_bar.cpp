#include "app/main/navigation_bar.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/cp1250.h"
#include "common/drawing.h"

namespace {

constexpr int kBoxHeight = 30;
constexpr int kBottomMargin = 20;
constexpr int kSideMargin = 20;
constexpr TColor kFrameColour = 0x602222;
constexpr TColor kSelectedFill = 0x88FFFF;
constexpr TColor kBoxFill = 0xBBDDDD;

// A button above a box, with its caption and a triangle pointing left or right.
void DrawActionButton(Canvas& canvas, int left, int width, int top, std::string_view caption,
                      bool pointsLeft) {
    const int bottom = top + kBoxHeight;
    const int middle = (top + bottom) / 2;
    canvas.brush = {kBoxFill, true};
    canvas.Rectangle(left, top, left + width, bottom);
    DrawText(canvas, left + width / 2, middle, 0, caption, haCenter, vaCenter);
    canvas.brush = {kFrameColour, true};
    const CanvasPen pen = canvas.pen;
    canvas.pen.width = 1;
    if (pointsLeft)
        canvas.Polygon({{left + 16, top + 8}, {left + 16, bottom - 8}, {left + 8, middle}});
    else
        canvas.Polygon({{left + 8, top + 8}, {left + 8, bottom - 8}, {left + 16, middle}});
    canvas.pen = pen;
}

// The caption's type: the bar's 9 points, down to 6 where a caption needs it to fit.
constexpr int kCaptionSize = 9;
constexpr int kSmallestCaptionSize = 6;
// The box's 3-pixel frame reaches 2 pixels into it; a caption keeps 4 pixels from the edge.
constexpr int kFrameInside = 2;
constexpr int kCaptionMargin = 4;

// The split of `caption` at a space into two lines both at most `width` wide whose wider line
// is the narrowest; nothing when there is none.
std::vector<std::string> SplitInTwo(const Canvas& canvas, const std::string& caption, int width) {
    std::vector<std::string> best;
    int bestWidth = 0;
    for (std::size_t space = caption.find(' '); space != std::string::npos;
         space = caption.find(' ', space + 1)) {
        const std::string first = caption.substr(0, space);
        const int firstWidth = canvas.TextWidth(first);
        // Widths grow with the length: no later space leaves a first line that fits.
        if (firstWidth > width) break;
        const std::string second = caption.substr(space + 1);
        const int secondWidth = canvas.TextWidth(second);
        if (secondWidth > width || second.empty()) continue;
        if (best.empty() || std::max(firstWidth, secondWidth) < bestWidth) {
            best = {first, second};
            bestWidth = std::max(firstWidth, secondWidth);
        }
    }
    return best;
}

} // namespace

CaptionLayout FitCaption(Canvas& canvas, const std::string& caption, int width, int height) {
    const CanvasFont saved = canvas.font;
    canvas.font.name = "Arial";
    canvas.font.style = fsBold;
    canvas.font.escapement = 0;
    CaptionLayout layout;
    for (int size = kCaptionSize; size >= kSmallestCaptionSize && layout.lines.empty(); --size) {
        canvas.font.size = size;
        layout.size = size;
        if (canvas.TextWidth(caption) <= width) {
            layout.lines = {caption};
        } else if (2 * canvas.TextHeight(caption) <= height) {
            layout.lines = SplitInTwo(canvas, caption, width);
        }
    }
    if (layout.lines.empty()) {
        canvas.font.size = kCaptionSize;
        layout = {kCaptionSize, {CutToWidth(canvas, caption, width)}};
    }
    canvas.font = saved;
    return layout;
}

std::string CutToWidth(const Canvas& canvas, const std::string& text, int width) {
    if (canvas.TextWidth(text) <= width) return text;
    // Widths grow with the length, so the longest fitting beginning is found by halving.
    std::size_t low = 0, high = text.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (canvas.TextWidth(std::string_view(text).substr(0, mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.substr(0, low);
}

void DrawNavigationBar(Canvas& canvas, const std::vector<std::string>& labels, int selected,
                       const NavigationActions* actions) {
    if (labels.empty()) return;
    const int n = static_cast<int>(labels.size()) - 1;
    const int clientWidth = canvas.Width();
    const int w = clientWidth / (n + 2);
    const int top = canvas.Height() - kBoxHeight - kBottomMargin;
    // Boxes spread along the line from 20 px at the left to 20 px before the right edge; a
    // single box has no line to follow and starts at 0.
    const double slope =
        n > 0 ? static_cast<double>(clientWidth - w - kSideMargin - kSideMargin) / n : 0.0;
    const double intercept = n > 0 ? kSideMargin : 0.0;
    auto boxLeft = [&](int i) { return static_cast<int>(std::nearbyint(i * slope + intercept)); };

    canvas.font.name = "Arial";
    canvas.font.size = kCaptionSize;
    canvas.font.style = fsBold;
    canvas.font.color = clBlack;
    canvas.font.escapement = 0;
    canvas.pen = {kFrameColour, 3, true};

    for (int i = 0; i <= n; ++i) {
        const int left = boxLeft(i);
        canvas.brush = {i == selected ? kSelectedFill : kBoxFill, true};
        canvas.Rectangle(left, top, left + w, top + kBoxHeight);
        // The caption inside the frame, on one line or two centred on the box's middle.
        const CaptionLayout caption =
            FitCaption(canvas, std::to_string(i) + ": " + labels[static_cast<std::size_t>(i)],
                       w - 2 * kCaptionMargin, kBoxHeight - 2 * kFrameInside);
        canvas.font.size = caption.size;
        const int lineHeight = canvas.TextHeight("Ag");
        const int count = static_cast<int>(caption.lines.size());
        for (int line = 0; line < count; ++line) {
            const int middle = top + kBoxHeight / 2 + (2 * line - count + 1) * lineHeight / 2;
            DrawText(canvas, left + kCaptionMargin, middle, 0,
                     caption.lines[static_cast<std::size_t>(line)], haLeft, vaCenter);
        }
    }
    canvas.font.size = kCaptionSize;

    if (!actions) return;
    const int buttonTop = top - 34;
    DrawActionButton(canvas, boxLeft(0), w, buttonTop, actions->left, true);
    DrawActionButton(canvas, boxLeft(n), w, buttonTop, actions->right, false);
}
