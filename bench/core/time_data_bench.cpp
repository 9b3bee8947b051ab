// Per-value cost of date access on a daily series of 50 years, the shape of
// a daily model run (100 sites x 50 years read and written day by day).

#include <benchmark/benchmark.h>

#include "timeseries/pumping_rec_td.h"

namespace ruvola {
namespace {

constexpr int kFirstYear = 1970;
// With kFirstYear this spans 1970 through 2019, so year loops stop before kFirstYear + kYears =
// 2020.
constexpr int kYears = 50;

PumpingRecTD DailySeries() {
    PumpingRecTD p;
    p.SetTimeTypes({TimeType::Daily, TimeType::Daily},
                   {Aggregation::Average, Aggregation::EndOfPeriod});
    p.SetYears(kYears, kFirstYear);
    p.FillYears(PumpingRecTD::kQ, 1.0);
    return p;
}

// Calls visit with a zero-based month and day and returns how many calls it made. The walk leaves
// out the first year of the series: for calendar years it covers 1971 to 2019, 49 x 365 + 12 leap
// days = 17,897 calls.
template <typename Visit>
int64_t EveryDay(YearType yearType, Visit visit) {
    int64_t n = 0;
    for (int year = kFirstYear + 1; year < kFirstYear + kYears; ++year) {
        for (int m = 0; m < 12; ++m) {
            // The length of month m is asked for in yearType, so visit must use the same yearType
            // for its indices to match.
            const int days = DaysInMonth(m, year, yearType);
            for (int d = 0; d < days; ++d) {
                visit(year, m, d);
                ++n;
            }
        }
    }
    return n;
}

void BM_DailyGetValue(benchmark::State& state) {
    const YearType yearType = static_cast<YearType>(state.range(0));
    // Built before the timed loop, so filling the series is not part of the measured cost.
    const PumpingRecTD p = DailySeries();
    int64_t values = 0;
    for (auto _ : state) {
        double sum = 0.0;
        // The count adds up over all iterations, as SetItemsProcessed expects a total, not a
        // figure per pass.
        values += EveryDay(yearType, [&](int year, int m, int d) {
            sum += p.GetValue(yearType, ValueKind::Day, PumpingRecTD::kQ, year, m, d);
        });
        // Without a use of sum the compiler could drop the reads being timed.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_DailyGetValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DailySetValueDate(benchmark::State& state) {
    const YearType yearType = static_cast<YearType>(state.range(0));
    PumpingRecTD p = DailySeries();
    int64_t values = 0;
    for (auto _ : state) {
        values += EveryDay(yearType, [&](int year, int m, int d) {
            // The value varies with the day, from 0.0 on the first to 15.0 on a 31st.
            p.SetValueDate(yearType, PumpingRecTD::kQ, d * 0.5, year, m, d);
        });
    }
    benchmark::DoNotOptimize(p);
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_DailySetValueDate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Interleaved read-modify-write: the average row must not be rebuilt per value.
void BM_DailyAddValueDate(benchmark::State& state) {
    // One series serves all iterations, so each pass works on what the last one left.
    PumpingRecTD p = DailySeries();
    int64_t values = 0;
    for (auto _ : state) {
        values += EveryDay(YearType::Calendar, [&](int year, int m, int d) {
            p.AddValueDate(YearType::Calendar, PumpingRecTD::kQ, 1.0, year, m, d);
        });
    }
    benchmark::DoNotOptimize(p);
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_DailyAddValueDate)->Unit(benchmark::kMillisecond);

// Monthly reads of a daily item combine the month's days.
void BM_MonthOfDailyGetValue(benchmark::State& state) {
    const PumpingRecTD p = DailySeries();
    int64_t values = 0;
    for (auto _ : state) {
        double sum = 0.0;
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            for (int m = 0; m < 12; ++m) {
                sum += p.GetValue(YearType::Calendar, ValueKind::Month, PumpingRecTD::kVolume, year,
                                  m);
                // An item here is a month, 50 x 12 = 600 per iteration, so the rate does not
                // compare directly with the per-day benchmarks.
                ++values;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_MonthOfDailyGetValue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruvola
