#pragma once
// The program's kinds: which kind object shows which launch keyword. A new kind is a folder of
// its own and one line in this table.

#include "app/main/display_kind.h"

KindTable ProgramKinds();
