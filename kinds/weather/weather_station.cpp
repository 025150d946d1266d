/*
 * Opens the station's database with the connection data of Servers().Pocasi, asks for the three
 * newest rows of today and turns the first row into a TWeatherReading. ReadWeatherStation fixes
 * the order: open, then a CloseAtEnd guard so that every later return closes the connection, then
 * the query, then ReadingFromRows. Each failing step returns its own TWeatherStatus. Cells go
 * through Number, which accepts only a whole, finite decimal. CloudEighths reads the station's
 * cloudiness text on its own.
 */
#include "kinds/weather/weather_station.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "common/czech_dates.h"
#include "common/servers.h"
#include "db/sql.h"
#include "kinds/weather/weather_climate.h"

namespace {

constexpr char kDatabase[] = "chmu";

// A cell read as a decimal number with a point; nothing for NULL, text or infinities.
std::optional<double> Number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    // The parse must use up the whole trimmed cell: for "12.5x" it stops at the "x", so `end`
    // falls short and the cell counts as no number.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Closes the connection when the reading is over, whichever way it ends.
struct CloseAtEnd {
    TSQL& sql;
    ~CloseAtEnd() { SqlClose(sql); }
};

} // namespace

std::string WeatherStatement(TDateTime today) {
    const TDayMonthYear d = DecodeDayMonthYear(today);
    return "select datum,hodina,teplota,vlhkost,vitr_smer, vitr_rychlost,oblacnost from metdata "
           "where stanice=1 and rok=" +
           std::to_string(d.year) + " and mesic=" + std::to_string(d.month) +
           " and den=" + std::to_string(d.day) + " order by hodina desc limit 3";
}

bool ReadingFromRows(const TSQL& sql, TWeatherReading& reading) {
    if (sql.RowCount < 1) return false;
    const std::optional<double> temperature = Number(SqlValue(sql, 0, 2));
    if (!temperature || !PlausibleTemperature(*temperature)) return false;
    reading.Teplota = *temperature;
    // A humidity of 0 is a sensor that did not answer: an older row of today stands in. So does
    // a humidity no air can have.
    const auto humidity = [&sql](int row) {
        // A humidity that is missing, not a number or implausible becomes 0, the same value a
        // silent sensor gives, so it also sends the loop below to an older row.
        const double value = Number(SqlValue(sql, row, 3)).value_or(0);
        return PlausibleHumidity(value) ? value : 0;
    };
    reading.Vlhkost = humidity(0);
    // Only rows 1 and 2 are tried, and the loop stops at the first nonzero value: humidities 0, 0,
    // 64 give 64, while three zeros leave 0.
    for (int row = 1; row < 3 && row < sql.RowCount && std::fabs(reading.Vlhkost) < 0.001; ++row)
        reading.Vlhkost = humidity(row);
    const double wind = Number(SqlValue(sql, 0, 5)).value_or(0);
    // A speed of magnitude 1e6 or more becomes 0, which keeps the conversion to int in range; 3.6
    // rounds to 4 under the default rounding mode.
    reading.VitrRychlost = std::fabs(wind) < 1e6 ? static_cast<int>(std::nearbyint(wind)) : 0;
    reading.Oblacnost = SqlValue(sql, 0, 6);
    // Uses the humidity chosen above, the one from an older row included.
    reading.Absolutni = AbsoluteHumidity(reading.Vlhkost, reading.Teplota);
    return true;
}

TWeatherStatus ReadWeatherStation(TSQL& sql, TDateTime today, TWeatherReading& reading) {
    const TServer& server = Servers().Pocasi;
    std::string error;
    if (SqlOpen(sql, server.Server, server.Uzivatel, error, server.Port, kDatabase, server.Heslo) !=
        0)
        return wsNoConnection;
    // Created only after a successful open, so the destructor never closes a connection that did
    // not open.
    CloseAtEnd closing{sql};
    if (SqlQuery(sql, WeatherStatement(today)) != 0) return wsQueryFailed;
    if (!ReadingFromRows(sql, reading)) return wsNoReading;
    return wsOk;
}

int CloudEighths(const std::string& text) {
    // "6/8" is cut to "6" and gives 6; a text without "/" is read whole; "", "x/8" or "6 /8" give
    // −1.
    const std::string_view number = std::string_view(text).substr(0, text.find('/'));
    int n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) return -1;
    return n;
}
