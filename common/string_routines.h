#pragma once
// Small editing routines on program text (Windows-1250 bytes). All of them take time linear in
// the length of the text. (Not named strings.h: that would hide the system's <strings.h> on our
// include path.)

#include "common/pole_string.h"

#include <string>
#include <string_view>
#include <utility>

// Every occurrence of `oldPart` replaced by `newPart`, in one pass from the left. The text stays
// as it is when `oldPart` is empty, does not occur, or occurs within `newPart`. Shows the busy
// cursor while it works.
std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart);
// Every occurrence of `part` removed, in one pass from the left.
std::string DeleteAll(std::string_view text, std::string_view part);
// DeleteAll on the text itself, without a second copy of it.
void DeleteAllInPlace(std::string& text, std::string_view part);

// These act on the space character only.
std::string TrimLeftSpaces(std::string_view text);
std::string TrimRightSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
std::string RemoveSpaces(std::string_view text);

std::string CommaToDot(std::string_view text);
std::string DotToComma(std::string_view text);

// `value` with `decimals` decimals and a decimal comma; `separator` "." gives a decimal dot.
std::string FormatFixed(double value, int decimals, std::string_view separator = ",");
// "1,50 GB", "3,0 MB", "1,1 kB" (above 1024 bytes), otherwise "1024 B".
std::string FormatByteSize(long long size, int decimals);

// Cuts `text` at every `delimiter` into its non-empty pieces, in order, into `pieces` (which is
// cleared first); returns their count. ";;a;;b" at ";" gives "a" and "b".
int SeznamToPole(std::string_view text, std::string_view delimiter, TPoleString& pieces);

// While the first ">" lies behind the first "<", the text from that "<" through that ">" is
// deleted. A ">" before every "<" therefore ends the removal: ">a<b>" stays, "<<a>b>" gives "b>".
std::string StripTags(std::string_view text);

// The text before the first space and the text after it; without a space the whole text and "".
std::pair<std::string, std::string> SplitAtFirstSpace(std::string_view text);

// Czech and Slovak letters with diacritics replaced by their plain ASCII letters.
std::string StripDiacritics(std::string_view text);
