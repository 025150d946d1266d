#pragma once
// The start of the program before the main window exists.

#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "platform/screen.h"

class SingleInstance;
class TForm1;

// The single-instance key: the fixed name followed by the first parameter exactly as typed.
std::string InstanceKey(std::string_view firstParameter);

// Joins the instance to its window: a later start brings the window to the front, and once the
// window begins to close the instance stops answering, so that a start in the meantime runs
// instead of being swallowed by a window that is going away.
void TieInstanceToWindow(SingleInstance& instance, TForm1& window);

// The Czech message for a screen smaller than 1024 × 600; nothing when the screen suffices.
std::optional<std::string> ScreenTooSmallMessage(ScreenSize screen);
