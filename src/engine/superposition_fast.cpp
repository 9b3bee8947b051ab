#include "engine/superposition_fast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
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

// Switch coefficients per step from the first switch on, for the depletion
// rate (sign x q) and the cumulative depletion (days x q x sign): the merged
// signed values and, for the error bounds, the running count of terms and
// sums of their magnitudes up to each step.
struct Coefficients {
    std::size_t first = 0;     // step of the first switch
    std::vector<double> rate;  // merged coefficients at step first + j
    std::vector<double> volume;
    std::vector<double> termCount;      // terms at steps <= first + j
    std::vector<double> rateMagnitude;  // sum of |coefficient| of those terms
    std::vector<double> volumeMagnitude;
};

void Merge(const SuperpositionInputs& in, const std::vector<Switch>& switches, std::size_t n,
           Coefficients& c) {
    c.first = n;
    for (const Switch& s : switches)
        c.first = std::min(c.first, s.step);
    const std::size_t len = n - c.first;
    c.rate.assign(len, 0.0);
    c.volume.assign(len, 0.0);
    c.termCount.assign(len, 0.0);
    c.rateMagnitude.assign(len, 0.0);
    c.volumeMagnitude.assign(len, 0.0);
    for (const Switch& s : switches) {
        const double vr = in.sign * in.rates[s.record];
        const double vv = in.days(s.record) * in.rates[s.record] * in.sign;
        const std::size_t j = s.step - c.first;
        c.rate[j] += s.on ? vr : -vr;
        c.volume[j] += s.on ? vv : -vv;
        c.termCount[j] += 1;
        c.rateMagnitude[j] += std::fabs(vr);
        c.volumeMagnitude[j] += std::fabs(vv);
    }
    if (len == 0) return;
    double count = c.termCount[0], rateSum = c.rateMagnitude[0], volumeSum = c.volumeMagnitude[0];
    for (std::size_t j = 1; j < len; ++j) {
        count += c.termCount[j];
        rateSum += c.rateMagnitude[j];
        volumeSum += c.volumeMagnitude[j];
        c.termCount[j] = count;
        c.rateMagnitude[j] = rateSum;
        c.volumeMagnitude[j] = volumeSum;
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
    Coefficients coef;
    std::vector<double> fastRate, fastVolume, w, increments, rateOut, volumeOut;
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
    Coefficients& coef = ws.coef;
    Merge(in, switches, n, coef);
    const std::size_t first = coef.first;
    const std::size_t reach = n - first;  // steps a switch can reach
    std::vector<double>& fastRate = ws.fastRate;
    std::vector<double>& fastVolume = ws.fastVolume;
    fastRate.assign(n, 0.0);
    fastVolume.assign(n, 0.0);
    Recheck& recheck = ws.recheck;
    recheck.rate.clear();
    recheck.volume.clear();

    // The depletion rate convolves the rate coefficients with the rate
    // response; the cumulative depletion the volume coefficients with the
    // increments of the cumulative unit volume W[k] = volumeResponse[k]
    // (k + 1) L, and adds them up: the increments keep the rounding at the
    // scale of one step's volume rather than of the whole run's. A response
    // that is the same at every step needs no transform. Where the two
    // convolutions have the same coefficients (a site whose time unit has a
    // fixed length in days of 1) they share the transform of them.
    const std::span<const double> rr = in.rateResponse.first(reach);
    const bool constantResponse =
        std::all_of(rr.begin(), rr.end(), [&](double v) { return v == rr[0]; });
    const std::size_t rateK0 = constantResponse ? reach : FirstNonZero(rr);
    const std::size_t rateCount = reach - rateK0;
    const std::span<const double> rateCoef = std::span<const double>(coef.rate).first(rateCount);

    std::vector<double>& w = ws.w;
    w.resize(reach);
    for (std::size_t k = 0; k < reach; ++k)
        w[k] = in.volumeResponse[k] * static_cast<double>(k + 1) * length;
    const std::span<const double> vr = in.volumeResponse.first(reach);
    const bool constantVolume =
        std::all_of(vr.begin(), vr.end(), [&](double v) { return v == vr[0]; });
    const std::size_t volumeK0 = constantVolume ? reach : FirstNonZero(w);
    const std::size_t volumeCount = reach - volumeK0;
    const std::span<const double> volumeCoef =
        std::span<const double>(coef.volume).first(volumeCount);
    std::vector<double>& increments = ws.increments;
    if (volumeCount > 0) {
        increments.resize(volumeCount);
        increments[0] = w[volumeK0];
        for (std::size_t j = 1; j < volumeCount; ++j)
            increments[j] = UnitVolumeIncrement(in.volumeResponse, volumeK0 + j, length);
    }

    std::vector<double>& rateOut = ws.rateOut;
    std::vector<double>& volumeOut = ws.volumeOut;
    rateOut.resize(rateCount);
    volumeOut.resize(volumeCount);
    const std::span<const double> rateResponse = rr.subspan(rateK0);
    const bool shared =
        rateCount > 0 && rateCount == volumeCount &&
        std::memcmp(rateCoef.data(), volumeCoef.data(), rateCount * sizeof(double)) == 0;
    if (shared) {
        ConvolvePrefixPair(rateCoef, rateResponse, rateOut, increments, volumeOut);
    } else {
        if (rateCount > 0) ConvolvePrefix(rateCoef, rateResponse, rateOut);
        if (volumeCount > 0) ConvolvePrefix(volumeCoef, increments, volumeOut);
    }
    const Norms rateCoefNorms = NormsOf(rateCoef);
    const Norms volumeCoefNorms = shared ? rateCoefNorms : NormsOf(volumeCoef);

    // Depletion rate.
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
    } else if (rateCount > 0) {
        const Norms nr = NormsOf(rateResponse);
        const double fftBound = ConvolutionErrorBound(rateCoefNorms.one, rateCoefNorms.two, nr.one,
                                                      nr.two, FftLength(2 * rateCount - 1));
        for (std::size_t j = 0; j < rateCount; ++j) {
            const std::size_t i = first + rateK0 + j;
            fastRate[i] = rateOut[j];
            // The direct sum's own rounding: one per term added, one per
            // product, each at most eps of the largest partial sum.
            const std::size_t c = i - first;
            const double directBound =
                (coef.termCount[c] + 4) * kEps * coef.rateMagnitude[c] * nr.max;
            if (!(std::fabs(rateOut[j]) > 2 * (fftBound + directBound))) recheck.rate.push_back(i);
        }
    }

    // Cumulative depletion.
    {
        // Bound on this computation's error at each step (gallons per minute x
        // days), and on that of one step's increment.
        double stepError = 0.0;
        // The bound at step i: by the constant response's terms, or from the
        // transform's bound per increment added up (fftBound > 0 only then).
        double fftBound = 0.0, incrementsNorm = 0.0;
        double largestTerm = 0.0;  // of the direct sum: |coefficient| x W
        double wMax = 0.0;
        {
            double largestCoef = 0.0;
            for (const double c : coef.volume)
                largestCoef = std::max(largestCoef, std::fabs(c));
            for (const double x : w)
                wMax = std::max(wMax, std::fabs(x));
            for (const Switch& s : switches) {
                largestCoef =
                    std::max(largestCoef, std::fabs(in.days(s.record) * in.rates[s.record]));
            }
            largestTerm = largestCoef * wMax;
        }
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
            stepError = 0.0;  // the increments are those of the direct terms
        } else if (volumeCount > 0) {
            const Norms nb = volumeCoefNorms;
            const Norms nw = NormsOf(increments);
            fftBound = ConvolutionErrorBound(nb.one, nb.two, nw.one, nw.two,
                                             FftLength(2 * volumeCount - 1));
            incrementsNorm = nw.one;
            // Compensated running sum: the total keeps the accuracy of the
            // increments over tens of thousands of steps.
            double sum = 0.0, carry = 0.0;
            for (std::size_t j = 0; j < volumeCount; ++j) {
                const double y = volumeOut[j] - carry;
                const double t = sum + y;
                carry = (t - sum) - y;
                sum = t;
                const std::size_t i = first + volumeK0 + j;
                fastVolume[i] = sum;
            }
            stepError = fftBound;
        }
        const std::size_t transformed = first + volumeK0;  // first step the transform gives
        for (std::size_t i = first; i < n; ++i) {
            const std::size_t c = i - first;
            double fastError = 0.0;
            if (constantVolume) {
                fastError = 4 * kEps * static_cast<double>(records + 2) *
                            (std::fabs(fastVolume[i]) + largestTerm);
            } else if (volumeCount > 0 && i >= transformed) {
                fastError = static_cast<double>(i - transformed + 1) * fftBound +
                            4 * kEps *
                                (std::fabs(fastVolume[i]) +
                                 coef.volumeMagnitude[c] * (wMax + incrementsNorm));
            }
            // The direct sum's own rounding: one per term added and per product.
            const double directError =
                (coef.termCount[c] + 8) * kEps * coef.volumeMagnitude[c] * wMax;
            if (!(std::fabs(fastVolume[i]) > 2 * (fastError + directError))) {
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
            const double walk = 16 * kEps * std::sqrt(coef.termCount[c] + 1) *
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
    // Recomputing step i costs the terms at steps <= i, every entry at or
    // after the first switch.
    {
        double cost = 0.0;
        for (const std::size_t i : recheck.rate)
            cost += coef.termCount[i - first];
        for (const std::size_t i : recheck.volume)
            cost += coef.termCount[i - first];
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
