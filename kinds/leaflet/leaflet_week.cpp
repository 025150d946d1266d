// The leaflet's week and the addresses of the leaflet and its chapter pages.

#include "kinds/leaflet/leaflet.h"

#include "common/datetime.h"
#include "common/download.h"
#include "common/servers.h"
#include "settings/ini.h"

#include <cmath>
#include <string>

namespace {

// The ISO 8601 week of the date: the week that holds its Thursday, counted from the week that
// holds the 4th of January.
int IsoWeek(TDateTime date) {
    const double day = std::floor(date);
    const double thursday = day + (4 - DayOfWeekIso(day));
    const int year = DecodeDate(thursday).year;
    return static_cast<int>((thursday - EncodeDate(year, 1, 1)) / 7) + 1;
}

// The leaflet address of a week: the week padded to two digits and the calendar year of today.
std::string LeafletUrlOfWeek(std::int32_t week) {
    std::string suffix = std::to_string(week);
    if (suffix.size() < 2) suffix.insert(0, 2 - suffix.size(), '0');
    suffix += '-';
    suffix += std::to_string(DecodeDate(Today()).year);
    switch (Ini.Albert.Market) {
    case 0:
        return Servers().Web.Letaky + "/aktualni-letaky/supermarket-" + suffix;
    case 1:
        return Servers().Web.Letaky + "/aktualni-letaky/hypermarket-" + suffix;
    default:
        return suffix; // no store family: an address no download reaches
    }
}

} // namespace

std::int32_t TAlbert_Obj::LeafletWeek() const {
    const TDateTime today = Today();
    std::int32_t week = IsoWeek(today);
    // A leaflet runs from Wednesday: on Monday and Tuesday last week's still holds.
    if (DayOfWeekIso(today) <= 2) --week;
    if (PristiTyden) ++week;
    return week;
}

std::string TAlbert_Obj::LeafletUrl() const {
    return LeafletUrlOfWeek(LeafletWeek());
}

std::string TAlbert_Obj::ChapterUrl(std::int32_t chapter) const {
    return LeafletUrl() + "?chapter=" + std::to_string(chapter);
}

bool TAlbert_Obj::NextWeekLeafletExists() const {
    return !DownloadText(LeafletUrlOfWeek(LeafletWeek() + 1)).empty();
}
