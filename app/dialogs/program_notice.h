#pragma once
// The program's one-line notice, shown in the about window and the launch-parameter overview.

#include <string_view>

#include "common/cp1250.h"

inline constexpr std::string_view kProgramNotice = "Hlasovnik 1.0 – hlasový informační panel"_cz;
