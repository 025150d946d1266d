#include "kinds/text/free_text.h"

#include "common/drawing.h"

namespace {

int Width(const Canvas& canvas, std::string_view text) {
    return TextExtent(canvas, text).width();
}

// The end of the next line starting at `start`: after the last word that fits, or after as many
// letters of an over-long first word as fit (one at least).
std::size_t LineEnd(const Canvas& canvas, std::string_view text, std::size_t start, int maxWidth) {
    if (Width(canvas, text.substr(start)) <= maxWidth) return text.size();
    std::size_t end = std::string_view::npos;
    for (std::size_t gap = text.find(' ', start + 1); gap != std::string_view::npos;
         gap = text.find(' ', gap + 1)) {
        if (Width(canvas, text.substr(start, gap - start)) > maxWidth) break;
        end = gap;
    }
    if (end != std::string_view::npos) return end;
    end = start + 1;
    while (end < text.size() && text[end] != ' ' &&
           Width(canvas, text.substr(start, end + 1 - start)) <= maxWidth)
        ++end;
    return end;
}

} // namespace

FreeTextLayout LayOutFreeText(Canvas& canvas, std::string_view text, int maxWidth) {
    FreeTextLayout layout;
    for (layout.size = kFreeTextSize; layout.size >= kFreeTextSmallestSize; --layout.size) {
        canvas.font.size = layout.size;
        if (Width(canvas, text) <= maxWidth) {
            layout.lines.emplace_back(text);
            return layout;
        }
    }
    layout.size = kFreeTextSmallestSize;
    canvas.font.size = layout.size;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = LineEnd(canvas, text, start, maxWidth);
        layout.lines.emplace_back(text.substr(start, end - start));
        // The blank where a line breaks belongs to neither line.
        start = end;
        if (start < text.size() && text[start] == ' ') ++start;
    }
    return layout;
}
