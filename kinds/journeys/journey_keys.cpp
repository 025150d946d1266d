// The journey kind's own keys: a digit searches that destination, Left the way back, Right the
// connections after the last one shown. The list keys follow in the main window.

#include "kinds/journeys/journeys_kind.h"

#include "common/czech_dates.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"
#include "platform/keys.h"

namespace {

// "9:05" → "09:05:00".
std::string FullTimeText(std::string time) {
    if (time.size() < 5) time = "0" + time;
    if (time.size() < 9) time += ":00";
    return time;
}

} // namespace

void JourneysKind::KeyDown(int key) {
    EnableCloseTimer(false);
    JourneyKeyDown(key);
    Host().ListKeyDown(key);
    EnableCloseTimer(true);
}

void JourneysKind::JourneyKeyDown(int key) {
    const auto destination = static_cast<std::uint8_t>(JourneyDestination);
    const std::uint8_t direction = JourneyDirection ? 1 : 0;
    if (const int digit = DigitKeyValue(key); digit >= 0) {
        ShowJourneys(DateToSqlText(Today()), TimeText8(Now()), direction,
                     static_cast<std::uint8_t>(digit));
    } else if (key == vkLeft) {
        ShowJourneys(DateToSqlText(Today()), TimeText8(Now()), direction ? 0 : 1, destination);
    } else if (key == vkRight) {
        if (Doprava.Spoje.empty() || Doprava.Spoje.back().Zastavky.empty()) return;
        const TDoprava_Spoj& last = Doprava.Spoje.back();
        const std::string date = DateToSqlText(ConnectionDate(last.Datum));
        const std::string time = FullTimeText(last.Zastavky.front().Odjezd);
        ShowJourneys(date, time, direction, destination);
    }
}
