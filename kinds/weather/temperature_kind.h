#pragma once
// The weather kind (TEPLOTA): the latest reading of the weather station beside a thermometer,
// compared with the month's averages, and spoken with the three-day forecast of the forecast site.

#include "app/main/display_kind.h"

struct TForecast;
struct TWeatherReading;

class TemperatureKind : public DisplayKind {
public:
    explicit TemperatureKind(KindHost& host) : DisplayKind(host) {}

    void Show() override { ShowTemperature(); }
    void ShowTemperature();

private:
    void DrawReading(const TWeatherReading& reading, int month);
};
