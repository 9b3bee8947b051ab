#include "engine/responses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/response_parts.h"
#include "engine/segment_fraction.h"
#include "engine/site_limits.h"
#include "engine/step_volume.h"

namespace ruvola {
namespace {

using namespace responses;

// --- The whole stream ---

// Infinite aquifer, and a perpendicular no-flow boundary: the well and its
// image across the boundary take from the stream on the near side exactly what
// the well alone takes from a whole stream.
void WholeStreamSingleWell(const AquiferInputs& aq, const StepTiming& timing, ErfcPair kernel,
                           std::span<double> rate, std::span<double> volume) {
    if (!(aq.transmissivity > 0)) return;
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double d = DiffusionLengthSquared(aq, timing.days(i), EndTime(i, timing.stepLength));
        const ErfcValues ev = kernel(aq.distanceToStream / std::sqrt(d));
        rate[i] = ev.rate;
        volume[i] = ev.volume;
    }
}

// The classic stream depletion factor curve: u = sqrt(SDF / 4t), t in days.
void WholeStreamEffectiveSdf(const AquiferInputs& aq, const StepTiming& timing, ErfcPair kernel,
                             std::span<double> rate, std::span<double> volume) {
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double t = EndTime(i, timing.stepLength);
        const ErfcValues ev = kernel(std::sqrt(aq.effectiveSdf / (timing.days(i) * 4 * t)));
        rate[i] = ev.rate;
        volume[i] = ev.volume;
    }
}

// Alluvial aquifer: the stream and a parallel impermeable boundary at W beyond
// it. Images of the well alternate in sign at 2jW + X and (2j + 2)W - X; the
// series ends right after a term whose erfc is exactly 0, and a series that
// has not ended within its limit stops the site (ImagePairBudget). Only entries that
// pumping from the first pumping record p on reaches are computed (n - p), all
// with the days of record p.
void WholeStreamAlluvial(const AquiferInputs& aq, const StepTiming& timing, ErfcPair kernel,
                         std::span<double> rate, std::span<double> volume) {
    if (!(aq.transmissivity > 0 && aq.distanceToParallelBoundary > 0 && aq.specificYield > 0)) {
        return;
    }
    const std::size_t n = rate.size();
    const std::size_t p = static_cast<std::size_t>(std::max(timing.firstPumpingRecord, 0));
    if (p >= n) return;
    const double days = timing.days(p);
    const double x = aq.distanceToStream;
    const double w = aq.distanceToParallelBoundary;
    ImagePairBudget budget(aq);
    for (std::size_t k = 1; k <= n - p; ++k) {
        // Entry k - 1 is the response k steps after switch-on, at the end time of
        // step k - 1 like every other condition.
        const double sqrtD =
            std::sqrt(DiffusionLengthSquared(aq, days, EndTime(k - 1, timing.stepLength)));
        double rateSum = 0.0;
        double volumeSum = 0.0;
        double sign = 1.0;
        for (long j = 0;; ++j) {
            budget.Add(j);
            ErfcValues ev = kernel((2 * j * w + x) / sqrtD);
            rateSum += sign * ev.rate;
            volumeSum += sign * ev.volume;
            if (ev.rate == 0) break;
            ev = kernel(((2 * j + 2) * w - x) / sqrtD);
            rateSum += sign * ev.rate;
            volumeSum += sign * ev.volume;
            if (ev.rate == 0) break;
            sign = -sign;
        }
        rate[k - 1] = rateSum;
        volume[k - 1] = volumeSum;
    }
}

// --- A stretch of the stream ---

void SegmentInfinite(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                     ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    const double x = aq.distanceToStream;
    const double length = timing.stepLength;
    SegmentVolume acc;
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double t = EndTime(i, timing.stepLength);
        const double d = DiffusionLengthSquared(aq, timing.days(i), t);
        rate[i] = 0.0;
        volume[i] = 0.0;
        const double u = x / std::sqrt(d);
        if (u > kSegmentCutOff) continue;
        if (s.halfLine) {
            const ErfcValues ev = kernel(u);
            rate[i] = 0.5 * ev.rate;
            volume[i] = 0.5 * ev.volume;
        }
        const double dMid = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        const double g = SegmentFraction(s.z1, s.z2, x, d);
        const double gm = SegmentFraction(s.z1, s.z2, x, dMid);
        rate[i] += g;
        volume[i] += acc.Add(g, gm, length, t);
    }
}

// Perpendicular no-flow boundary at B along the stream; the stream ends there,
// and the image well at 2B mirrors every stretch z1..z2 onto 2B - z2..2B - z1.
// A stretch unbounded below (z1 open) is the whole stream less the part between
// z2 and the boundary; a stretch unbounded above (z2 open) reaches the boundary.
void SegmentNoFlow(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                   ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    const double x = aq.distanceToStream;
    const double b = aq.distanceToPerpendicularBoundary;
    const double length = timing.stepLength;
    SegmentVolume acc;
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double t = EndTime(i, timing.stepLength);
        const double d = DiffusionLengthSquared(aq, timing.days(i), t);
        rate[i] = 0.0;
        volume[i] = 0.0;
        const double u = x / std::sqrt(d);
        if (u > kSegmentCutOff) continue;
        const double dMid = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        if (s.halfLine) {
            const ErfcValues ev = kernel(u);
            rate[i] = ev.rate;
            volume[i] = ev.volume;
            if (s.z2 != b) {
                const double g = SegmentFraction(s.z2, 2 * b - s.z2, x, d);
                const double gm = SegmentFraction(s.z2, 2 * b - s.z2, x, dMid);
                rate[i] -= g;
                volume[i] -= acc.Add(g, gm, length, t);
            }
        } else {
            const double g = SegmentFraction(s.z1, s.z2, x, d) +
                             SegmentFraction(2 * b - s.z2, 2 * b - s.z1, x, d);
            const double gm = SegmentFraction(s.z1, s.z2, x, dMid) +
                              SegmentFraction(2 * b - s.z2, 2 * b - s.z1, x, dMid);
            rate[i] = g;
            volume[i] = acc.Add(g, gm, length, t);
        }
    }
}

// Alluvial aquifer over a stretch: the images of the whole-stream case, each
// over the stretch, with half of its whole-stream term for an unbounded end.
// The series ends after the first pair whose unsigned terms add up to no more
// than 1e-5, or stops the site at its limit (ImagePairBudget).
void SegmentAlluvial(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                     ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    if (!(aq.transmissivity > 0 && aq.distanceToParallelBoundary > 0 && aq.specificYield > 0)) {
        return;
    }
    const double x = aq.distanceToStream;
    const double w = aq.distanceToParallelBoundary;
    const double length = timing.stepLength;
    const bool finite = s.z1 != s.z2;
    SegmentVolume acc;
    ImagePairBudget budget(aq);
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double t = EndTime(i, timing.stepLength);
        const double d = DiffusionLengthSquared(aq, timing.days(i), t);
        const double dMid = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        const double sqrtD = std::sqrt(d);
        double r = 0.0;
        double v = 0.0;
        double g = 0.0;   // the stretch's rate at the end of the step
        double gm = 0.0;  // and at its middle
        double sign = 1.0;
        for (long j = 0;; ++j) {
            budget.Add(j);
            const double distances[2] = {2 * j * w + x, (2 * j + 2) * w - x};
            double pairSum = 0.0;
            for (const double a : distances) {
                if (s.halfLine) {
                    const ErfcValues ev = kernel(a / sqrtD);
                    r += sign * 0.5 * ev.rate;
                    v += sign * 0.5 * ev.volume;
                    pairSum += ev.rate;
                }
                if (finite) {
                    const double sf = SegmentFraction(s.z1, s.z2, a, d);
                    r += sign * sf;
                    g += sign * sf;
                    gm += sign * SegmentFraction(s.z1, s.z2, a, dMid);
                    pairSum += sf;
                }
            }
            if (!(std::fabs(pairSum) > kImagePairTolerance)) break;  // also ends on NaN
            sign = -sign;
        }
        if (finite) v += acc.Add(g, gm, length, t);
        rate[i] = r;
        volume[i] = v;
    }
}

}  // namespace

void ComputeResponses(const AquiferInputs& aquifer, const StepTiming& timing, ErfcPair kernel,
                      std::span<double> rateResponse, std::span<double> volumeResponse) {
    static constexpr Forms kReference{WholeStreamSingleWell, WholeStreamEffectiveSdf,
                                      WholeStreamAlluvial,   SegmentInfinite,
                                      SegmentNoFlow,         SegmentAlluvial};
    Dispatch(kReference, aquifer, timing, kernel, rateResponse, volumeResponse);
}

Responses ComputeResponses(const AquiferInputs& aquifer, int stepCount, const StepTiming& timing,
                           ErfcPair kernel) {
    const std::size_t n = static_cast<std::size_t>(std::max(stepCount, 0));
    Responses out{std::vector<double>(n), std::vector<double>(n)};
    ComputeResponses(aquifer, timing, kernel, out.rate, out.volume);
    return out;
}

int FirstPumpingRecord(std::span<const double> rates) {
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] != 0 && rates[i] != -999) return static_cast<int>(i);
    }
    return static_cast<int>(rates.size());
}

}  // namespace ruvola
