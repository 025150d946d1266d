/*
 * Double-precision numeric helpers that share no state: a line through two points, a power
 * computed through logarithms with an underflow floor, and the split of a value into a decimal
 * mantissa and exponent.
 */
#include "common/numbers.h"

#include <cmath>

TLine LineThroughPoints(double a, double b, double c, double d) {
    if (std::fabs(b - d) < 1e-30) return {1e30, 0};
    const double slope = (a - c) / (b - d);
    return {slope, c - d * slope};
}

double Power(double base, double exponent) {
    const double magnitude = std::fabs(base);
    if (magnitude < 1e-38) return 0;
    const double logResult = exponent * std::log(magnitude);
    // Checking the logarithm rather than the result catches underflow before exp; e.g. 0.5 to the
    // power 200 gives about -138.6, below log(1e-38) of about -87.5, so the result is 0.
    if (logResult < std::log(1e-38)) return 0;
    return std::exp(logResult);
}

TMantissa SplitMantissa(double x) {
    if (!std::isfinite(x) || std::fabs(x) < 1e-30) return {};
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    double mantissa = x / std::pow(10.0, exponent);
    // log10 may land one off next to a power of ten.
    if (std::fabs(mantissa) >= 10) {
        mantissa /= 10;
        ++exponent;
    } else if (std::fabs(mantissa) < 1) {
        mantissa *= 10;
        --exponent;
    }
    return {mantissa, exponent};
}
