#pragma once
// The 20 × 20 pictograms of the departure rows: the vehicle kinds and the barrier-free vehicle,
// drawn from the program's SVG pictures over a transparent background.

#include <QImage>

#include "kinds/departures/departures_reader.h"

inline constexpr int kPictogramSize = 20;

// Tram, bus or trolleybus.
const QImage& VehiclePictogram(VehicleKind kind);
const QImage& BarrierFreePictogram();
