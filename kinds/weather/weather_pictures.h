#pragma once
// The pictures of the weather window, drawn from the program's SVG pictures over a transparent
// background: the thermometer and the cloud cover in eighths.

#include <QImage>

inline constexpr int kThermometerWidth = 172;
inline constexpr int kThermometerHeight = 540;
inline constexpr int kCloudinessSize = 64;

const QImage& ThermometerPicture();
// The cloud cover of 0 to 8 eighths; a null picture for any other number.
const QImage& CloudinessPicture(int eighths);
