#include "engine/scaled_erfc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/scaled_bessel.h"

// Reference values computed with mpmath at 50 digits.

namespace ruvola {
namespace {

void ExpectRelative(double actual, double expected, double tolerance) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << "relative to " << expected;
}

TEST(ScaledErfc, ErfcxAgainstReferenceValues) {
    struct Case {
        double x;
        double erfcx;
    };
    // Both sides of the switch to the asymptotic series at 10, and far into it.
    const Case cases[] = {
        {0, 1.0},
        {1e-10, 0.99999999988716208},
        {0.5, 0.61569034419292587},
        {1, 0.427583576155807},
        {2.5, 0.21080636406114358},
        {5, 0.11070463773306863},
        {9.99, 0.056196640706858821},
        {10, 0.056140992743822586},
        {12, 0.046854221014893763},
        {26, 0.021683584850562907},
        {100, 0.0056416137829894329},
        {1e8, 5.6418958354775626e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ExpectRelative(Erfcx(c.x), c.erfcx, 4e-16);
    }
    EXPECT_EQ(Erfcx(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_TRUE(std::isnan(Erfcx(std::numeric_limits<double>::quiet_NaN())));
    // The reflection for a negative argument.
    EXPECT_NEAR(Erfcx(-1), 2 * std::exp(1.0) - 0.427583576155807, 1e-15);
}

// exp(x^2) with x^2 rounded loses x^2 ulps; carried exactly it keeps one.
TEST(ScaledErfc, ExponentialsOfSquaresKeepTheirDigits) {
    // x = 26.5: mpmath gives exp(-702.25) = 1.0392022621430825e-305.
    const double x = 26.5;
    ExpectRelative(ExpMinusSquare(x), 1.0392022621430825e-305, 4e-16);
    ExpectRelative(ExpSquare(x) * ExpMinusSquare(x), 1.0, 4e-16);
    EXPECT_EQ(ExpMinusSquare(30), 0.0);
    EXPECT_TRUE(std::isinf(ExpSquare(30)));
}

// exp(x^2) i^n erfc(x) for n = 0..4, on both sides of the switch between the
// upward recurrence (x <= 1) and Miller's method.
TEST(ScaledErfc, RepeatedIntegralsAgainstReferenceValues) {
    struct Case {
        double x;
        std::array<double, 5> j;
    };
    const Case cases[] = {
        {0, {1.0, 0.56418958354775629, 0.25, 0.094031597257959381, 0.03125}},
        {0.3,
         {0.73459933456765514, 0.34380978317745974, 0.13207836616529482, 0.044093793913047142,
          0.013202761227183317}},
        {1,
         {0.427583576155807, 0.13660600739194928, 0.03859289034297711, 0.0099033711176658438,
          0.0023482685134556778}},
        {1.5,
         {0.3215854164543175, 0.081811458866280033, 0.019037759963869351, 0.0041163631624453303,
          0.00083608380956666995}},
        {3,
         {0.17900115118138995, 0.027186130003586436, 0.0039710927899678341, 0.00055992887729657188,
          7.643994077355035e-5}},
        {8,
         {0.069985166200880928, 0.0043082539407088652, 0.00026327578738477127,
          1.5973557092087484e-5, 9.6235923892144064e-7}},
        {30,
         {0.018795888861416751, 0.00031291770525374203, 5.2066365480573595e-6, 8.658539505007751e-8,
          1.4391056315886088e-9}},
    };
    for (const Case& c : cases) {
        std::array<double, 5> j{};
        ScaledRepeatedErfc(c.x, j);
        for (std::size_t n = 0; n < j.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "x=" << c.x << " n=" << n);
            // The upward recurrence at x = 1 carries about 30 ulps by n = 3.
            ExpectRelative(j[n], c.j[n], c.x == 1 ? 1e-14 : 2e-15);
        }
    }
}

TEST(ScaledBessel, AgainstReferenceValues) {
    struct Case {
        double x;
        double i0;           // exp(-x) I0(x)
        double i1OverHalfX;  // exp(-x) I1(x) / (x/2)
    };
    // Both sides of the switch to the asymptotic series at 20.
    const Case cases[] = {
        {0, 1.0, 1.0},
        {1e-6, 0.99999900000075, 0.999999000000625},
        {0.5, 0.64503527044915007, 0.62568321273948679},
        {3, 0.2430003541618254, 0.13121780886486724},
        {19.5, 0.090939432095156483, 0.0090847267789040874},
        {20, 0.089780311884826022, 0.0087506222183288665},
        {20.5, 0.088664429015745248, 0.0084364988774719264},
        {60, 0.051611549173609841, 0.0017059876729676239},
        {1e6, 0.00039894233026924578, 7.9788426159606155e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const ScaledBessel b = ScaledBesselI0I1(c.x);
        ExpectRelative(b.i0, c.i0, 1e-15);
        ExpectRelative(b.i1OverHalfX, c.i1OverHalfX, 1e-15);
    }
    const ScaledBessel infinite = ScaledBesselI0I1(std::numeric_limits<double>::infinity());
    EXPECT_EQ(infinite.i0, 0.0);
    EXPECT_EQ(infinite.i1OverHalfX, 0.0);
}

}  // namespace
}  // namespace ruvola
