#pragma once
// The climate at the station: the month averages of temperature and relative humidity, and the
// density of saturated water vapour by which a relative humidity becomes an absolute one.

// Saturation vapour density in g/m³ at `t` °C: linear between the table's points every 5 °C
// from −20 to 40, 0.9 below and 51.0 above the table.
double SaturationDensity(double t);
// Water vapour in g/m³ of air at `relative` % and `temperature` °C.
double AbsoluteHumidity(double relative, double temperature);

// The averages of a month (1 to 12; another month counts as January).
double MonthAverageTemperature(int month);
double MonthAverageHumidity(int month);
double MonthAverageAbsolute(int month);

// What a thermometer and a hygrometer in the open can show: a reading outside is no reading.
bool PlausibleTemperature(double t);
bool PlausibleHumidity(double relative);
