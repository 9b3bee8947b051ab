#include "engine/superposition.h"

#include <cstddef>

namespace ruvola {
namespace {

// Adds (or, with subtract, removes) the response of the rate q switched on at
// step `start`: at step start + k the stream loses sign x q x rateResponse[k],
// and by its end sign x q x volumeResponse[k] x (k + 1) L time units' worth,
// in days of the switching record.
void AddSwitch(const SuperpositionInputs& in, double q, double days, std::size_t start,
               bool subtract, std::span<double> rate, std::span<double> volume) {
    const std::size_t n = rate.size();
    if (start >= n) return;
    const std::size_t reach = n - start;
    const double rateFactor = in.sign * q;
    const double* rr = in.rateResponse.data();
    const double* vr = in.volumeResponse.data();
    double* d = rate.data() + start;
    double* v = volume.data() + start;
    const double sign = in.sign;
    const double length = in.stepLength;
    // Both switches form the terms in the same order, so an off subtracts
    // exactly what an on at the same offset adds.
    if (subtract) {
        for (std::size_t k = 0; k < reach; ++k) {
            d[k] -= rateFactor * rr[k];
            v[k] -= days * vr[k] * q * sign * static_cast<double>(k + 1) * length;
        }
    } else {
        for (std::size_t k = 0; k < reach; ++k) {
            d[k] += rateFactor * rr[k];
            v[k] += days * vr[k] * q * sign * static_cast<double>(k + 1) * length;
        }
    }
}

}  // namespace

void SuperposeDirect(const SuperpositionInputs& in, std::span<double> rate,
                     std::span<double> volume) {
    const std::size_t n = rate.size();
    const std::size_t records = in.rates.size();
    const bool switchOff = records > 1;
    long long start = 0;
    for (std::size_t r = 0; r < records; ++r) {
        const double q = in.rates[r];
        if (q != 0 && start >= 0 && static_cast<std::size_t>(start) < n) {
            const double days = in.days(r);
            AddSwitch(in, q, days, static_cast<std::size_t>(start), false, rate, volume);
            if (switchOff && in.endSteps[r] >= 0) {
                AddSwitch(in, q, days, static_cast<std::size_t>(in.endSteps[r]), true, rate,
                          volume);
            }
        }
        start = in.endSteps[r];
    }
}

}  // namespace ruvola
