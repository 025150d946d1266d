#pragma once
// Marker-based text extraction for downloaded pages, and the small string routines around it.
//
// Texts are Windows-1250 bytes. Positions are 1-based; 0 means "not found". Every routine takes
// time linear in the length of its text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Position of the first occurrence of part; 0 when absent or part is empty.
std::size_t TextPos(std::string_view text, std::string_view part);
// Position of the last occurrence, occurrences counted from the left without overlap ("aa" in
// "aaa" is at 1); 0 when part is empty or absent.
std::size_t LastTextPos(std::string_view text, std::string_view part);

struct TReplaced {
    std::string text;
    std::size_t count = 0;
};
// Replaces every occurrence of oldPart by newPart, left to right, and counts them. Nothing changes
// (count 0) when oldPart is empty, does not occur, or occurs in newPart.
TReplaced ReplaceCounted(std::string_view text, std::string_view oldPart, std::string_view newPart);

struct TTextRest {
    std::string rest;
    std::size_t offset = 0; // characters of text in front of rest
};
// The text from the first marker on (or from just behind it with skipMarker); the whole text with
// offset 0 when the marker does not occur. A loop over a large page stays linear by keeping a
// string_view of the page and moving it by `offset` instead of copying `rest` each time.
TTextRest TextFrom(std::string_view text, std::string_view marker, bool skipMarker);

// The text between the first start marker and the first stop marker behind it (both markers
// included with inclusive). Empty unless both occur in that order.
std::string TextBetween(std::string_view text, std::string_view start, std::string_view stop,
                        bool inclusive);
// Every TextBetween in document order: each search continues behind the stop marker of the piece
// before. The list ends at the first empty piece.
std::vector<std::string> AllTextsBetween(std::string_view text, std::string_view start,
                                         std::string_view stop, bool inclusive);

// The non-empty pieces of the text cut at the delimiter, in order; a NUL delimiter gives none.
std::vector<std::string> SeznamToPoleList(std::string_view text, char delimiter);

struct TParsedNumber {
    bool ok = false;
    double value = 0;
};
// The first run of the characters ",-.0123456789" in the text, every "," read as a decimal point:
// "Teplota -3,5 °C" gives -3.5. A run that is not one number ("1.234,5", "-", "1-2"), or no run at
// all, gives 0 and not ok.
TParsedNumber ParseNumber(std::string_view text);

// Each "&#n;" with n = 1..255, written in decimal or as "&#xhh;" in hexadecimal (either case,
// leading zeros allowed: "&#0154;", "&#x009A;"), becomes the byte n; any other reference stays
// as it is ("&#0;", "&#256;", "&amp;"). Produced bytes are not read again.
std::string DecodeNumericEntities(std::string_view text);

// Bytes of 0x80 and above whose UTF-8 form has two bytes become "%XX%XX" of those two bytes
// (upper-case hexadecimal); every other byte, spaces and reserved characters included, stays.
std::string UrlEncodeHighBytes(std::string_view text);

// Every byte except the unreserved A-Z a-z 0-9 - . _ ~ becomes "%XX" (upper-case hexadecimal), so
// the text can stand as one value of an address; with `spaceAsPlus` a space becomes "+".
std::string PercentEncode(std::string_view bytes, bool spaceAsPlus = false);

// The text as if, as long as "<!--" occurs and the first "-->" starts behind the first "<!--",
// everything from that "<!--" through that "-->" were deleted (the search starting again from the
// beginning each time).
std::string RemoveComments(std::string_view text);
// RemoveComments, then the text as if, as long as the first ">" lies behind the first "<",
// everything from that "<" through that ">" were deleted. A ">" in front of every "<" therefore
// ends the removal. Nothing else changes: whitespace and entities stay.
std::string HtmlToText(std::string_view text);

// n in upper-case hexadecimal without leading zeros ("0" for 0).
std::string HexUpper(unsigned long long n);

// Line breaks (CR LF, LF or a lone CR) made CR LF, with the line break at the very end removed:
// the text of a file read line by line and joined again.
std::string JoinLines(std::string_view bytes);
// The same on the text itself, without a second copy of it.
void JoinLinesInPlace(std::string& text);
