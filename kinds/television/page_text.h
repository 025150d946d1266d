#pragma once
// Small marker searches the channel readers share. Every routine works on views of the page and
// takes time linear in the text it looks at.

#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Moves `text` behind the first marker; false (text unchanged) when the marker does not occur.
bool SkipPast(std::string_view& text, std::string_view marker);
// Moves `text` to the first marker; false (text unchanged) when the marker does not occur.
bool SkipTo(std::string_view& text, std::string_view marker);
// The text in front of the first marker; the whole text when the marker does not occur.
std::string_view InFrontOf(std::string_view text, std::string_view marker);

// The text behind the first `start` up to the first following `stop`; empty unless both occur.
std::string_view Between(std::string_view text, std::string_view start, std::string_view stop);

// The address of the first link, behind `<a href="` up to the next double quote; empty when
// there is none.
std::string_view FirstLink(std::string_view text);

// Tabs, line feeds and carriage returns removed.
std::string RemoveTabsAndBreaks(std::string_view text);
// Every run of spaces made one space.
std::string CollapseSpaces(std::string_view text);
// Tabs, line feeds, carriage returns and spaces removed from both ends.
std::string_view TrimBlank(std::string_view text);
// Every occurrence of oldPart replaced by newPart in one pass from the left, also where newPart
// holds oldPart (unlike ReplaceAll, which then leaves the text alone): "." by ". " in a date.
std::string Replace(std::string_view text, std::string_view oldPart, std::string_view newPart);

// The rows of a section that a start marker opens: each row is the text behind one occurrence
// up to the next one (or to the end). Text in front of the first marker is dropped; a section
// without the marker is one row. At most `limit` rows.
std::vector<std::string_view> SplitAtStartMarker(std::string_view section, std::string_view marker,
                                                 std::size_t limit);

} // namespace tv
