#pragma once
// Small numeric helpers.

struct TLine {
    double slope = 0;
    double intercept = 0;
};

// The straight line y = slope·x + intercept through (x = b, y = a) and (x = d, y = c). When the two
// abscissae (almost) coincide the slope is 1e30 and the intercept 0.
TLine LineThroughPoints(double a, double b, double c, double d);

// |base| raised to `exponent` (through logarithms); 0 for a base or a result below 1e-38.
double Power(double base, double exponent);

struct TMantissa {
    double mantissa = 0; // in [1, 10) with the sign of the value
    int exponent = 0;    // decimal exponent
};

// x = mantissa · 10^exponent; 0 and 0 for |x| below 1e-30 (and for infinities and NaN).
TMantissa SplitMantissa(double x);
