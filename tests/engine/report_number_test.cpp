#include "engine/report_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace ruvola {
namespace {

std::string Fast(double value) {
    char buffer[kReportNumberRoom];
    return std::string(buffer, WriteReportNumber(buffer, value));
}

// The library's "%.16g": what the fast form must equal, character for character.
std::string Reference(double value) {
    char buffer[64];
    return std::string(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16).ptr);
}

double FromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ReportNumber, AgreesWithTheLibraryOnChosenValues) {
    const double values[] = {
        0.0, -0.0, 1.0, -1.0, 2.5, 0.1, 1.0 / 3, 2.0 / 3, 1e-5, 1.5e-5, 0.0001, 0.00012345,
        123456.789, 1e15, 1e16, 1e17, 9999999999999998.0, 1234567890123456789.0,
        // Halfway at the 16th digit, exactly: rounds to even.
        1000000000000000.5, 1000000000000001.5, 4503599627370495.5, 2251799813685247.75,
        // Rounding that carries into a new decade.
        9.9999999999999995, 99999999999999.995, 0.099999999999999999, 9.999999999999999e22,
        // Largest and smallest normal numbers, subnormals, infinities, NaN.
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 1e-310, 1e300, 1e-300,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values) {
        EXPECT_EQ(Fast(v), Reference(v)) << Reference(v);
        EXPECT_EQ(Fast(-v), Reference(-v)) << Reference(-v);
    }
}

TEST(ReportNumber, AgreesWithTheLibraryAroundEveryPowerOfTen) {
    for (int k = -30; k <= 40; ++k) {
        const double power = std::pow(10.0, k);
        double v = power;
        for (int step = 0; step < 40; ++step)
            v = std::nextafter(v, 0.0);
        for (int step = 0; step < 80; ++step, v = std::nextafter(v, 1e308))
            ASSERT_EQ(Fast(v), Reference(v)) << k << " " << step;
    }
}

TEST(ReportNumber, AgreesWithTheLibraryOnRandomValues) {
    std::mt19937_64 random(20240601u);
    // Any bit pattern: every exponent, the fallbacks included.
    for (int i = 0; i < 100000; ++i) {
        const double v = FromBits(random());
        ASSERT_EQ(Fast(v), Reference(v)) << Reference(v);
    }
    // The magnitudes results have, spread evenly over the decades.
    std::uniform_real_distribution<double> decades(-20.0, 20.0);
    for (int i = 0; i < 300000; ++i) {
        const double v = std::pow(10.0, decades(random)) * (i % 2 ? 1 : -1);
        ASSERT_EQ(Fast(v), Reference(v)) << Reference(v);
    }
    // Short decimals, as rates and volumes read from text often are.
    for (int i = 0; i < 100000; ++i) {
        const double v = static_cast<double>(random() % 10000000) / std::pow(10.0, i % 12);
        ASSERT_EQ(Fast(v), Reference(v)) << Reference(v);
    }
}

}  // namespace
}  // namespace ruvola
