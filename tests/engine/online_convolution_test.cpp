#include "engine/online_convolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruvola {
namespace {

// The sum term by term, and whether every term of it is exactly 0.
struct Direct {
    double sum = 0.0;
    bool allTermsZero = true;
};

Direct DirectPast(const std::vector<double>& values, std::size_t count,
                  const std::vector<double>& kernel, std::size_t r) {
    Direct d;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = r - i;
        if (j >= kernel.size()) continue;
        const double term = values[i] * kernel[j];
        d.sum += term;
        if (term != 0) d.allTermsZero = false;
    }
    return d;
}

struct Case {
    const char* name;
    std::size_t n;
    std::size_t lookahead;
    std::function<double(std::size_t j)> kernel;
    std::function<double(std::size_t i)> value;
};

// Unit responses of the shapes the sites have: a stream depletion that rises
// after a delay and fades (an analytic boundary condition), one that is still
// exactly 0 for the first steps (a well far from the stream), a unit response
// table shorter or longer than the direct window, a response of 1 at once
// (blocked parameters), and pumping that starts late, pauses for seasons,
// changes sign (recharge) or is a single pulse.
std::vector<Case> Cases() {
    auto analytic = [](std::size_t j) {
        const double t = static_cast<double>(j) + 1;
        return std::exp(-40.0 / t) / std::pow(t, 1.5) * 30.0;
    };
    auto delayed = [](std::size_t j) {
        return j < 150 ? 0.0 : std::exp(-200.0 / static_cast<double>(j)) / std::sqrt(j);
    };
    auto shortTable = [](std::size_t j) {
        return j < 20 ? 0.05 * (1.0 - static_cast<double>(j) / 25.0) : 0.0;
    };
    auto longTable = [](std::size_t j) {
        return j < 700 ? 0.002 * std::exp(-static_cast<double>(j) / 300.0) : 0.0;
    };
    auto immediate = [](std::size_t j) { return j == 0 ? 1.0 : 0.0; };
    auto seasonal = [](std::size_t i) {
        const std::size_t day = i % 365;
        return day >= 120 && day < 250 ? 300.0 + 0.5 * static_cast<double>(day % 17) : 0.0;
    };
    auto lateStart = [](std::size_t i) { return i < 777 ? 0.0 : 150.0 + (i % 9); };
    auto pulse = [](std::size_t i) { return i == 400 ? 1000.0 : 0.0; };
    auto recharge = [](std::size_t i) { return i % 500 < 200 ? -80.0 : 10.0 * (i % 3); };
    return {
        {"analytic, seasonal pumping, daily blocks", 1800, 1, analytic, seasonal},
        {"analytic, month blocks of days", 1800, 31, analytic, seasonal},
        {"analytic, longest lookahead", 1500,
         OnlineConvolution::kDirectWindow - OnlineConvolution::kFirstTile + 1, analytic, recharge},
        {"response 0 for 150 steps, pumping from step 777", 1600, 31, delayed, lateStart},
        {"short unit response table, seasons", 1800, 1, shortTable, seasonal},
        {"long unit response table, seasons", 1800, 31, longTable, seasonal},
        {"long unit response table, one pulse", 1500, 1, longTable, pulse},
        {"response of 1 at once", 900, 31, immediate, seasonal},
        {"analytic, one pulse", 1500, 31, analytic, pulse},
    };
}

TEST(OnlineConvolution, EqualsTheDirectSumWithItsExactZeros) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<double> kernel(c.n), values(c.n);
        for (std::size_t j = 0; j < c.n; ++j)
            kernel[j] = c.kernel(j);
        for (std::size_t i = 0; i < c.n; ++i)
            values[i] = c.value(i);
        double largestKernel = 0.0, valueSum = 0.0;
        for (const double k : kernel)
            largestKernel = std::max(largestKernel, std::fabs(k));
        for (const double v : values)
            valueSum += std::fabs(v);
        const double tolerance = 1e-13 * valueSum * largestKernel;

        OnlineConvolution online(kernel, c.n, c.lookahead);
        OnlineConvolution direct(kernel, c.n, c.lookahead, /*directSums=*/true);
        std::mt19937 dice(7);
        std::size_t zeros = 0;
        for (std::size_t t = 0; t < c.n; ++t) {
            // Outputs asked right after the values, at the far end of the
            // lookahead and in between.
            const std::size_t last = std::min(c.n, t + c.lookahead) - 1;
            const std::size_t between = std::uniform_int_distribution<std::size_t>(t, last)(dice);
            for (const std::size_t r : {t, between, last}) {
                const Direct expected = DirectPast(values, t, kernel, r);
                const double got = online.Past(r);
                ASSERT_EQ(direct.Past(r), expected.sum) << "r " << r << " after " << t;
                if (expected.allTermsZero) {
                    ++zeros;
                    ASSERT_EQ(got, 0.0) << "r " << r << " after " << t;
                } else {
                    ASSERT_NEAR(got, expected.sum, tolerance) << "r " << r << " after " << t;
                }
            }
            online.Push(values[t]);
            direct.Push(values[t]);
        }
        EXPECT_GT(zeros, 0u);  // every case has outputs that must stay exact zeros
    }
}

TEST(OnlineConvolution, RefusesOutputsOutOfReachAndTooManyValues) {
    OnlineConvolution c(std::vector<double>(10, 1.0), 10, 3);
    EXPECT_THROW(c.Past(3), std::out_of_range);  // beyond the lookahead
    c.Push(1.0);
    EXPECT_THROW(c.Past(0), std::out_of_range);  // a value given already counts in full
    EXPECT_EQ(c.Past(3), 1.0);
    for (int i = 1; i < 10; ++i)
        c.Push(0.0);
    EXPECT_THROW(c.Push(0.0), std::length_error);
    EXPECT_THROW(OnlineConvolution(std::vector<double>(4, 1.0), 4, 0), std::invalid_argument);
    EXPECT_THROW(
        OnlineConvolution(std::vector<double>(4, 1.0), 4, OnlineConvolution::kDirectWindow),
        std::invalid_argument);
}

TEST(OnlineConvolution, ANonFiniteValueIsSummedTermByTerm) {
    std::vector<double> kernel(400);
    for (std::size_t j = 0; j < kernel.size(); ++j)
        kernel[j] = 1.0 / static_cast<double>(j + 1);
    OnlineConvolution c(kernel, kernel.size(), 1);
    for (std::size_t i = 0; i < 300; ++i)
        c.Push(i == 10 ? INFINITY : 1.0);
    // A transform would spread the infinity over every output, and NaN into
    // some; the direct sum keeps it where it reaches.
    EXPECT_TRUE(std::isinf(c.Past(300)));
    OnlineConvolution late(kernel, 20, 1);
    for (std::size_t i = 0; i < 5; ++i)
        late.Push(std::nan(""));
    EXPECT_TRUE(std::isnan(late.Past(5)));
}

}  // namespace
}  // namespace ruvola
