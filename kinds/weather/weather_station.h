#pragma once
// The latest reading of the weather station from its MySQL database ("metdata" of "chmu"): the
// newest of today's rows, with the humidity of an older row of today when the newest has none.

#include <string>

#include "common/datetime.h"

struct TSQL;

struct TWeatherReading {
    double Teplota = 0;    // °C
    double Vlhkost = 0;    // relative humidity, %
    int VitrRychlost = 0;  // wind speed, m/s
    std::string Oblacnost; // cloudiness as the station writes it, "6/8"
    double Absolutni = 0;  // absolute humidity, g/m³
};

enum TWeatherStatus : int {
    wsOk = 0,
    wsNoConnection = 1, // the database did not open
    wsQueryFailed = 2,  // the statement failed
    wsNoReading = 3,    // no row of today (or its temperature is not a number)
};

// The statement for the readings of `today`, the newest first.
std::string WeatherStatement(TDateTime today);

// Opens the weather database of Servery.ini's [Pocasi] on `sql`, reads today's reading and closes
// again on every path.
TWeatherStatus ReadWeatherStation(TSQL& sql, TDateTime today, TWeatherReading& reading);

// The reading from the result of WeatherStatement on `sql` (at least one row).
bool ReadingFromRows(const TSQL& sql, TWeatherReading& reading);

// Eighths of the sky covered: the number in front of the first "/" of the station's text; −1 when
// there is none.
int CloudEighths(const std::string& text);
