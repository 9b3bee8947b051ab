#include "engine/streambed_resistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/erfc_pair.h"

namespace ruvola {
namespace {

// The rate fraction's mean over [0, t], integrated in s = log time by
// 8-point Gauss-Legendre panels no wider than 0.05 or 0.5 / a^2 (the rate
// varies like erfc(a), a = sqrt(S d^2 / 4T tau), whose logarithm changes by
// a^2 per unit of s), back from t to where the rate is below e^-100 of its
// value at t: the independent check of the closed form.
double FineVolume(double t, double tr, double s, double d, double lambda) {
    const double x[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                        0.9602898564975363};
    const double w[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                        0.1012285362903763};
    const auto f = [&](double u) {
        const double tau = std::exp(u);
        return StreambedResistance(tau, tr, s, d, lambda).rate * tau;
    };
    double sum = 0.0;
    double last = 0.0;  // a^2 at t
    for (double hi = std::log(t);;) {
        const double a2 = d * d * s / (4 * tr * std::exp(hi));
        if (a2 > last + 100) break;  // below e^-100 of the rate at t
        if (last == 0) last = a2;
        const double width = std::min(0.05, 0.5 / a2);
        const double mid = hi - width / 2;
        for (int j = 0; j < 4; ++j)
            sum += w[j] * (f(mid - width / 2 * x[j]) + f(mid + width / 2 * x[j])) * width / 2;
        hi -= width;
    }
    return sum / t;
}

// In the dimensionless a = sqrt(S d^2 / 4Tt) and b = sqrt(lambda^2 t / 4ST):
// mpmath at 50 digits, from e = exp(-a^2) 2/sqrt(pi) integral_0^inf
// exp(-u^2 - 2au) (1 - exp(-2bu)) du and the like for the mean. The cases
// take both sides of the switches between the closed forms and the series
// (tau = 2b J1/J0 at 0.1 and 0.5) and of the ways of taking J (a = 1, 2.5).
TEST(StreambedResistance, FractionsAgainstReferenceValues) {
    struct Case {
        double a, b, rate, volume;
    };
    const Case cases[] = {
        {0, 1e-9, 1.1283791660955126e-9, 7.5225277756367505e-10},
        {0, 0.05, 0.054009956445038519, 0.036399236105156029},
        {0, 0.3, 0.26540066543234486, 0.18763239226323428},
        {0, 2, 0.74460432368949426, 0.62196149737461728},
        {0.02, 40, 0.96334776776563086, 0.92904014567264947},
        {0.3, 0.001, 0.00062795444534007673, 0.0003221965897635278},
        {0.3, 0.2, 0.10867463451258138, 0.057523187294877768},
        {0.5, 0.25, 0.084696683170274292, 0.03787599754313114},
        {0.5, 0.6, 0.16663212485961489, 0.0772551460641525},
        {1, 0.01, 0.00099944082918992673, 0.00029008362708375638},
        {1, 0.3, 0.025729821807831154, 0.0076467549727475956},
        {1, 3, 0.10689992313838685, 0.035164865194517747},
        {1.7, 0.05, 0.00037186390308821069, 6.5489035118416325e-5},
        {2.4, 0.3, 6.8141550575725077e-5, 7.8255683488360005e-6},
        {2.6, 0.3, 2.2038594325570545e-5, 2.2592564408492917e-6},
        {3, 1.2, 5.9474465895934721e-6, 4.9873341295706422e-7},
        {5, 0.01, 2.9570846183392465e-15, 1.0437043688496668e-16},
        {5, 3, 5.6550973485002324e-13, 2.0195080147441132e-14},
        {5, 300, 1.5117699873738592e-12, 5.5146096231615016e-14},
        {12, 0.5, 5.3901734465437808e-66, 3.6561441890898997e-68},
        {12, 50, 1.0928880128412104e-64, 7.4511842940455275e-67},
        {25, 2, 6.1395366827482462e-275, 9.7698209507328155e-278},
        {0.1, 1e6, 0.88753652540596757, 0.79357172533915326},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
        const DepletionFractions f = StreambedFractions(c.a, c.b);
        EXPECT_NEAR(f.rate, c.rate, 1e-14 * c.rate);
        EXPECT_NEAR(f.volume, c.volume, 1e-14 * c.volume);
        EXPECT_NEAR(StreambedRate(c.a, c.b), c.rate, 1e-14 * c.rate);
    }
    // Nothing has reached the stream: exp(-a^2) underflows, or no streambed.
    EXPECT_EQ(StreambedFractions(27.5, 1).rate, 0.0);
    EXPECT_EQ(StreambedFractions(1, 0).volume, 0.0);
}

struct StreambedAquifer {
    double tr, s, d;  // square feet per day, -, feet
};

const StreambedAquifer kAquifers[] = {
    {1e4, 0.2, 1000},  // an alluvial aquifer
    {2000, 0.01, 300},
    {5e4, 0.25, 5000},  // a well far from the stream
};

TEST(StreambedResistance, VolumeIsTheMeanOfTheRate) {
    for (const StreambedAquifer& aq : kAquifers) {
        for (const double lambda : {0.05, 5.0, 200.0}) {
            for (const double t : {1.0, 30.0, 365.0, 18262.0}) {
                SCOPED_TRACE(testing::Message() << aq.d << " ft, lambda " << lambda << ", t " << t);
                const double volume = StreambedResistance(t, aq.tr, aq.s, aq.d, lambda).volume;
                EXPECT_NEAR(volume, FineVolume(t, aq.tr, aq.s, aq.d, lambda), 1e-12 * volume);
            }
        }
    }
}

// As the streambed's conductance grows without bound, the stream is fully
// connected: the infinite aquifer's erfc pair, u = a.
TEST(StreambedResistance, AnOpenStreambedIsTheInfiniteAquifer) {
    for (const StreambedAquifer& aq : kAquifers) {
        for (const double t : {0.5, 10.0, 1000.0, 20000.0}) {
            SCOPED_TRACE(testing::Message() << aq.d << " ft, t " << t);
            const double u = aq.d * std::sqrt(aq.s / (4 * aq.tr * t));
            const ErfcValues open = FractionErfcPair(u);
            const DepletionFractions f = StreambedResistance(t, aq.tr, aq.s, aq.d, 1e15);
            EXPECT_NEAR(f.rate, open.rate, 1e-12);
            EXPECT_NEAR(f.volume, open.volume, 1e-12);
            const DepletionFractions inf =
                StreambedResistance(t, aq.tr, aq.s, aq.d, std::numeric_limits<double>::infinity());
            EXPECT_NEAR(inf.rate, open.rate, 1e-12);
            EXPECT_NEAR(inf.volume, open.volume, 1e-12);
        }
    }
}

// A streambed that hardly passes water hardly depletes the stream, in
// proportion to its conductance, and more conductance never depletes less.
TEST(StreambedResistance, ATightStreambedGivesAlmostNothing) {
    for (const StreambedAquifer& aq : kAquifers) {
        const double t = 18262;
        const double tiny = StreambedResistance(t, aq.tr, aq.s, aq.d, 1e-9).rate;
        EXPECT_GT(tiny, 0.0);
        EXPECT_LT(tiny, 1e-7);
        EXPECT_NEAR(StreambedResistance(t, aq.tr, aq.s, aq.d, 1e-12).rate, tiny / 1000,
                    1e-6 * tiny);
        double previous = 0.0;
        for (double lambda = 1e-6; lambda < 1e6; lambda *= 10) {
            const DepletionFractions f = StreambedResistance(t, aq.tr, aq.s, aq.d, lambda);
            EXPECT_GT(f.rate, previous) << lambda;
            EXPECT_LE(f.volume, f.rate) << lambda;  // the rate only rises
            previous = f.rate;
        }
    }
}

// lambda = 2T/L is the classic form with a streambed leakance L:
// erfc(a) - exp(Tt/(S L^2) + d/L) erfc(sqrt(Tt/(S L^2)) + a).
TEST(StreambedResistance, LeakanceFormIsTheSameCurve) {
    const double tr = 8000, s = 0.15, d = 700, leakance = 2500;
    for (const double t : {3.0, 60.0, 900.0}) {
        const double a = d * std::sqrt(s / (4 * tr * t));
        const double c = tr * t / (s * leakance * leakance);
        const double classic =
            std::erfc(a) - std::exp(c + d / leakance) * std::erfc(std::sqrt(c) + a);
        EXPECT_NEAR(StreambedResistance(t, tr, s, d, ConductanceFromLeakance(tr, leakance)).rate,
                    classic, 1e-12 * classic)
            << t;
    }
}

// Whatever the size of the parameters, the fractions are numbers in [0, 1]
// with the volume not above the rate.
TEST(StreambedResistance, ExtremeParametersGiveFractions) {
    const double big = 1e300, small = 1e-300;
    const double sets[][5] = {
        {1, 1e4, 0.2, 1000, big},    {1, 1e4, 0.2, 1000, small},      {1, big, 0.2, 1000, 5},
        {1, small, 0.2, 1000, 5},    {1, 1e4, small, 1000, 5},        {1, 1e4, 1, big, 5},
        {1, 1e4, 0.2, small, 5},     {big, 1e4, 0.2, 1000, 5},        {small, 1e4, 0.2, 1000, 5},
        {big, big, small, big, big}, {small, small, 1, small, small}, {0, 1e4, 0.2, 1000, 5},
    };
    for (const auto& p : sets) {
        SCOPED_TRACE(testing::Message()
                     << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << ' ' << p[4]);
        const DepletionFractions f = StreambedResistance(p[0], p[1], p[2], p[3], p[4]);
        EXPECT_GE(f.rate, 0.0);
        EXPECT_LE(f.rate, 1.0);
        EXPECT_GE(f.volume, 0.0);
        EXPECT_LE(f.volume, f.rate);
    }
}

}  // namespace
}  // namespace ruvola
