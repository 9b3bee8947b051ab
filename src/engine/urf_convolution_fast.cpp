#include "engine/urf_convolution_fast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/real_fft.h"
#include "engine/urf_convolution.h"

namespace ruvola {

void ConvolveUrfFast(std::span<const double> urf, std::span<const double> rates, int stepLength,
                     double sign, const DaysPerStep& days, std::span<double> cumulative) {
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    const std::size_t n = cumulative.size();
    const std::size_t p = std::min(n, urf.size());
    const std::size_t records = std::min(n, rates.size());
    auto direct = [&] { ConvolveUrf(urf, rates, stepLength, sign, days, cumulative); };
    std::fill(cumulative.begin(), cumulative.end(), 0.0);

    const double signedLength = sign * stepLength;
    // The signed volume of every record (gallons per minute x days per table
    // unit) from the first one that pumps.
    std::size_t first = records;
    for (std::size_t i = 0; i < records; ++i) {
        if (rates[i] != 0) {
            first = i;
            break;
        }
    }
    std::size_t j0 = 0;
    while (j0 < p && urf[j0] == 0)
        ++j0;
    if (first == records || j0 == p) return;  // nothing reaches the stream
    if (first + j0 >= n) return;
    const std::size_t count = n - first - j0;  // steps the response reaches

    // Kept from one site to the next on the same thread (see SuperposeFast).
    thread_local std::vector<double> coef, magnitude, steps;
    thread_local std::vector<std::size_t> pumpingUpTo;
    coef.assign(std::min(records - first, count), 0.0);
    magnitude.assign(count, 0.0);  // running sum of |coef|
    for (std::size_t i = 0; i < coef.size(); ++i) {
        const double q = rates[first + i];
        if (!std::isfinite(q)) {
            direct();
            return;
        }
        const double d = days(first + i);
        if (q != 0) coef[i] = d * q * signedLength;
        if (!std::isfinite(coef[i])) {
            direct();
            return;
        }
        magnitude[i] = std::fabs(coef[i]);
    }
    for (std::size_t j = 1; j < count; ++j)
        magnitude[j] += magnitude[j - 1];
    const std::span<const double> table = urf.subspan(j0, std::min(p - j0, count));
    for (const double u : table) {
        if (!std::isfinite(u)) {
            direct();
            return;
        }
    }

    steps.resize(count);
    ConvolvePrefix(coef, table, steps);

    double norm1C = 0, norm2C = 0, norm1U = 0, norm2U = 0;
    for (const double c : coef) {
        norm1C += std::fabs(c);
        norm2C += c * c;
    }
    for (const double u : table) {
        norm1U += std::fabs(u);
        norm2U += u * u;
    }
    const double fftBound = ConvolutionErrorBound(norm1C, std::sqrt(norm2C), norm1U,
                                                  std::sqrt(norm2U), FftLength(2 * count - 1));
    // Steps that no pumping record reaches get no increment at all, as in the
    // direct sum: the cumulative depletion stands exactly still there.
    pumpingUpTo.assign(count, 0);  // records that pump, at steps <= j
    for (std::size_t j = 0; j < count; ++j) {
        pumpingUpTo[j] = (j > 0 ? pumpingUpTo[j - 1] : 0) + (j < coef.size() && coef[j] != 0);
    }
    const std::size_t span = table.size();  // a record reaches this many steps
    auto reached = [&](std::size_t j) {
        return pumpingUpTo[j] - (j >= span ? pumpingUpTo[j - span] : 0) > 0;
    };
    // The direct sum adds every record's terms into the steps they reach and
    // then carries a running sum; its rounding is at most one eps of the
    // largest partial sum per addition.
    const double terms = static_cast<double>(table.size());
    std::size_t lastSmall = 0;
    bool anySmall = false;
    double sum = 0.0, carry = 0.0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = first + j0 + j;
        const double before = sum;
        if (reached(j)) {
            const double y = steps[j] - carry;
            const double t = sum + y;
            carry = (t - sum) - y;
            sum = t;
        }
        cumulative[i] = sum;
        const double partials = magnitude[j] * norm1U;  // bounds every partial sum
        const double additions = static_cast<double>(j + 1) * terms + static_cast<double>(i + 1);
        const double fastError =
            static_cast<double>(j + 1) * fftBound + 4 * kEps * (std::fabs(sum) + partials);
        const double directError = (additions + 4) * kEps * partials;
        bool small = !(std::fabs(sum) > 2 * (fastError + directError));
        // An increment within the rounding of both sums might be one the
        // direct sum's running total does not register (a volume this step
        // of exactly 0); its rounding is taken as a random walk, with a margin.
        const double increment = sum - before;
        if (!small && j > 0 && increment != 0) {
            const double walk = 16 * kEps * std::sqrt(additions) * (std::fabs(sum) + partials);
            small = !(std::fabs(increment) > 2 * (fftBound + 4 * kEps * std::fabs(sum) + walk));
        }
        if (small) {
            lastSmall = i;
            anySmall = true;
        }
    }
    if (!anySmall) return;

    // The direct sum of the first steps does not depend on the later ones, so
    // a shorter run of it gives those steps bit for bit.
    const std::size_t prefix = lastSmall + 1;
    const double prefixCost =
        static_cast<double>(prefix) * static_cast<double>(std::min(prefix, p));
    const double directCost = static_cast<double>(n) * static_cast<double>(p);
    if (prefixCost > std::max(directCost / 16, 64.0 * static_cast<double>(n))) {
        direct();
        return;
    }
    ConvolveUrf(urf, rates, stepLength, sign, days, cumulative.first(prefix));
}

}  // namespace ruvola
