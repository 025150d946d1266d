/*
 * Builds inputs for the television tests: it reads fixture files from the test data tree, makes
 * programme lists and one-line-per-programme listings, and fixes the clock at a chosen time of
 * day.
 */
#include "tests/kinds/television/tv_fixtures.h"

#include "common/cp1250.h"
#include "common/datetime.h"
#include "tests/support/temp_dir.h"

std::string FixtureBytes(std::string_view name) {
    return ReadBytes(TestDataDir() / "kinds" / "television" / "fixtures" / name);
}

std::string FixturePage(std::string_view name) {
    // The fixture files are UTF-8, so their bytes are converted to the Windows-1250 program text.
    return Utf8ToCp1250(FixtureBytes(name));
}

std::vector<TTPorad_Separ> Programmes(const std::vector<std::string>& starts) {
    std::vector<TTPorad_Separ> programmes;
    for (const std::string& start : starts) {
        TTPorad_Separ programme;
        programme.Zacatek = start;
        // The size is read before the push, so the titles run "P0", "P1", and so on.
        programme.Nazev = "P" + std::to_string(programmes.size());
        programmes.push_back(programme);
    }
    return programmes;
}

std::string Listing(const std::vector<TTPorad_Separ>& programmes) {
    std::string out;
    for (const TTPorad_Separ& p : programmes)
        out += p.Zacatek + "|" + Cp1250ToUtf8(p.Nazev) + "|" + std::to_string(p.Delka) + "|" +
               Cp1250ToUtf8(p.Odkaz) + "\n";
    return out;
}

void SetClockAt(int hour, int minute, int second) {
    // The time is added to the fixed day, so SetClockAt(21, 30) gives 21:30:00 on that day.
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(hour, minute, second));
}
