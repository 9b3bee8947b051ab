#include "engine/superposition_fast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/real_fft.h"

namespace ruvola {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

// The terms of one switch exactly as the direct sum forms them, so that an
// entry recomputed here is bit for bit the direct one. The rate term is
// (sign x q) x response; the volume term multiplies left to right.
inline double RateTerm(double signedQ, double response) {
    return signedQ * response;
}

inline double VolumeTerm(double days, double response, double q, double sign, std::size_t k,
                         double length) {
    return days * response * q * sign * static_cast<double>(k + 1) * length;
}

// W[k] - W[k - 1] of the cumulative unit volume W[k] = volumeResponse[k]
// (k + 1) L, to the rounding of the difference itself. Each W rounded to a
// double errs by up to eps W, the scale of the whole run's volume; taken
// apart from those, the increments of a daily run over decades would carry
// errors thousands of times the size of one step's, and so would every
// step's volume convolved from them. The products are split exactly (fused
// multiply-add) and the parts subtracted separately.
double UnitVolumeIncrement(std::span<const double> volumeResponse, std::size_t k, double length) {
    const double after = static_cast<double>(k + 1) * length;  // whole numbers: exact
    const double before = static_cast<double>(k) * length;
    const double high1 = volumeResponse[k] * after;
    const double low1 = std::fma(volumeResponse[k], after, -high1);
    const double high0 = volumeResponse[k - 1] * before;
    const double low0 = std::fma(volumeResponse[k - 1], before, -high0);
    return (high1 - high0) + (low1 - low0);
}

bool AllFinite(std::span<const double> values) {
    for (const double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

bool AllPlusZero(std::span<const double> values) {
    for (const double v : values) {
        if (v != 0 || std::signbit(v)) return false;
    }
    return true;
}

// One switch: a rate turned on (+) or off (-) at a step.
struct Switch {
    std::size_t step;
    std::size_t record;
    bool on;
};

// The switches in the order the direct sum adds them: record by record, each
// record's switch-on before its switch-off. Only switches that reach a step
// below n are kept.
void CollectSwitches(const SuperpositionInputs& in, std::size_t n, std::vector<Switch>& switches) {
    switches.clear();
    const std::size_t records = in.rates.size();
    const bool switchOff = records > 1;
    long long start = 0;
    for (std::size_t r = 0; r < records; ++r) {
        const double q = in.rates[r];
        if (q != 0 && static_cast<std::size_t>(start) < n) {
            switches.push_back({static_cast<std::size_t>(start), r, true});
            const long long end = in.endSteps[r];
            if (switchOff && static_cast<std::size_t>(end) < n) {
                switches.push_back({static_cast<std::size_t>(end), r, false});
            }
        }
        start = in.endSteps[r];
    }
}

struct Norms {
    double one = 0.0;
    double two = 0.0;
    double max = 0.0;
};

Norms NormsOf(std::span<const double> v) {
    Norms norms;
    double squares = 0.0;
    for (const double x : v) {
        const double a = std::fabs(x);
        norms.one += a;
        squares += a * a;
        norms.max = std::max(norms.max, a);
    }
    norms.two = std::sqrt(squares);
    return norms;
}

// Recomputes step i of the depletion rate or the cumulative depletion term by
// term in the direct order. `switches` is in that order, so the terms that
// reach step i are those of switches at or before it.
double DirectRate(const SuperpositionInputs& in, const std::vector<Switch>& switches,
                  std::size_t i) {
    double x = 0.0;
    for (const Switch& s : switches) {
        if (s.step > i) {
            if (s.on) break;  // every later record starts at or after this one
            continue;
        }
        const double t = RateTerm(in.sign * in.rates[s.record], in.rateResponse[i - s.step]);
        if (s.on) {
            x += t;
        } else {
            x -= t;
        }
    }
    return x;
}

double DirectVolume(const SuperpositionInputs& in, const std::vector<Switch>& switches,
                    std::size_t i) {
    double x = 0.0;
    const double length = in.stepLength;
    for (const Switch& s : switches) {
        if (s.step > i) {
            if (s.on) break;
            continue;
        }
        const std::size_t k = i - s.step;
        const double t = VolumeTerm(in.days(s.record), in.volumeResponse[k], in.rates[s.record],
                                    in.sign, k, length);
        if (s.on) {
            x += t;
        } else {
            x -= t;
        }
    }
    return x;
}

// Switch coefficients per step from the first switch on: the merged signed
// values and, for the error bounds, the running count of terms and sum of
// their magnitudes up to each step.
struct Coefficients {
    std::size_t first = 0;          // step of the first switch
    std::vector<double> value;      // merged coefficient at step first + j
    std::vector<double> termCount;  // terms at steps <= first + j
    std::vector<double> magnitude;  // sum of |coefficient| of those terms
};

template <class CoefficientOf>
void Merge(const std::vector<Switch>& switches, std::size_t n, CoefficientOf coefficient,
           Coefficients& c) {
    c.first = n;
    for (const Switch& s : switches)
        c.first = std::min(c.first, s.step);
    const std::size_t len = n - c.first;
    c.value.assign(len, 0.0);
    c.termCount.assign(len, 0.0);
    c.magnitude.assign(len, 0.0);
    for (const Switch& s : switches) {
        const double v = coefficient(s);
        const std::size_t j = s.step - c.first;
        c.value[j] += s.on ? v : -v;
        c.termCount[j] += 1;
        c.magnitude[j] += std::fabs(v);
    }
    for (std::size_t j = 1; j < len; ++j) {
        c.termCount[j] += c.termCount[j - 1];
        c.magnitude[j] += c.magnitude[j - 1];
    }
}

std::size_t FirstNonZero(std::span<const double> v) {
    std::size_t k = 0;
    while (k < v.size() && v[k] == 0)
        ++k;
    return k;
}

// Entries whose fast value might stand for an exact zero of the direct sum.
struct Recheck {
    std::vector<std::size_t> rate;
    std::vector<std::size_t> volume;
};

// Buffers kept from one site to the next on the same thread: a daily run's
// arrays are too large for the allocator to keep, and fresh pages from the
// system would cost more than the transforms.
struct Workspace {
    std::vector<Switch> switches;
    Coefficients rateCoef, volumeCoef;
    std::vector<double> fastRate, fastVolume, fastError, w, increments, out;
    std::vector<std::size_t> startedBy;
    Recheck recheck;
};

}  // namespace

void SuperposeFast(const SuperpositionInputs& in, std::span<double> rate,
                   std::span<double> volume) {
    const std::size_t n = rate.size();
    const std::size_t records = in.rates.size();
    auto direct = [&] { SuperposeDirect(in, rate, volume); };

    // Shapes the transform does not take, or inputs it cannot vouch for: the
    // direct sum as it is.
    if (volume.size() != n || in.endSteps.size() < records || in.rateResponse.size() < n ||
        in.volumeResponse.size() < n || !AllPlusZero(rate) || !AllPlusZero(volume)) {
        direct();
        return;
    }
    long long previousEnd = 0;
    for (std::size_t r = 0; r < records; ++r) {
        if (in.endSteps[r] < previousEnd) {
            direct();
            return;
        }
        previousEnd = in.endSteps[r];
    }
    if (n == 0) return;
    thread_local Workspace ws;
    std::vector<Switch>& switches = ws.switches;
    CollectSwitches(in, n, switches);
    if (switches.empty()) return;  // nothing pumps within the run
    if (!AllFinite(in.rates) || !AllFinite(in.rateResponse.first(n)) ||
        !AllFinite(in.volumeResponse.first(n)) || !std::isfinite(in.sign)) {
        direct();
        return;
    }
    for (const Switch& s : switches) {
        if (!std::isfinite(in.days(s.record))) {
            direct();
            return;
        }
    }

    const double length = in.stepLength;
    Coefficients& rateCoef = ws.rateCoef;
    Coefficients& volumeCoef = ws.volumeCoef;
    Merge(
        switches, n, [&](const Switch& s) { return in.sign * in.rates[s.record]; }, rateCoef);
    Merge(
        switches, n,
        [&](const Switch& s) { return in.days(s.record) * in.rates[s.record] * in.sign; },
        volumeCoef);
    const std::size_t first = rateCoef.first;
    const std::size_t reach = n - first;  // steps a switch can reach
    std::vector<double>& fastRate = ws.fastRate;
    std::vector<double>& fastVolume = ws.fastVolume;
    fastRate.assign(n, 0.0);
    fastVolume.assign(n, 0.0);
    Recheck& recheck = ws.recheck;
    recheck.rate.clear();
    recheck.volume.clear();

    // Depletion rate.
    const std::span<const double> rr = in.rateResponse.first(reach);
    const bool constantResponse =
        std::all_of(rr.begin(), rr.end(), [&](double v) { return v == rr[0]; });
    if (constantResponse) {
        // Every record's switch-off takes back exactly what its switch-on
        // added, so a step holds the term of the record running over it, or 0.
        const bool switchOff = records > 1;
        long long start = 0;
        for (std::size_t r = 0; r < records; ++r) {
            const double q = in.rates[r];
            if (q != 0 && static_cast<std::size_t>(start) < n) {
                const double t = 0.0 + RateTerm(in.sign * q, rr[0]);
                const std::size_t end =
                    switchOff ? std::min<std::size_t>(static_cast<std::size_t>(in.endSteps[r]), n)
                              : n;
                for (std::size_t i = static_cast<std::size_t>(start); i < end; ++i)
                    fastRate[i] = t;
            }
            start = in.endSteps[r];
        }
    } else {
        const std::size_t k0 = FirstNonZero(rr);
        if (k0 < reach) {
            const std::span<const double> response = rr.subspan(k0);
            const std::size_t count = reach - k0;
            std::vector<double>& out = ws.out;
            out.resize(count);
            ConvolvePrefix(std::span<const double>(rateCoef.value).first(count), response, out);
            const Norms na = NormsOf(std::span<const double>(rateCoef.value).first(count));
            const Norms nr = NormsOf(response.first(count));
            const double fftBound =
                ConvolutionErrorBound(na.one, na.two, nr.one, nr.two, FftLength(2 * count - 1));
            for (std::size_t j = 0; j < count; ++j) {
                const std::size_t i = first + k0 + j;
                fastRate[i] = out[j];
                // The direct sum's own rounding: one per term added, one per
                // product, each at most eps of the largest partial sum.
                const std::size_t c = i - first;
                const double directBound =
                    (rateCoef.termCount[c] + 4) * kEps * rateCoef.magnitude[c] * nr.max;
                if (!(std::fabs(out[j]) > 2 * (fftBound + directBound))) recheck.rate.push_back(i);
            }
        }
    }

    // Cumulative depletion, from the cumulative unit volume W[k] =
    // volumeResponse[k] (k + 1) L.
    {
        std::vector<double>& w = ws.w;
        w.resize(reach);
        for (std::size_t k = 0; k < reach; ++k)
            w[k] = in.volumeResponse[k] * static_cast<double>(k + 1) * length;
        const std::span<const double> vr = in.volumeResponse.first(reach);
        const bool constantVolume =
            std::all_of(vr.begin(), vr.end(), [&](double v) { return v == vr[0]; });
        // Bound on this computation's error at each step (gallons per minute x
        // days), and on that of one step's increment.
        std::vector<double>& fastError = ws.fastError;
        fastError.assign(n, 0.0);
        double stepError = 0.0;
        double largestTerm = 0.0;  // of the direct sum: |coefficient| x W
        {
            double largestCoef = 0.0, largestW = 0.0;
            for (const double c : volumeCoef.value)
                largestCoef = std::max(largestCoef, std::fabs(c));
            for (const double x : w)
                largestW = std::max(largestW, std::fabs(x));
            for (const Switch& s : switches) {
                largestCoef =
                    std::max(largestCoef, std::fabs(in.days(s.record) * in.rates[s.record]));
            }
            largestTerm = largestCoef * largestW;
        }
        const double wMax = NormsOf(w).max;
        if (constantVolume) {
            // A record that has ended adds its whole volume; the one running
            // adds what it has pumped so far. Between records the sum stands
            // still, as the stream's uptake of a response of 1 does.
            const bool switchOff = records > 1;
            double completed = 0.0;
            long long start = 0;
            for (std::size_t r = 0; r < records; ++r) {
                const long long end = in.endSteps[r];
                const double q = in.rates[r];
                const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(start), n);
                const std::size_t to =
                    switchOff ? std::min<std::size_t>(static_cast<std::size_t>(end), n) : n;
                for (std::size_t i = from; i < to; ++i) {
                    fastVolume[i] = q != 0 ? completed + VolumeTerm(in.days(r), vr[0], q, in.sign,
                                                                    i - from, length)
                                           : completed;
                }
                if (q != 0 && switchOff && end > start && from < n) {
                    completed += VolumeTerm(in.days(r), vr[0], q, in.sign,
                                            static_cast<std::size_t>(end - start - 1), length);
                }
                start = end;
            }
            if (switchOff) {
                for (std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(start), n);
                     i < n; ++i)
                    fastVolume[i] = completed;
            }
            for (std::size_t i = first; i < n; ++i) {
                fastError[i] = 4 * kEps * static_cast<double>(records + 2) *
                               (std::fabs(fastVolume[i]) + largestTerm);
            }
            stepError = 0.0;  // the increments are those of the direct terms
        } else {
            const std::size_t k0 = FirstNonZero(w);
            if (k0 < reach) {
                // Convolve with the increments of W and add them up: the
                // increments keep the rounding at the scale of one step's
                // volume rather than of the whole run's.
                const std::size_t count = reach - k0;
                std::vector<double>& increments = ws.increments;
                increments.resize(count);
                increments[0] = w[k0];
                for (std::size_t j = 1; j < count; ++j)
                    increments[j] = UnitVolumeIncrement(in.volumeResponse, k0 + j, length);
                std::vector<double>& out = ws.out;
                out.resize(count);
                const std::span<const double> coef =
                    std::span<const double>(volumeCoef.value).first(count);
                ConvolvePrefix(coef, increments, out);
                const Norms nb = NormsOf(coef);
                const Norms nw = NormsOf(increments);
                const double fftBound =
                    ConvolutionErrorBound(nb.one, nb.two, nw.one, nw.two, FftLength(2 * count - 1));
                // Compensated running sum: the total keeps the accuracy of the
                // increments over tens of thousands of steps.
                double sum = 0.0, carry = 0.0;
                for (std::size_t j = 0; j < count; ++j) {
                    const double y = out[j] - carry;
                    const double t = sum + y;
                    carry = (t - sum) - y;
                    sum = t;
                    const std::size_t i = first + k0 + j;
                    fastVolume[i] = sum;
                    const std::size_t c = i - first;
                    fastError[i] =
                        static_cast<double>(j + 1) * fftBound +
                        4 * kEps * (std::fabs(sum) + volumeCoef.magnitude[c] * (wMax + nw.one));
                }
                stepError = fftBound;
            }
        }
        for (std::size_t i = first; i < n; ++i) {
            const std::size_t c = i - first;
            // The direct sum's own rounding: one per term added and per product.
            const double directError =
                (volumeCoef.termCount[c] + 8) * kEps * volumeCoef.magnitude[c] * wMax;
            if (!(std::fabs(fastVolume[i]) > 2 * (fastError[i] + directError))) {
                recheck.volume.push_back(i);
                continue;
            }
            // A step whose increment is within the rounding of the two sums might
            // be one the direct sum leaves unchanged (a volume this step of
            // exactly 0): both ends of it are recomputed. The direct sum's
            // rounding is taken as a random walk over its partial sums, with a
            // wide margin.
            if (i == first) continue;
            const double increment = fastVolume[i] - fastVolume[i - 1];
            if (increment == 0) continue;  // already exact: both ends stand still
            const double walk = 16 * kEps * std::sqrt(volumeCoef.termCount[c] + 1) *
                                (std::fabs(fastVolume[i]) + largestTerm);
            if (!(std::fabs(increment) >
                  2 * (stepError + 4 * kEps * std::fabs(fastVolume[i]) + 2 * walk))) {
                recheck.volume.push_back(i - 1);
                recheck.volume.push_back(i);
            }
        }
        std::sort(recheck.volume.begin(), recheck.volume.end());
        recheck.volume.erase(std::unique(recheck.volume.begin(), recheck.volume.end()),
                             recheck.volume.end());
    }

    // Entries that might be exact zeros of the direct sum are recomputed as it
    // does, if that costs little; otherwise the direct sum does the whole site.
    {
        std::vector<std::size_t>& startedBy = ws.startedBy;  // terms at steps <= i
        startedBy.assign(n, 0);
        for (const Switch& s : switches)
            ++startedBy[s.step];
        for (std::size_t i = 1; i < n; ++i)
            startedBy[i] += startedBy[i - 1];
        double cost = 0.0;
        for (const std::size_t i : recheck.rate)
            cost += static_cast<double>(startedBy[i]);
        for (const std::size_t i : recheck.volume)
            cost += static_cast<double>(startedBy[i]);
        const double directCost = static_cast<double>(switches.size()) * static_cast<double>(n);
        if (cost > std::max(directCost / 16, 64.0 * static_cast<double>(n))) {
            direct();
            return;
        }
    }
    for (const std::size_t i : recheck.rate)
        fastRate[i] = DirectRate(in, switches, i);
    for (const std::size_t i : recheck.volume)
        fastVolume[i] = DirectVolume(in, switches, i);

    std::copy(fastRate.begin(), fastRate.end(), rate.begin());
    std::copy(fastVolume.begin(), fastVolume.end(), volume.begin());
}

}  // namespace ruvola
