// The journey planner page: its connections, their stops and what the window and the speech take
// from them (dates, times, minutes until the departure).

#include "fuzz/fuzz_support.h"

#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TDoprava result;
    const int code = ReadJourneysPage(result, fuzz::Bytes(data, size));
    if (code < 0) {
        fuzz::Check(result.Spoje.empty());
        return 0;
    }
    fuzz::Check(code == static_cast<int>(result.Spoje.size()));
    for (const TDoprava_Spoj& connection : result.Spoje) {
        fuzz::Check(!connection.Zastavky.empty());
        (void)ConnectionDate(connection.Datum);
        (void)MinutesUntilDeparture(connection);
        for (const TDoprava_Stanice& stop : connection.Zastavky) {
            for (const std::string* time : {&stop.Prijezd, &stop.Odjezd}) {
                const TimeParts parts = TimeOfText(*time);
                fuzz::Check(parts.hour >= 0 && parts.minute >= 0);
            }
        }
    }
    return 0;
}
