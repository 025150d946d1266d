#pragma once
// The spoken weather: the reading with its cloudiness, a warning of strong wind, the question
// whether it rains, and the three-day forecast (or its error number).

#include "kinds/weather/forecast_reader.h"
#include "kinds/weather/weather_station.h"

class TWavy;

// A whole number of degrees in the masculine form with "stupeň", "stupně" or "stupňů".
void SayDegrees(TWavy& speech, double t);

// The whole phrase for the reading in `month` and the forecast, from BeginPhrase to EndPhrase.
void SayWeather(TWavy& speech, const TWeatherReading& reading, int month,
                const TForecast& forecast);
// The same snippets and pauses added to the phrase being collected.
void AddWeather(TWavy& speech, const TWeatherReading& reading, int month,
                const TForecast& forecast);

// The snippet of a forecast sky text: lower case without diacritics, cut before the first ",";
// "" for a text that cannot name a snippet file.
std::string SkySnippet(const std::string& sky);
