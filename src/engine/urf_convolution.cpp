#include "engine/urf_convolution.h"

#include <algorithm>
#include <cstddef>

namespace ruvola {

void ConvolveUrf(std::span<const double> urf, std::span<const double> rates, int stepLength,
                 double sign, const DaysPerStep& days, std::span<double> cumulative) {
    const std::size_t n = cumulative.size();
    std::fill(cumulative.begin(), cumulative.end(), 0.0);
    const std::size_t p = std::min(n, urf.size());
    const std::size_t records = std::min(n, rates.size());
    // sign x length in one factor: sign is +1 or -1, so x * sign * length and
    // x * (sign * length) round alike.
    const double signedLength = sign * stepLength;

    // Record i adds to steps i, i + 1, ...; once its own contributions are in,
    // step i has everything from records at or before it and becomes a running
    // sum by adding the step before.
    for (std::size_t i = 0; i < n; ++i) {
        if (i < records && rates[i] != 0 && p > 0) {
            const double d = days(i);
            const double q = rates[i];
            const std::size_t reach = std::min(p, n - i);
            double* v = cumulative.data() + i;
            for (std::size_t j = 0; j < reach; ++j) {
                v[j] += d * urf[j] * q * signedLength;
            }
        }
        if (i > 0) cumulative[i] += cumulative[i - 1];
    }
}

std::vector<double> ConvolveUrf(std::span<const double> urf, std::span<const double> rates,
                                int stepCount, int stepLength, double sign,
                                const DaysPerStep& days) {
    std::vector<double> cumulative(static_cast<std::size_t>(std::max(stepCount, 0)));
    ConvolveUrf(urf, rates, stepLength, sign, days, cumulative);
    return cumulative;
}

}  // namespace ruvola
