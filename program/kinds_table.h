#pragma once
// The program's kinds: for each, its keyword, titles, settings and how it is made. A new kind is a
// folder of its own and one line in this table.

#include "app/main/display_kind.h"

KindTable ProgramKinds();
