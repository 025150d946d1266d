/*
 * Checks the numeric helpers at ordinary and edge values: the line through two points, including
 * the vertical case, Power with small and negative bases, and the splitting of a number into
 * mantissa and exponent.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Numbers, LineThroughPoints) {
    // Through (x=0, y=20) and (x=4, y=380).
    const TLine line = LineThroughPoints(20, 0, 380, 4);
    EXPECT_DOUBLE_EQ(line.slope, 90);
    EXPECT_DOUBLE_EQ(line.intercept, 20);
    const TLine vertical = LineThroughPoints(1, 3, 5, 3);
    EXPECT_EQ(vertical.slope, 1e30);
    EXPECT_EQ(vertical.intercept, 0);
}

TEST(Numbers, Power) {
    EXPECT_NEAR(Power(2, 10), 1024, 1e-9);
    EXPECT_NEAR(Power(-2, 2), 4, 1e-12); // the base's absolute value
    EXPECT_NEAR(Power(9, 0.5), 3, 1e-12);
    EXPECT_EQ(Power(0, 2), 0);
    EXPECT_EQ(Power(1e-39, 0.5), 0); // base below 1e-38
    EXPECT_EQ(Power(1e-20, 2), 0);   // result below 1e-38
    EXPECT_NEAR(Power(10, -37), 1e-37, 1e-49);
}

TEST(Numbers, SplitMantissa) {
    const struct {
        double x, mantissa;
        int exponent;
    } cases[] = {
        {1234.5, 1.2345, 3}, {-0.00512, -5.12, -3}, {1000, 1, 3},  {1, 1, 0},
        {9.99, 9.99, 0},     {1e-29, 1, -29},       {5e-31, 0, 0}, {0, 0, 0},
    };
    // The mantissa keeps its sign and lies between 1 and 10. 1e-29 still splits, while 5e-31, 0
    // and infinity give a mantissa of 0.
    for (const auto& c : cases) {
        const TMantissa m = SplitMantissa(c.x);
        EXPECT_NEAR(m.mantissa, c.mantissa, 1e-12) << c.x;
        EXPECT_EQ(m.exponent, c.exponent) << c.x;
    }
    EXPECT_EQ(SplitMantissa(INFINITY).mantissa, 0);
}

} // namespace
