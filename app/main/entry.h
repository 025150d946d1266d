#pragma once
// The start of the program before the main window exists.

#include <optional>
#include <string>
#include <string_view>

#include "datetime.h"
#include "screen.h"

// The single-instance key: the fixed name followed by the first parameter exactly as typed.
std::string InstanceKey(std::string_view firstParameter);

// The Czech message for a screen smaller than 1024 × 600; nothing when the screen suffices.
std::optional<std::string> ScreenTooSmallMessage(ScreenSize screen);

// A fixed clock for checks and screenshots (HLASOVNIK_FIXED_TIME): "YYYY-MM-DD HH:MM[:SS]"
// (also with "T" between) or "HH:MM[:SS]" for today; nothing when the text is neither.
std::optional<TDateTime> ParseFixedTime(std::string_view text);
