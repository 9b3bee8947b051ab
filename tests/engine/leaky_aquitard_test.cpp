#include "engine/leaky_aquitard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/streambed_resistance.h"

namespace ruvola {
namespace {

// T (square feet per day), S, d, K', B', B'', sigma, w.
const LeakyAquitardAquifer kAlluvial{1e4, 0.2, 1000, 0.1, 20, 2, 0.1, 30};
const LeakyAquitardAquifer kConfined{3000, 0.01, 400, 0.5, 10, 1, 0.25, 15};
const LeakyAquitardAquifer kFarWell{4e4, 0.15, 2500, 0.02, 40, 5, 0.05, 60};

LeakyAquitardAquifer WithThickness(LeakyAquitardAquifer aq, double thickness) {
    aq.aquitardThickness = thickness;
    return aq;
}

double StreambedRateOf(const LeakyAquitardAquifer& aq, double t) {
    const double lambda = aq.aquitardConductivity * aq.streamWidth / aq.streambedToAquitardBottom;
    return StreambedResistance(t, aq.transmissivity, aq.storativity, aq.distance, lambda).rate;
}

// The mean of the rate over [0, t], integrated in s = log time by 8-point
// Gauss-Legendre panels no wider than 0.25 or 0.5 / a^2 (a^2 = S d^2 / 4T tau:
// the rate varies like erfc(a)), back from t to where the rate is below
// e^-100 of its value at t, each node a direct evaluation of the rate.
double FineVolume(const LeakyAquitardAquifer& aq, double t) {
    const std::array<double, 4> x = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                     0.9602898564975363};
    const std::array<double, 4> w = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                     0.1012285362903763};
    const auto f = [&](double s) {
        const double tau = std::exp(s);
        return LeakyAquitardRate(aq, tau) * tau;
    };
    double sum = 0.0;
    double last = 0.0;  // a^2 at t
    for (double hi = std::log(t);;) {
        const double a2 =
            aq.distance * aq.distance * aq.storativity / (4 * aq.transmissivity * std::exp(hi));
        if (a2 > last + 100) break;  // below e^-100 of the rate at t
        if (last == 0) last = a2;
        const double width = std::min(0.25, 0.5 / a2);
        const double mid = hi - width / 2;
        for (std::size_t j = 0; j < x.size(); ++j)
            sum += w[j] * (f(mid - width / 2 * x[j]) + f(mid + width / 2 * x[j])) * width / 2;
        hi -= width;
    }
    return sum / t;
}

// mpmath at 50 digits, from the formula as it is usually written:
// e = e5 - lambda' integral_0^1 F G, with G summed as its binomial series.
TEST(LeakyAquitard, RateAgainstReferenceValues) {
    struct Case {
        const LeakyAquitardAquifer* aquifer;
        double t;
        double rate;
    };
    const Case cases[] = {
        {&kAlluvial, 1, 9.823307865990448633e-6},   {&kAlluvial, 10, 0.010550033851102955619},
        {&kAlluvial, 100, 0.084294823528474980023}, {&kAlluvial, 1000, 0.30145381898823684911},
        {&kConfined, 0.5, 0.044126412241517569182}, {&kConfined, 3, 0.073317225861446694163},
        {&kConfined, 20, 0.21489141327363446243},   {&kFarWell, 20, 0.0024017688878567420687},
        {&kFarWell, 300, 0.019684093394363432868},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aquifer->distance << " ft, t " << c.t);
        EXPECT_NEAR(LeakyAquitardRate(*c.aquifer, c.t), c.rate, 1e-12 * c.rate);
        const DepletionFractions both =
            LeakyAquitard(c.t, c.aquifer->transmissivity, c.aquifer->storativity,
                          c.aquifer->distance, c.aquifer->aquitardConductivity,
                          c.aquifer->aquitardThickness, c.aquifer->streambedToAquitardBottom,
                          c.aquifer->aquitardSpecificYield, c.aquifer->streamWidth);
        EXPECT_NEAR(both.rate, c.rate, 1e-12 * c.rate);
        // The aquitard passes water down to the aquifer: less than through the
        // streambed alone.
        EXPECT_LT(c.rate, StreambedRateOf(*c.aquifer, c.t));
    }
}

// The fractions over a run's time grid: the rate as at each time alone,
// the volume the mean of the rate, whatever the order of the times.
TEST(LeakyAquitard, FractionsOverATimeGrid) {
    // Each aquifer's volume is checked at one time: early, middling, late.
    const std::pair<const LeakyAquitardAquifer*, std::size_t> checks[] = {
        {&kAlluvial, 18261}, {&kConfined, 18262 - 30}, {&kFarWell, 0}};
    for (const auto& [aq, checked] : checks) {
        SCOPED_TRACE(aq->distance);
        // Daily steps over fifty years, some monthly ones, backwards, one twice.
        std::vector<double> times;
        for (int day = 18262; day >= 1; --day)
            times.push_back(day);
        for (int month = 1; month <= 12; ++month)
            times.push_back(30.41667 * month);
        times.push_back(365);
        times.push_back(0);
        std::vector<double> rate(times.size()), volume(times.size());
        LeakyAquitardFractions(*aq, times, rate, volume);
        for (std::size_t i = 0; i < times.size(); i += 997) {
            const double t = times[i];
            SCOPED_TRACE(t);
            EXPECT_NEAR(rate[i], LeakyAquitardRate(*aq, t), 1e-12 * rate[i]);
            EXPECT_LE(volume[i], rate[i]);
        }
        EXPECT_EQ(rate.back(), 0.0);
        EXPECT_EQ(volume.back(), 0.0);
        EXPECT_EQ(volume[times.size() - 2], volume[18262 - 365]);  // 365 twice
        SCOPED_TRACE(times[checked]);
        EXPECT_NEAR(volume[checked], FineVolume(*aq, times[checked]), 1e-10 * volume[checked]);
    }
}

// As the aquitard grows thick its leakage vanishes: the stream is a stream
// behind a streambed of conductance K' w / B''.
TEST(LeakyAquitard, AThickAquitardIsAStreambed) {
    for (const LeakyAquitardAquifer* aq : {&kAlluvial, &kConfined, &kFarWell}) {
        const LeakyAquitardAquifer thick = WithThickness(*aq, 1e30);
        for (const double t : {1.0, 100.0, 18262.0}) {
            SCOPED_TRACE(testing::Message() << aq->distance << " ft, t " << t);
            const double streambed = StreambedRateOf(thick, t);
            EXPECT_NEAR(LeakyAquitardRate(thick, t), streambed, 1e-12 * streambed);
        }
    }
}

// Whatever the size of the parameters the rate is a number between 0 and
// the streambed's, found in bounded time.
TEST(LeakyAquitard, ExtremeParametersGiveFractions) {
    const double big = 1e300, small = 1e-300;
    std::vector<LeakyAquitardAquifer> aquifers;
    for (int k = 0; k < 8; ++k) {
        for (const double v : {big, small}) {
            LeakyAquitardAquifer aq = kAlluvial;
            double* fields[] = {
                &aq.transmissivity,        &aq.storativity,       &aq.distance,
                &aq.aquitardConductivity,  &aq.aquitardThickness, &aq.streambedToAquitardBottom,
                &aq.aquitardSpecificYield, &aq.streamWidth};
            *fields[k] = v;
            if (aq.storativity > 1) aq.storativity = 1;
            if (aq.aquitardSpecificYield > 1) aq.aquitardSpecificYield = 1;
            aquifers.push_back(aq);
        }
    }
    // A day's thousandth to a thousand years.
    const std::vector<double> times = {1e-3, 1, 100, 18262, 365250};
    for (const LeakyAquitardAquifer& aq : aquifers) {
        SCOPED_TRACE(testing::Message()
                     << aq.transmissivity << ' ' << aq.storativity << ' ' << aq.distance << ' '
                     << aq.aquitardConductivity << ' ' << aq.aquitardThickness << ' '
                     << aq.streambedToAquitardBottom << ' ' << aq.aquitardSpecificYield << ' '
                     << aq.streamWidth);
        std::vector<double> rate(times.size()), volume(times.size());
        LeakyAquitardFractions(aq, times, rate, volume);
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_GE(rate[i], 0.0) << times[i];
            EXPECT_LE(rate[i], StreambedRateOf(aq, times[i]) * (1 + 1e-12)) << times[i];
            EXPECT_GE(volume[i], 0.0) << times[i];
            EXPECT_LE(volume[i], 1.0) << times[i];
        }
    }
}

}  // namespace
}  // namespace ruvola
