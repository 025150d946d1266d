/*
 * Holds the station's monthly climate averages and a table of saturated vapour density,
 * interpolated to turn relative humidity into grams of water per cubic metre. The monthly absolute
 * humidity is not stored but derived from the temperature and humidity averages.
 */
#include "kinds/weather/weather_climate.h"

#include <array>

#include "common/numbers.h"

namespace {

// Indexed by MonthIndex, January first.
constexpr std::array<double, 12> kAverageTemperature = {-2.5, -0.3, 3.8,  9.0, 13.9, 17.0,
                                                        18.5, 18.1, 14.3, 9.1, 3.5,  -0.6};
constexpr std::array<double, 12> kAverageHumidity = {84, 81, 73, 65, 67, 69,
                                                     67, 68, 73, 78, 84, 85};

constexpr std::array<double, 13> kSaturationTemperature = {-20, -15, -10, -5, 0,  5, 10,
                                                           15,  20,  25,  30, 35, 40};
constexpr std::array<double, 13> kSaturationDensity = {0.9,  1.4,  2.1,  3.2,  4.8,  6.8, 9.4,
                                                       12.8, 17.3, 23.0, 30.3, 39.5, 51.0};

// Month 0 or 13 gives index 0, January.
int MonthIndex(int month) {
    return month >= 1 && month <= 12 ? month - 1 : 0;
}

} // namespace

double SaturationDensity(double t) {
    if (t < kSaturationTemperature.front()) return kSaturationDensity.front();
    if (t > kSaturationTemperature.back()) return kSaturationDensity.back();
    // Adjacent points are tried in order, and an exact table temperature matches at its first
    // pair. For t = 22, between 20 and 25: 17.3 + (23.0 - 17.3) × 2 / 5 = 19.58 g/m³.
    for (std::size_t i = 0; i + 1 < kSaturationTemperature.size(); ++i) {
        if (kSaturationTemperature[i] <= t && t <= kSaturationTemperature[i + 1]) {
            const TLine line =
                LineThroughPoints(kSaturationDensity[i], kSaturationTemperature[i],
                                  kSaturationDensity[i + 1], kSaturationTemperature[i + 1]);
            return line.slope * t + line.intercept;
        }
    }
    return kSaturationDensity.front(); // not a number
}

double AbsoluteHumidity(double relative, double temperature) {
    // At January's averages, 84 % and -2.5 °C, the table gives 4.0 between 3.2 and 4.8, so 84 ×
    // 4.0 / 100 = 3.36 g/m³.
    return relative * SaturationDensity(temperature) / 100;
}

double MonthAverageTemperature(int month) {
    return kAverageTemperature[MonthIndex(month)];
}

double MonthAverageHumidity(int month) {
    return kAverageHumidity[MonthIndex(month)];
}

double MonthAverageAbsolute(int month) {
    return AbsoluteHumidity(MonthAverageHumidity(month), MonthAverageTemperature(month));
}

bool PlausibleTemperature(double t) {
    // Beyond the coldest and the hottest air ever measured on Earth.
    return t >= -90 && t <= 60;
}

bool PlausibleHumidity(double relative) {
    return relative >= 0 && relative <= 100;
}
