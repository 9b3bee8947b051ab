#include "engine/urf_convolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace ruvola {
namespace {

constexpr double kMonthDays = 30.41667;

TEST(ConvolveUrf, SpreadsEachStepsPumpingByTheTable) {
    const DaysPerStep monthly{kMonthDays, {}};
    const double unit = kMonthDays * 100;  // one month at 100 gallons per minute
    struct Case {
        const char* name;
        std::vector<double> urf;
        std::vector<double> rates;
        int steps;
        int stepLength;
        double sign;
        std::vector<double> expected;  // in units of `unit`
    };
    const Case cases[] = {
        {"all at once, held", {1}, {100, 0, 0, 0}, 4, 1, 1, {1, 1, 1, 1}},
        {"half now, half next", {0.5, 0.5}, {100, 100, 100, 100}, 4, 1, 1, {0.5, 1.5, 2.5, 3.5}},
        {"table longer than the run",
         {0.25, 0.25, 0.25, 0.25, 9, 9},
         {100, 0, 0},
         3,
         1,
         1,
         {0.25, 0.5, 0.75}},
        {"recharge accretes", {0.5, 0.5}, {0, 100, 0}, 3, 1, -1, {0, -0.5, -1}},
        {"two units per step", {1}, {100, 0}, 2, 2, 1, {2, 2}},
        {"empty table", {}, {100, 100}, 2, 1, 1, {0, 0}},
        // Fewer records than steps: the response goes on after the last record
        // and the cumulative value holds to the end.
        {"response outlasts the records", {0.5, 0.25, 0.25}, {100}, 5, 1, 1, {0.5, 0.75, 1, 1, 1}},
        {"records past the run ignored", {1}, {100, 100, 100}, 2, 1, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> v =
            ConvolveUrf(c.urf, c.rates, c.steps, c.stepLength, c.sign, monthly);
        ASSERT_EQ(v.size(), c.expected.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i], c.expected[i] * unit, 1e-9) << "step " << i;
        }
    }
}

// Against the plain double sum over records and lags, with a different month
// length for every step (days of the pumping record count, not of the step).
TEST(ConvolveUrf, EqualsTheDirectSumOfEveryRecordsResponse) {
    const int n = 60;
    std::vector<double> monthLengths(n), rates(n), urf(17);
    for (int i = 0; i < n; ++i) {
        monthLengths[i] = 28 + (i * 7) % 4;
        rates[i] = (i % 5 == 3) ? 0.0 : 40.0 + (i * 13) % 23 - 11;
    }
    for (std::size_t j = 0; j < urf.size(); ++j)
        urf[j] = 0.3 / (1.0 + j * j);
    const DaysPerStep days{kMonthDays, monthLengths};

    std::vector<double> cumulative(n, 123.0);  // overwritten, not added to
    ConvolveUrf(urf, rates, 1, -1.0, days, cumulative);
    for (int s = 0; s < n; ++s) {
        double expected = 0.0;
        for (int i = 0; i <= s; ++i) {
            for (int j = 0; j <= s - i && j < static_cast<int>(urf.size()); ++j) {
                expected += monthLengths[i] * urf[j] * rates[i] * -1.0;
            }
        }
        EXPECT_NEAR(cumulative[s], expected, 1e-9 * std::fabs(expected)) << "step " << s;
    }
}

}  // namespace
}  // namespace ruvola
