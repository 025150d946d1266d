/*
 * Decides whether a programme title matches the watch list by a case-folded substring search over
 * its lines.
 */
#include "kinds/television/watch_list.h"

#include <string>

#include "common/cp1250.h"
#include "settings/ini.h"

bool IsWatchedTitle(std::string_view title) {
    const std::string upper = UpperCz(title);
    for (const std::string& line : Ini.Televize.Vesmir)
        if (!line.empty() && upper.find(UpperCz(line)) != std::string::npos) return true;
    return false;
}
