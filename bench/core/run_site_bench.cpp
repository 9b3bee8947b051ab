// One site's computation over 50 years of daily records (18,262 steps) with
// seasonal irrigation pumping, for each kind of stream response. The direct
// superposition costs pumping days x steps, so these are the slow figures a
// faster superposition is measured against.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/responses.h"
#include "engine/run_site.h"
#include "project/site.h"
#include "timeseries/calendar.h"

namespace ruvola {
namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2019;  // 50 years, 18,262 days

// A well pumping from mid-April to the end of September, hardest in July,
// resting on Sundays (every seventh day) and idle in winter.
Site SeasonalWell(BoundaryCondition bc) {
    Site site;
    site.SetTimeUnits(TimeUnits::Days);
    site.SetPeriod(kFirstYear, kLastYear);
    site.output.Forecast(YearType::Calendar, kFirstYear, kLastYear);
    site.boundaryCondition = bc;
    site.transmissivity = 50000;  // gallons per day per foot
    site.specificYield = 0.2;
    site.distanceToStream = 2000;            // feet
    site.distanceToParallelBoundary = 6000;  // feet
    int i = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const int days = DaysInYear(year);
        for (int day = 0; day < days; ++day, ++i) {
            const bool season = day >= 104 && day < 273;
            const double phase = (day - 104) / 169.0;  // 0..1 across the season
            const double q =
                season && i % 7 != 6 ? 300 + 400 * std::sin(std::numbers::pi * phase) : 0.0;
            site.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, q);
            site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, 1.0);
        }
    }
    // Ten years of daily unit response, decaying like a well 2000 feet away.
    site.dailyUrf.resize(3650);
    for (std::size_t j = 0; j < site.dailyUrf.size(); ++j)
        site.dailyUrf[j] = 0.05 * std::exp(-static_cast<double>(j) / 40.0);
    return site;
}

void RunSeasonalSite(benchmark::State& state, Site site) {
    for (auto _ : state) {
        RunSite(site, true, &SeriesErfcPair, DisplayMode::Modified);
        benchmark::DoNotOptimize(site.depletion.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(site.depletion.size()));
}

void BM_RunSite_Infinite(benchmark::State& s) {
    RunSeasonalSite(s, SeasonalWell(BoundaryCondition::InfiniteAquifer));
}
void BM_RunSite_Alluvial(benchmark::State& s) {
    RunSeasonalSite(s, SeasonalWell(BoundaryCondition::AlluvialAquifer));
}
void BM_RunSite_InfiniteSegment(benchmark::State& s) {
    Site site = SeasonalWell(BoundaryCondition::InfiniteAquifer);
    site.useStreamSegment = true;
    site.segmentStart = -1000;  // feet along the stream
    site.segmentEnd = 3000;
    RunSeasonalSite(s, site);
}
void BM_RunSite_Urf(benchmark::State& s) {
    RunSeasonalSite(s, SeasonalWell(BoundaryCondition::Urf));
}

BENCHMARK(BM_RunSite_Infinite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSite_Alluvial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSite_InfiniteSegment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSite_Urf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ruvola
