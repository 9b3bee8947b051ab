/*
 * Turns a site's inputs into feet and days, picks a kernel by boundary condition and writes its
 * fractions into the caller's two spans. The shared parameters are checked first, then those of
 * the chosen condition, all before the first write, so a rejected site keeps both spans whole.
 */
#include "engine/streambed_responses.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/leaky_aquitard.h"
#include "engine/response_parts.h"
#include "engine/streambed_resistance.h"

namespace ruvola {

namespace {

// NaN fails the comparison and infinity the second test, so both count as not positive.
bool Positive(double v) {
    return v > 0 && std::isfinite(v);
}

}  // namespace

void StreambedResponses(const AquiferInputs& aq, const StepTiming& timing, std::span<double> rate,
                        std::span<double> volume) {
    const double tr = aq.transmissivity / responses::kGallonsPerCubicFoot;  // square feet per day
    const double s = aq.specificYield;
    const double x = aq.distanceToStream;
    if (!Positive(tr) || !Positive(s) || s > 1 || !Positive(x)) return;
    // The length of rate alone sets the step count, so volume must be at least as long.
    const std::size_t n = rate.size();
    // This step's day length scales the whole elapsed count, with no sum over earlier steps: L =
    // 1, i = 1 and 28 days give 56.
    const auto days = [&](std::size_t i) {
        return timing.days(i) * responses::EndTime(i, timing.stepLength);
    };
    if (aq.boundaryCondition == BoundaryCondition::StreambedResistance) {
        if (!Positive(aq.streambedConductance)) return;
        for (std::size_t i = 0; i < n; ++i) {
            const DepletionFractions f =
                StreambedResistance(days(i), tr, s, x, aq.streambedConductance);
            rate[i] = f.rate;
            volume[i] = f.volume;
        }
        return;
    }
    if (aq.boundaryCondition != BoundaryCondition::LeakyAquitard) return;
    // Filled by position with plain doubles, so a swapped pair would still compile.
    const LeakyAquitardAquifer leaky{tr,
                                     s,
                                     x,
                                     aq.aquitardConductivity,
                                     aq.aquitardThickness,
                                     aq.streambedToAquitardBottom,
                                     aq.aquitardSpecificYield,
                                     aq.streamWidth};
    if (!Positive(leaky.aquitardConductivity) || !Positive(leaky.aquitardThickness) ||
        !Positive(leaky.streambedToAquitardBottom) || !Positive(leaky.aquitardSpecificYield) ||
        leaky.aquitardSpecificYield > 1 || !Positive(leaky.streamWidth)) {
        return;
    }
    std::vector<double> times(n);
    for (std::size_t i = 0; i < n; ++i)
        times[i] = days(i);
    LeakyAquitardFractions(leaky, times, rate, volume);
}

}  // namespace ruvola
