#include "engine/site_limits.h"

#include <sstream>

namespace ruvola {

void CheckScheduleSize(long long count, long long limit, const std::string& what) {
    if (count <= limit) return;
    throw SiteComputationError("the pumping schedule has " + std::to_string(count) + " " + what +
                               ", more than the " + std::to_string(limit) +
                               " a site can be computed for; check the number of cycles, the "
                               "record lengths and the time units between printouts.");
}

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

void ImagePairBudget::Fail() const {
    throw SiteComputationError(ImageSeriesMessage(aquifer_));
}

}  // namespace ruvola
