// The departures page of the resident portal: the table of one stop, its rows and cells.

#include "fuzz/fuzz_support.h"

#include "common/datetime.h"
#include "kinds/departures/departures_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string page(fuzz::Bytes(data, size));
    TDepartureRows rows;
    std::vector<TTOdj_Separ> departures;
    int count = -1;
    // `count` starts at -1, so the check below shows that the reader sets it to the number of
    // departures even when reading fails.
    const bool read = ReadDepartureTable(page, rows, departures, count);
    fuzz::Check(count == static_cast<int>(departures.size()));
    // Rows are capped at kMaxDepartureRows, each departure is backed by a row, and a failed read
    // must leave both empty.
    fuzz::Check(rows.size() <= static_cast<std::size_t>(kMaxDepartureRows));
    fuzz::Check(departures.size() <= rows.size());
    if (!read) fuzz::Check(rows.empty() && departures.empty());
    const TDateTime now = Now();
    for (const TTOdj_Separ& departure : departures) {
        for (const std::string* cell : {&departure.Smer, &departure.Odjezd, &departure.Linka})
            fuzz::Check(cell->size() <= kMaxCellText);
        // Measured against the fixed clock of StandardWorld, the minutes until any departure must
        // lie between 0 and 24 × 60 = 1440.
        const int minutes = MinutesUntilDeparture(departure.Odjezd, now);
        fuzz::Check(minutes >= 0 && minutes <= 24 * 60);
        (void)IsTowardsCity(departure.Smer);
    }
    return 0;
}
