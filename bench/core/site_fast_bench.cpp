// One site's computation over 50 years of daily records (18,262 steps), the
// direct superposition against the fast one, for every kind of stream
// response; and a basin of 100 such sites computed one after the other.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/run_site.h"
#include "engine/superposition_fast.h"
#include "project/site.h"
#include "timeseries/calendar.h"

namespace ruvola {
namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2019;  // 50 years, 18,262 days

enum class Kind {
    Infinite,
    Alluvial,
    NoFlow,
    EffectiveSdf,
    Blocked,  // T = 0: the stream takes every pumped gallon at once
    InfiniteSegment,
    NoFlowSegment,
    AlluvialSegment,
    Urf,
};

// A well (or recharge site) pumping from mid-April to the end of September,
// hardest in July, resting every seventh day and idle in winter; `scale`
// varies the rates and `offset` the distances between the sites of a basin.
Site SeasonalSite(Kind kind, double scale = 1.0, double offset = 0.0, bool recharge = false) {
    Site site;
    site.SetTimeUnits(TimeUnits::Days);
    site.SetPeriod(kFirstYear, kLastYear);
    site.output.Forecast(YearType::Calendar, kFirstYear, kLastYear);
    site.transmissivity = 50000;  // gallons per day per foot
    site.specificYield = 0.2;
    site.distanceToStream = 2000 + offset;  // feet
    site.distanceToParallelBoundary = 6000 + offset;
    site.distanceToPerpendicularBoundary = 5000;
    site.effectiveSdf = 120 + offset / 50;  // days
    site.pumpingType = recharge ? PumpingType::Recharge : PumpingType::Irrigation;
    switch (kind) {
        case Kind::Infinite:
        case Kind::InfiniteSegment:
            site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
            break;
        case Kind::Alluvial:
        case Kind::AlluvialSegment:
            site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
            break;
        case Kind::NoFlow:
        case Kind::NoFlowSegment:
            site.boundaryCondition = BoundaryCondition::NoFlow;
            break;
        case Kind::EffectiveSdf:
            site.boundaryCondition = BoundaryCondition::EffectiveSdf;
            break;
        case Kind::Blocked:
            site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
            site.transmissivity = 0;
            break;
        case Kind::Urf:
            site.boundaryCondition = BoundaryCondition::Urf;
            break;
    }
    if (kind == Kind::InfiniteSegment || kind == Kind::NoFlowSegment) {
        site.useStreamSegment = true;
        site.segmentStart = -1000;  // feet along the stream
        site.segmentEnd = 3000;
    }
    if (kind == Kind::AlluvialSegment) {
        site.useStreamSegment = true;
        site.segmentStart = -99999;  // open below
        site.segmentEnd = 3000;
    }
    int i = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const int days = DaysInYear(year);
        for (int day = 0; day < days; ++day, ++i) {
            const bool season = day >= 104 && day < 273;
            const double phase = (day - 104) / 169.0;  // 0..1 across the season
            const double q = season && i % 7 != 6
                                 ? scale * (300 + 400 * std::sin(std::numbers::pi * phase))
                                 : 0.0;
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

void RunOne(benchmark::State& state, Kind kind, ErfcPair kernel, Superposition superpose) {
    Site site = SeasonalSite(kind);
    for (auto _ : state) {
        RunSite(site, true, kernel, DisplayMode::Modified, superpose);
        benchmark::DoNotOptimize(site.depletion.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(site.depletion.size()));
}

#define SITE_BENCH(name, kind, kernel)                                 \
    void BM_Site_##name##_Direct(benchmark::State& s) {                \
        RunOne(s, kind, kernel, &SuperposeDirect);                     \
    }                                                                  \
    void BM_Site_##name##_Fast(benchmark::State& s) {                  \
        RunOne(s, kind, kernel, &SuperposeFast);                       \
    }                                                                  \
    BENCHMARK(BM_Site_##name##_Direct)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_Site_##name##_Fast)->Unit(benchmark::kMillisecond)

SITE_BENCH(Infinite, Kind::Infinite, &SeriesErfcPair);
SITE_BENCH(InfiniteFraction, Kind::Infinite, &FractionErfcPair);
SITE_BENCH(Alluvial, Kind::Alluvial, &SeriesErfcPair);
SITE_BENCH(AlluvialFraction, Kind::Alluvial, &FractionErfcPair);
SITE_BENCH(NoFlow, Kind::NoFlow, &SeriesErfcPair);
SITE_BENCH(EffectiveSdf, Kind::EffectiveSdf, &SeriesErfcPair);
SITE_BENCH(Blocked, Kind::Blocked, &SeriesErfcPair);
SITE_BENCH(InfiniteSegment, Kind::InfiniteSegment, &SeriesErfcPair);
SITE_BENCH(NoFlowSegment, Kind::NoFlowSegment, &SeriesErfcPair);
SITE_BENCH(AlluvialSegment, Kind::AlluvialSegment, &SeriesErfcPair);
SITE_BENCH(Urf, Kind::Urf, &SeriesErfcPair);

// A daily basin of 100 sites: wells and recharge sites over every analytic
// boundary condition, with a few segment and unit-response sites.
std::vector<Site> Basin() {
    std::vector<Site> sites;
    for (int k = 0; k < 100; ++k) {
        Kind kind;
        if (k < 30) {
            kind = Kind::Infinite;
        } else if (k < 48) {
            kind = Kind::Alluvial;
        } else if (k < 63) {
            kind = Kind::NoFlow;
        } else if (k < 78) {
            kind = Kind::EffectiveSdf;
        } else if (k < 84) {
            kind = k % 2 == 0 ? Kind::InfiniteSegment : Kind::NoFlowSegment;
        } else if (k < 85) {
            kind = Kind::AlluvialSegment;
        } else if (k < 90) {
            kind = Kind::Urf;
        } else {
            kind = k % 2 == 0 ? Kind::Infinite : Kind::EffectiveSdf;  // recharge
        }
        sites.push_back(SeasonalSite(kind, 0.5 + (k % 7) * 0.2, (k % 10) * 150.0, k >= 90));
    }
    return sites;
}

void RunBasin(benchmark::State& state, Superposition superpose) {
    std::vector<Site> sites = Basin();
    for (auto _ : state) {
        for (Site& site : sites)
            RunSite(site, true, &SeriesErfcPair, DisplayMode::Modified, superpose);
        benchmark::DoNotOptimize(sites.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sites.size()));
}

void BM_Basin100_Direct(benchmark::State& s) {
    RunBasin(s, &SuperposeDirect);
}
void BM_Basin100_Fast(benchmark::State& s) {
    RunBasin(s, &SuperposeFast);
}
BENCHMARK(BM_Basin100_Direct)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Basin100_Fast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ruvola
