#pragma once

#include <stdexcept>
#include <string>

#include "engine/responses.h"
#include "project/site.h"

// What one site's computation may ask for. A few hundred bytes of memory go
// with every step and every expanded record, and the alluvial image series
// costs a pair of error function values per image: a handful of bytes in a
// project file (a cycle count, a record length, a tiny specific yield) could
// otherwise ask for gigabytes or keep a run going for days. Sites past these
// limits are refused with a message that names the values to check.

namespace ruvola {

// A site whose computation cannot be done as asked. The message says why,
// without the site's name; the model run puts "Error in NAME: " before it.
class SiteComputationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Steps of one site's run, and expanded pumping records (stored records x
// cycles). A Modified project holds at most 1000 years, about 366,000 days,
// so every project this program writes stays well inside.
inline constexpr long long kMaxSiteSteps = 1'000'000;
inline constexpr long long kMaxScheduleRecords = 1'000'000;

// Image pairs one alluvial series may add before it must have ended, and all
// series of one site together. A series needs about 14 pairs for every
// boundary distance W that the diffusion length sqrt(4Tt/S) covers; ordinary
// aquifers need tens to a few thousand.
inline constexpr long kImageSeriesPairLimit = 10'000;
inline constexpr long long kImageSitePairLimit = 100'000'000;

// Throws SiteComputationError when `count` steps or records are past their
// limit. `what` names them for the message ("time steps", "pumping records").
void CheckScheduleSize(long long count, long long limit, const std::string& what);

// Throws SiteComputationError when a result of the computed site (a schedule
// or depletion row) is not a finite number or is beyond what a record series
// holds (about 3.4e+38, where the results read back from the model output
// file are kept): such a number would be written as, or read back as, "inf".
void CheckResultsFit(const Site& site);

// The message of an alluvial image series that did not end within its limit,
// naming the aquifer values it depends on.
std::string ImageSeriesMessage(const AquiferInputs& aquifer);

// Counts the image pairs of one site's alluvial series and throws
// SiteComputationError when one series or all of them pass their limits.
class ImagePairBudget {
  public:
    explicit ImagePairBudget(const AquiferInputs& aquifer) : aquifer_(aquifer) {}

    // Pair `pair` (0-based) of a series is about to be added, for `series`
    // steps at once.
    void Add(long pair, long long series = 1) {
        total_ += series;
        if (pair >= kImageSeriesPairLimit || total_ > kImageSitePairLimit) Fail();
    }

  private:
    [[noreturn]] void Fail() const;

    const AquiferInputs& aquifer_;
    long long total_ = 0;
};

}  // namespace ruvola
