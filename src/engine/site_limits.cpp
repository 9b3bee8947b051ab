/*
 * Turns a passed limit into a SiteComputationError whose text names the inputs to check. Schedule
 * sizes are compared before a run, results are scanned after it, and the image budget builds its
 * message only once it fails.
 */
#include "engine/site_limits.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace ruvola {

// The limit itself is allowed: with a limit of 1,000,000, that count passes and 1,000,001 throws.
void CheckScheduleSize(long long count, long long limit, const std::string& what) {
    if (count <= limit) return;
    throw SiteComputationError("the pumping schedule has " + std::to_string(count) + " " + what +
                               ", more than the " + std::to_string(limit) +
                               " a site can be computed for; check the number of cycles, the "
                               "record lengths and the time units between printouts.");
}

void CheckResultsFit(const Site& site) {
    // The values are doubles but are held to the range of a float, so 1e39 is refused although it
    // is finite.
    constexpr double kLargest = std::numeric_limits<float>::max();
    auto fits = [](double x) { return std::isfinite(x) && std::abs(x) <= kLargest; };
    bool all = true;
    for (const PumpingScheduleStep& s : site.schedule) {
        all = all && fits(s.q) && fits(s.length) && fits(s.cumulativeTime) &&
              fits(s.volumePumped) && fits(s.cumulativeVolumePumped);
    }
    for (const DepletionStep& d : site.depletion)
        all = all && fits(d.time) && fits(d.rate) && fits(d.volume) && fits(d.volumeThisStep);
    if (!all) {
        throw SiteComputationError(
            "its results are too large to be kept (beyond 3.4e+38); check its pumping rates.");
    }
}

// Streamed in general notation, so a specific yield of 1e-9 reads 1e-09 and not 0.000000.
std::string ImageSeriesMessage(const AquiferInputs& aquifer) {
    std::ostringstream text;
    text << "the image wells of the alluvial aquifer do not converge within "
         << kImageSeriesPairLimit << " pairs per step and " << kImageSitePairLimit
         << " in all; check transmissivity (tr) = " << aquifer.transmissivity
         << ", specific yield (s) = " << aquifer.specificYield
         << " and the distance to the parallel impermeable boundary (w) = "
         << aquifer.distanceToParallelBoundary << ".";
    return text.str();
}

// Reads the aquifer through a reference, so the inputs must outlive the budget.
void ImagePairBudget::Fail() const {
    throw SiteComputationError(ImageSeriesMessage(aquifer_));
}

}  // namespace ruvola
