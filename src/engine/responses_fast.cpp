#include "engine/responses_fast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/erfc_batch.h"
#include "engine/response_parts.h"
#include "engine/segment_fraction.h"
#include "engine/site_limits.h"
#include "engine/step_volume.h"

namespace ruvola {
namespace {

using namespace responses;

constexpr double kThreePi = 9.42477796076938;
constexpr double kSmallestSum = 1e-33;  // a Simpson sum below it is 0

// Nodes taken along from one exponential to the next by the recurrence.
constexpr std::size_t kRecurrenceRun = 16;

// True when x is within rounding of the threshold, where only the literal
// arithmetic may decide which side it is on.
bool NearThreshold(double x, double threshold) {
    return std::fabs(std::fabs(x) - threshold) <= 1e-9 * threshold;
}

// True when adding a term of magnitude |t| or less to `sum` leaves it as it
// is (a sixteenth of its spacing: no rounding can carry such a term, nor the
// small differences between the fast and the literal terms).
bool Negligible(double t, double sum) {
    // The spacing of doubles at |sum| is at least |sum| 2^-53.
    const double a = std::fabs(sum);
    return std::isfinite(a) && std::fabs(t) <= a * 0x1p-57;
}

// Buffers kept from one site to the next on the same thread: a daily run's
// arrays are too large for the allocator to keep, and fresh pages from the
// system cost more than the arithmetic on them. Each response kind uses its
// own fields and calls no other.
struct Scratch {
    std::vector<double> u, d, dMid, sqrtD, r, v, g, gm;
    std::vector<ErfcValues> ev, ev2;
    std::vector<std::size_t> active, still;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// The pair at every step's u, side by side, into `out`.
void PairsAt(ErfcPair kernel, const std::vector<double>& u, std::vector<ErfcValues>& out) {
    out.resize(u.size());
    EvaluateErfc(kernel, u, out);
}

// u = x / sqrt(4 T t / S) at the end of every one of n steps, in the
// thread's scratch.
const std::vector<double>& WellDistanceU(const AquiferInputs& aq, const StepTiming& timing,
                                         std::size_t n) {
    std::vector<double>& u = ThreadScratch().u;
    u.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = DiffusionLengthSquared(aq, timing.days(i), EndTime(i, timing.stepLength));
        u[i] = aq.distanceToStream / std::sqrt(d);
    }
    return u;
}

void WholeStreamSingleWell(const AquiferInputs& aq, const StepTiming& timing, ErfcPair kernel,
                           std::span<double> rate, std::span<double> volume) {
    if (!(aq.transmissivity > 0)) return;
    const std::vector<double>& u = WellDistanceU(aq, timing, rate.size());
    std::vector<ErfcValues>& ev = ThreadScratch().ev;
    PairsAt(kernel, u, ev);
    for (std::size_t i = 0; i < rate.size(); ++i) {
        rate[i] = ev[i].rate;
        volume[i] = ev[i].volume;
    }
}

void WholeStreamEffectiveSdf(const AquiferInputs& aq, const StepTiming& timing, ErfcPair kernel,
                             std::span<double> rate, std::span<double> volume) {
    std::vector<double>& u = ThreadScratch().u;
    std::vector<ErfcValues>& ev = ThreadScratch().ev;
    u.resize(rate.size());
    for (std::size_t i = 0; i < rate.size(); ++i) {
        const double t = EndTime(i, timing.stepLength);
        u[i] = std::sqrt(aq.effectiveSdf / (timing.days(i) * 4 * t));
    }
    PairsAt(kernel, u, ev);
    for (std::size_t i = 0; i < rate.size(); ++i) {
        rate[i] = ev[i].rate;
        volume[i] = ev[i].volume;
    }
}

// The alluvial image series image by image over all steps still summing:
// every step adds its terms in the literal order and stops where it stops.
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
    const std::size_t steps = n - p;
    Scratch& scratch = ThreadScratch();
    std::vector<double>& sqrtD = scratch.sqrtD;
    std::vector<double>& rateSum = scratch.r;
    std::vector<double>& volumeSum = scratch.v;
    sqrtD.resize(steps);
    rateSum.assign(steps, 0.0);
    volumeSum.assign(steps, 0.0);
    for (std::size_t k = 1; k <= steps; ++k) {
        sqrtD[k - 1] =
            std::sqrt(DiffusionLengthSquared(aq, days, EndTime(k - 1, timing.stepLength)));
    }
    std::vector<std::size_t>& active = scratch.active;
    std::vector<std::size_t>& still = scratch.still;
    active.resize(steps);
    for (std::size_t k = 0; k < steps; ++k)
        active[k] = k;
    std::vector<double>& u = scratch.u;
    std::vector<ErfcValues>& ev = scratch.ev;
    // With the boundary beyond the well the image distances grow term by term.
    const bool monotone = w >= x && x >= 0;
    ImagePairBudget budget(aq);
    double sign = 1.0;
    for (long j = 0; !active.empty(); ++j) {
        budget.Add(j, static_cast<long long>(active.size()));
        for (int image = 0; image < 2 && !active.empty(); ++image) {
            u.resize(active.size());
            ev.resize(active.size());
            for (std::size_t a = 0; a < active.size(); ++a) {
                const double distance = image == 0 ? 2 * j * w + x : (2 * j + 2) * w - x;
                u[a] = distance / sqrtD[active[a]];
            }
            EvaluateErfc(kernel, u, ev);
            still.clear();
            for (std::size_t a = 0; a < active.size(); ++a) {
                const std::size_t k = active[a];
                rateSum[k] += sign * ev[a].rate;
                volumeSum[k] += sign * ev[a].volume;
                // The series ends after a 0, or here once the terms, which only
                // shrink from here on, can no longer change either sum.
                if (ev[a].rate != 0 && !(monotone && Negligible(ev[a].rate, rateSum[k]) &&
                                         Negligible(ev[a].volume, volumeSum[k]))) {
                    still.push_back(k);
                }
            }
            active.swap(still);
        }
        sign = -sign;
    }
    for (std::size_t k = 0; k < steps; ++k) {
        rate[k] = rateSum[k];
        volume[k] = volumeSum[k];
    }
}

void SegmentInfinite(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                     ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    const double x = aq.distanceToStream;
    const double length = timing.stepLength;
    const std::size_t n = rate.size();
    const std::vector<double>& u = WellDistanceU(aq, timing, n);
    std::vector<ErfcValues>& ev = ThreadScratch().ev;
    if (s.halfLine) PairsAt(kernel, u, ev);
    const SegmentGrid grid(s.z1, s.z2, x);
    SegmentVolume acc;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = EndTime(i, timing.stepLength);
        const double d = DiffusionLengthSquared(aq, timing.days(i), t);
        rate[i] = 0.0;
        volume[i] = 0.0;
        if (u[i] > kSegmentCutOff) continue;
        if (s.halfLine) {
            rate[i] = 0.5 * ev[i].rate;
            volume[i] = 0.5 * ev[i].volume;
        }
        const double dMid = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        const double g = grid(d);
        const double gm = grid(dMid);
        rate[i] += g;
        volume[i] += acc.Add(g, gm, length, t);
    }
}

void SegmentNoFlow(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                   ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    const double x = aq.distanceToStream;
    const double b = aq.distanceToPerpendicularBoundary;
    const double length = timing.stepLength;
    const std::size_t n = rate.size();
    const std::vector<double>& u = WellDistanceU(aq, timing, n);
    std::vector<ErfcValues>& ev = ThreadScratch().ev;
    if (s.halfLine) PairsAt(kernel, u, ev);
    const SegmentGrid mirrored(s.z2, 2 * b - s.z2, x);  // open below
    const SegmentGrid stretch(s.z1, s.z2, x);           // closed
    const SegmentGrid image(2 * b - s.z2, 2 * b - s.z1, x);
    SegmentVolume acc;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = EndTime(i, timing.stepLength);
        const double d = DiffusionLengthSquared(aq, timing.days(i), t);
        rate[i] = 0.0;
        volume[i] = 0.0;
        if (u[i] > kSegmentCutOff) continue;
        const double dMid = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        if (s.halfLine) {
            rate[i] = ev[i].rate;
            volume[i] = ev[i].volume;
            if (s.z2 != b) {
                const double g = mirrored(d);
                const double gm = mirrored(dMid);
                rate[i] -= g;
                volume[i] -= acc.Add(g, gm, length, t);
            }
        } else {
            const double g = stretch(d) + image(d);
            const double gm = stretch(dMid) + image(dMid);
            rate[i] = g;
            volume[i] = acc.Add(g, gm, length, t);
        }
    }
}

// The alluvial images over a stretch, image by image over all steps still
// summing; each step adds its terms in the literal order.
void SegmentAlluvial(const AquiferInputs& aq, const Stretch& s, const StepTiming& timing,
                     ErfcPair kernel, std::span<double> rate, std::span<double> volume) {
    if (!(aq.transmissivity > 0 && aq.distanceToParallelBoundary > 0 && aq.specificYield > 0)) {
        return;
    }
    const double x = aq.distanceToStream;
    const double w = aq.distanceToParallelBoundary;
    const double length = timing.stepLength;
    const bool finite = s.z1 != s.z2;
    const std::size_t n = rate.size();
    Scratch& scratch = ThreadScratch();
    std::vector<double>& d = scratch.d;
    std::vector<double>& dMid = scratch.dMid;
    std::vector<double>& sqrtD = scratch.sqrtD;
    d.resize(n);
    dMid.resize(n);
    sqrtD.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = EndTime(i, timing.stepLength);
        d[i] = DiffusionLengthSquared(aq, timing.days(i), t);
        dMid[i] = DiffusionLengthSquared(aq, timing.days(i), t - length / 2);
        sqrtD[i] = std::sqrt(d[i]);
    }
    std::vector<double>& r = scratch.r;
    std::vector<double>& v = scratch.v;
    std::vector<double>& g = scratch.g;
    std::vector<double>& gm = scratch.gm;
    r.assign(n, 0.0);
    v.assign(n, 0.0);
    g.assign(n, 0.0);
    gm.assign(n, 0.0);
    std::vector<std::size_t>& active = scratch.active;
    std::vector<std::size_t>& still = scratch.still;
    active.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        active[i] = i;
    std::vector<double>& u = scratch.u;
    std::vector<ErfcValues>* ev[2] = {&scratch.ev, &scratch.ev2};
    ImagePairBudget budget(aq);
    double sign = 1.0;
    for (long j = 0; !active.empty(); ++j) {
        budget.Add(j, static_cast<long long>(active.size()));
        const double distances[2] = {2 * j * w + x, (2 * j + 2) * w - x};
        if (s.halfLine) {
            for (int image = 0; image < 2; ++image) {
                u.resize(active.size());
                ev[image]->resize(active.size());
                for (std::size_t a = 0; a < active.size(); ++a)
                    u[a] = distances[image] / sqrtD[active[a]];
                EvaluateErfc(kernel, u, *ev[image]);
            }
        }
        const SegmentGrid grids[2] = {SegmentGrid(s.z1, s.z2, distances[0]),
                                      SegmentGrid(s.z1, s.z2, distances[1])};
        still.clear();
        for (std::size_t a = 0; a < active.size(); ++a) {
            const std::size_t i = active[a];
            double pairSum = 0.0;
            for (int image = 0; image < 2; ++image) {
                if (s.halfLine) {
                    const ErfcValues& e = (*ev[image])[a];
                    r[i] += sign * 0.5 * e.rate;
                    v[i] += sign * 0.5 * e.volume;
                    pairSum += e.rate;
                }
                if (finite) {
                    const double sf = grids[image](d[i]);
                    r[i] += sign * sf;
                    g[i] += sign * sf;
                    gm[i] += sign * grids[image](dMid[i]);
                    pairSum += sf;
                }
            }
            if (NearThreshold(pairSum, kImagePairTolerance)) {
                // Which side of the tolerance: the literal terms decide.
                pairSum = 0.0;
                for (int image = 0; image < 2; ++image) {
                    if (s.halfLine) pairSum += kernel(distances[image] / sqrtD[i]).rate;
                    if (finite) pairSum += SegmentFraction(s.z1, s.z2, distances[image], d[i]);
                }
            }
            if (std::fabs(pairSum) > kImagePairTolerance) still.push_back(i);
        }
        active.swap(still);
        sign = -sign;
    }
    SegmentVolume acc;
    for (std::size_t i = 0; i < n; ++i) {
        if (finite) v[i] += acc.Add(g[i], gm[i], length, EndTime(i, timing.stepLength));
        rate[i] = r[i];
        volume[i] = v[i];
    }
}

}  // namespace

SegmentGrid::SegmentGrid(double a, double b, double x) : a_(a), b_(b), x_(x) {
    // The nodes exactly as SegmentFraction places them.
    const double q = std::trunc(b - a) / x;
    double m = std::trunc(std::fabs(q) * 20 + 0.5);
    if (!(m >= 40)) m = 40;
    if (m > 100) m = 100;
    m_ = static_cast<int>(m);
    h_ = (b - a) / m_;
    const double x2 = x * x;
    z_.resize(static_cast<std::size_t>(m_) + 1);
    r2_.resize(z_.size());
    weight_.resize(z_.size());
    for (int j = 0; j <= m_; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        z_[k] = a + j * h_;
        r2_[k] = x2 + z_[k] * z_[k];
        const double simpson = (j == 0 || j == m_) ? 1.0 : (j % 2 == 1 ? 4.0 : 2.0);
        weight_[k] = simpson / r2_[k];
        if (r2_[k] < r2_[nearest_]) nearest_ = k;
    }
}

double SegmentGrid::operator()(double d) const {
    if (x_ == 0) return 0.0;
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(h_) || !std::isfinite(r2_[nearest_])) {
        return SegmentFraction(a_, b_, x_, d);
    }
    // Nodes whose exponent is above 60 count 0; along the nodes r2 falls to
    // the nearest one and rises after it, so the others form one run.
    auto kept = [&](std::size_t j) { return !(r2_[j] / d > 60); };
    if (!kept(nearest_)) return 0.0;  // every sample 0, the sum below 1e-33
    const std::size_t last = static_cast<std::size_t>(m_);
    std::size_t lo = 0, hi = last;
    if (!kept(0)) {
        std::size_t bad = 0, good = nearest_;  // not kept at bad, kept at good
        while (good - bad > 1) {
            const std::size_t mid = bad + (good - bad) / 2;
            (kept(mid) ? good : bad) = mid;
        }
        lo = good;
    }
    if (!kept(last)) {
        std::size_t good = nearest_, bad = last;
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            (kept(mid) ? good : bad) = mid;
        }
        hi = good;
    }
    // exp(-r2/d) along the nodes: the ratio of neighbours changes by the
    // constant factor exp(-2 h^2 / d) from one node to the next. Each run
    // starts from a fresh exponential, which keeps the error near 1e-12.
    const double step = std::exp(-2 * h_ * h_ / d);
    double s = 0.0;
    for (std::size_t from = lo; from <= hi; from += kRecurrenceRun) {
        const std::size_t to = std::min(hi, from + kRecurrenceRun - 1);
        double e = std::exp(-(r2_[from] / d));
        double ratio = from < to ? std::exp(-(r2_[from + 1] - r2_[from]) / d) : 0.0;
        for (std::size_t j = from; j <= to; ++j) {
            s += weight_[j] * e;
            e *= ratio;
            ratio *= step;
        }
    }
    if (NearThreshold(s, kSmallestSum)) return SegmentFraction(a_, b_, x_, d);
    if (s < kSmallestSum) return 0.0;
    return x_ * h_ * s / kThreePi;
}

void ComputeResponsesFast(const AquiferInputs& aquifer, const StepTiming& timing, ErfcPair kernel,
                          std::span<double> rateResponse, std::span<double> volumeResponse) {
    if (kernel != &SeriesErfcPair && kernel != &FractionErfcPair) {
        ComputeResponses(aquifer, timing, kernel, rateResponse, volumeResponse);
        return;
    }
    static constexpr Forms kFast{WholeStreamSingleWell, WholeStreamEffectiveSdf,
                                 WholeStreamAlluvial,   SegmentInfinite,
                                 SegmentNoFlow,         SegmentAlluvial};
    Dispatch(kFast, aquifer, timing, kernel, rateResponse, volumeResponse);
}

}  // namespace ruvola
