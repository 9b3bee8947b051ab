// The depletion kernels over the hot path of a daily run: 50 years of daily
// steps (18,262) for one site. A project run does this once per site.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/erfc_pair.h"
#include "engine/real_fft.h"
#include "engine/responses.h"
#include "engine/urf_convolution.h"

namespace ruvola {
namespace {

// Times the response kernels and two convolutions on their own, apart from the rest of a site run.
// Each BM_Responses function takes an aquifer from Aquifer or Segment, picks a kernel and hands
// both to RunResponses, which owns the output buffers and the timed loop. The two convolution
// benchmarks build synthetic inputs before their loops start. All three loops count daily steps as
// items, so their throughputs read as steps per second.
constexpr int kDailySteps = 18262;

// Fills the inputs of several boundary conditions whatever bc is, so two benchmarks built on it
// differ by the condition and not by the well.
AquiferInputs Aquifer(BoundaryCondition bc) {
    AquiferInputs a;
    a.boundaryCondition = bc;
    a.transmissivity = 50000;  // gallons per day per foot
    a.specificYield = 0.2;
    a.distanceToStream = 2000;
    a.distanceToParallelBoundary = 6000;
    a.distanceToPerpendicularBoundary = 5000;
    // Days, in line with the values above: 2000 x 2000 x 0.2 / (50000 / 7.48) is about 120. A
    // change to the distance, transmissivity or specific yield needs a new figure here to keep
    // describing the same well.
    a.effectiveSdf = 120;
    return a;
}

AquiferInputs Segment(BoundaryCondition bc, double z1, double z2) {
    AquiferInputs a = Aquifer(bc);
    a.useStreamSegment = true;
    a.segmentStart = z1;
    a.segmentEnd = z2;
    return a;
}

// The buffers are allocated once, outside the loop, so the timing holds the computation and not
// the allocation.
void RunResponses(benchmark::State& state, const AquiferInputs& aquifer, ErfcPair kernel) {
    std::vector<double> rate(kDailySteps), volume(kDailySteps);
    const StepTiming daily;
    for (auto _ : state) {
        ComputeResponses(aquifer, daily, kernel, rate, volume);
        // Without these two calls the compiler could drop work whose results nobody reads.
        benchmark::DoNotOptimize(rate.data());
        benchmark::DoNotOptimize(volume.data());
    }
    state.SetItemsProcessed(state.iterations() * kDailySteps);
}

void BM_Responses_Infinite(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::InfiniteAquifer), &SeriesErfcPair);
}
// Same aquifer as BM_Responses_Infinite, so the gap between the two is the cost of the kernel
// alone.
void BM_Responses_InfiniteFraction(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::InfiniteAquifer), &FractionErfcPair);
}
void BM_Responses_NoFlow(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::NoFlow), &SeriesErfcPair);
}
void BM_Responses_EffectiveSdf(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::EffectiveSdf), &SeriesErfcPair);
}
void BM_Responses_Alluvial(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::AlluvialAquifer), &SeriesErfcPair);
}
void BM_Responses_AlluvialFraction(benchmark::State& s) {
    RunResponses(s, Aquifer(BoundaryCondition::AlluvialAquifer), &FractionErfcPair);
}
void BM_Responses_InfiniteSegmentOneSided(benchmark::State& s) {
    RunResponses(s, Segment(BoundaryCondition::InfiniteAquifer, kOpenSegmentStart, 3000),
                 &SeriesErfcPair);
}
// Shares the upper end of 3000 with the one-sided case, so the difference shows what a second
// finite end costs.
void BM_Responses_InfiniteSegmentClosed(benchmark::State& s) {
    RunResponses(s, Segment(BoundaryCondition::InfiniteAquifer, -1000, 3000), &SeriesErfcPair);
}
void BM_Responses_NoFlowSegmentClosed(benchmark::State& s) {
    RunResponses(s, Segment(BoundaryCondition::NoFlow, -1000, 3000), &SeriesErfcPair);
}
void BM_Responses_AlluvialSegmentOneSided(benchmark::State& s) {
    RunResponses(s, Segment(BoundaryCondition::AlluvialAquifer, kOpenSegmentStart, 3000),
                 &SeriesErfcPair);
}

// A stream behind a streambed of 5 ft/day, and in an aquitard over the
// aquifer (one such site over 50 daily years must take under a second).
void BM_Responses_StreambedResistance(benchmark::State& s) {
    AquiferInputs a = Aquifer(BoundaryCondition::StreambedResistance);
    a.streambedConductance = 5;
    RunResponses(s, a, &SeriesErfcPair);
}
// The aquitard inputs are set only here; the other benchmarks leave them at their defaults.
void BM_Responses_LeakyAquitard(benchmark::State& s) {
    AquiferInputs a = Aquifer(BoundaryCondition::LeakyAquitard);
    a.aquitardConductivity = 0.1;
    a.aquitardThickness = 20;
    a.streambedToAquitardBottom = 2;
    a.aquitardSpecificYield = 0.1;
    a.streamWidth = 30;
    RunResponses(s, a, &SeriesErfcPair);
}

// The function names become the benchmark names in the report and in filters, so renaming one
// breaks comparison with saved results.
BENCHMARK(BM_Responses_Infinite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_InfiniteFraction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_NoFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_EffectiveSdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_Alluvial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_AlluvialFraction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_InfiniteSegmentOneSided)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_InfiniteSegmentClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_NoFlowSegmentClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_AlluvialSegmentOneSided)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_StreambedResistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Responses_LeakyAquitard)->Unit(benchmark::kMillisecond);

// Every day pumps (the worst case: no record is skipped); the table is as long
// as the run (state.range(0) entries) or a year.
void BM_ConvolveUrf(benchmark::State& state) {
    const std::size_t tableLength = static_cast<std::size_t>(state.range(0));
    std::vector<double> urf(tableLength), rates(kDailySteps), cumulative(kDailySteps);
    // The terms telescope: the first n add up to n / (n + 1), so a year's table sums to 365/366
    // and the longer one stays below 1 too.
    for (std::size_t j = 0; j < urf.size(); ++j)
        urf[j] = 1.0 / ((j + 1.0) * (j + 2.0));
    // Rates run from 100 to 106 and are never zero.
    for (int i = 0; i < kDailySteps; ++i)
        rates[i] = 100.0 + i % 7;
    const DaysPerStep daily;
    for (auto _ : state) {
        ConvolveUrf(urf, rates, 1, 1.0, daily, cumulative);
        benchmark::DoNotOptimize(cumulative.data());
    }
    state.SetItemsProcessed(state.iterations() * kDailySteps);
}
BENCHMARK(BM_ConvolveUrf)->Arg(365)->Arg(kDailySteps)->Unit(benchmark::kMillisecond);

// The fast superposition's transform: one daily site's switch coefficients
// convolved with its response over 50 years.
void BM_ConvolvePrefix(benchmark::State& state) {
    std::vector<double> a(kDailySteps), b(kDailySteps), out(kDailySteps);
    for (int i = 0; i < kDailySteps; ++i) {
        // The running sum is a pump at 450 for days 0 to 119 of each 365-day block and off for the
        // rest. The last block starts at step 18,250 and has 12 days, so its switch-off falls
        // outside the run.
        a[i] = i % 365 == 0 ? 450.0 : (i % 365 == 120 ? -450.0 : 0.0);
        // Decays slowly, from 1 at step 0 to 0.5 at step 100, and never reaches zero.
        b[i] = 1.0 / (1.0 + 0.01 * i);
    }
    for (auto _ : state) {
        // The output is as long as each input, so it has no room for the tail of the full
        // convolution, which would have 2 x 18,262 - 1 = 36,523 terms.
        ConvolvePrefix(a, b, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kDailySteps);
}
BENCHMARK(BM_ConvolvePrefix)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruvola
