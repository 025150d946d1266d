#pragma once
// Telling a debugging run apart.

#include <string_view>

// True while a debugger (any tracer) is attached to this process.
bool IsDevelopmentEnvironmentRunning();
// The TracerPid field of a /proc/<pid>/status text; 0 when missing.
long TracerPidOf(std::string_view statusText);
