#include "engine/result_scale.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace ruvola {
namespace {

// Daily results of one common year: on day i (from 0) the stream loses 0.5
// acre-feet at a rate of i + 1 gallons per minute, and the well pumps 2
// acre-feet at i + 1 gallons per minute.
Site DailyResults(std::size_t days) {
    Site site;
    for (std::size_t i = 0; i < days; ++i) {
        const double n = static_cast<double>(i + 1);
        site.depletion.push_back({n, n, 50.0, 0.5 * n, 40.0, 0.5});
        site.schedule.push_back({n, 1.0, n, 2.0, 2.0 * n});
    }
    return site;
}

TEST(ResultScale, FoldingDaysSumsVolumesAveragesRatesAndRunsTheCumulativeColumns) {
    Site site = DailyResults(365);
    FoldDailyResultsIntoMonths(site, 2001, 2001);

    ASSERT_EQ(site.depletion.size(), 12u);
    ASSERT_EQ(site.schedule.size(), 12u);
    struct Month {
        std::size_t index;
        double rate;      // mean of the day numbers of the month
        double thisStep;  // 0.5 per day
        double cumulative;
        double pumped;  // 2 per day
        double cumulativePumped;
    };
    const Month months[] = {
        {0, 16.0, 15.5, 15.5, 62.0, 62.0},      // January: days 1..31
        {1, 45.5, 14.0, 29.5, 56.0, 118.0},     // February: days 32..59
        {11, 350.0, 15.5, 182.5, 62.0, 730.0},  // December: days 335..365
    };
    for (const Month& m : months) {
        SCOPED_TRACE(m.index);
        const DepletionStep& row = site.depletion[m.index];
        EXPECT_EQ(row.time, static_cast<double>(m.index + 1));
        EXPECT_DOUBLE_EQ(row.rate, m.rate);
        EXPECT_DOUBLE_EQ(row.volumeThisStep, m.thisStep);
        EXPECT_DOUBLE_EQ(row.volume, m.cumulative);
        EXPECT_EQ(row.ratePercent, 0.0);
        EXPECT_EQ(row.volumePercent, 0.0);
        const PumpingScheduleStep& entry = site.schedule[m.index];
        EXPECT_DOUBLE_EQ(entry.q, m.rate);
        EXPECT_EQ(entry.length, 1.0);
        EXPECT_EQ(entry.cumulativeTime, static_cast<double>(m.index + 1));
        EXPECT_DOUBLE_EQ(entry.volumePumped, m.pumped);
        EXPECT_DOUBLE_EQ(entry.cumulativeVolumePumped, m.cumulativePumped);
    }
}

TEST(ResultScale, FoldingFewerDaysThanTheWindowConvertsWhatThereIs) {
    Site site = DailyResults(40);  // January and 9 days of February
    FoldDailyResultsIntoMonths(site, 2001, 2002);
    ASSERT_EQ(site.depletion.size(), 2u);
    EXPECT_DOUBLE_EQ(site.depletion[1].rate, 36.0);  // mean of 32..40
    EXPECT_DOUBLE_EQ(site.depletion[1].volumeThisStep, 4.5);
    EXPECT_DOUBLE_EQ(site.schedule[1].volumePumped, 18.0);
}

TEST(ResultScale, SplittingMonthsSharesVolumesCopiesRatesAndNumbersTheDays) {
    // A leap year; month m loses 0.1 acre-feet and pumps 0.2 per day of the
    // month, at 100 (m + 1) and 10 (m + 1) gallons per minute.
    Site site;
    const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) {
        const double n = days[m];
        site.depletion.push_back({m + 1.0, 100.0 * (m + 1), 7.0, 0.0, 8.0, 0.1 * n});
        site.schedule.push_back({10.0 * (m + 1), 1.0, m + 1.0, 0.2 * n, 0.0});
    }
    SplitMonthlyResultsIntoDays(site, 2000, 2000);

    ASSERT_EQ(site.depletion.size(), 366u);
    ASSERT_EQ(site.schedule.size(), 366u);
    for (const std::size_t day : {0u, 31u, 59u, 365u}) {  // Jan 1, Feb 1, Feb 29, Dec 31
        SCOPED_TRACE(day);
        const double number = static_cast<double>(day + 1);
        const double monthRate = day < 31 ? 100.0 : day < 60 ? 200.0 : 1200.0;
        const DepletionStep& row = site.depletion[day];
        EXPECT_EQ(row.time, number);
        EXPECT_DOUBLE_EQ(row.rate, monthRate);
        EXPECT_NEAR(row.volumeThisStep, 0.1, 1e-12);
        EXPECT_NEAR(row.volume, 0.1 * number, 1e-9);
        EXPECT_EQ(row.ratePercent, 0.0);
        EXPECT_EQ(row.volumePercent, 0.0);
        const PumpingScheduleStep& entry = site.schedule[day];
        EXPECT_DOUBLE_EQ(entry.q, monthRate / 10);
        EXPECT_EQ(entry.length, 1.0);
        EXPECT_EQ(entry.cumulativeTime, number);
        EXPECT_NEAR(entry.volumePumped, 0.2, 1e-12);
        EXPECT_NEAR(entry.cumulativeVolumePumped, 0.2 * number, 1e-9);
    }
}

}  // namespace
}  // namespace ruvola
