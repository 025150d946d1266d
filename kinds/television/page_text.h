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

// Longest parts of a row a programme keeps: a title's HTML beyond kMaxTitleHtml is not read, a
// link longer than kMaxLinkText is no link. No real page comes near them, and a page of one huge
// row is not copied into its programme.
inline constexpr std::size_t kMaxTitleHtml = 4096;
inline constexpr std::size_t kMaxLinkText = 2048;

// The first `limit` bytes of the text.
inline std::string_view Clip(std::string_view text, std::size_t limit) {
    return text.substr(0, limit);
}
// The link as a programme keeps it: empty when longer than kMaxLinkText.
inline std::string_view LinkField(std::string_view link) {
    return link.size() > kMaxLinkText ? std::string_view() : link;
}
// The start as a programme keeps it: as it is up to 64 bytes. A longer one loses its surrounding
// spaces, and when it is still longer than any time of day can be written (29 bytes) it keeps its
// first 28 bytes and "…", which no reading takes for a time.
std::string StartField(std::string_view start);

// Tabs, line feeds and carriage returns removed from the `length` bytes at `text`, in place; the
// number of bytes left.
std::size_t RemoveTabsAndBreaksInPlace(char* text, std::size_t length);
// Every occurrence of oldPart replaced by the shorter (or as long) newPart in one pass from the
// left, in place.
void ReplaceShrinkingInPlace(std::string& text, std::string_view oldPart, std::string_view newPart);

// The rows of a section that a start marker opens: each row is the text behind one occurrence
// up to the next one (or to the end). Text in front of the first marker is dropped; a section
// without the marker is one row. At most `limit` rows.
std::vector<std::string_view> SplitAtStartMarker(std::string_view section, std::string_view marker,
                                                 std::size_t limit);

} // namespace tv
