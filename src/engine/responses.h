#pragma once

#include <span>
#include <vector>

#include "common/enums.h"
#include "engine/erfc_pair.h"
#include "project/days_per_step.h"

// Unit stream responses of a site with an analytic boundary condition: for
// pumping at a constant rate of 1 that starts at time 0, the fraction of that
// rate the stream loses at the end of each time step (rate response) and the
// average of that fraction since the start (volume response; the volume taken
// from the stream up to a time is rate x elapsed time x volume response).

namespace ruvola {

// The site's aquifer parameters that the responses depend on. The names are
// those of the site record, so that filling this from a site is field by field.
struct AquiferInputs {
    BoundaryCondition boundaryCondition = BoundaryCondition::InfiniteAquifer;
    double transmissivity = 0.0;                   // T, gallons per day per foot
    double specificYield = 0.0;                    // S, dimensionless
    double distanceToStream = 0.0;                 // X, feet
    double effectiveSdf = 0.0;                     // stream depletion factor, days
    double distanceToParallelBoundary = 0.0;       // W, feet from the stream (alluvial)
    double distanceToPerpendicularBoundary = 0.0;  // B, feet from the well (no flow)
    bool useStreamSegment = false;                 // only a stretch of the stream counts
    double segmentStart = 0.0;                     // z1, feet along the stream; -99999: unbounded
    double segmentEnd = 0.0;                       // z2, feet along the stream; 99999: unbounded
    double streambedConductance = 0.0;             // lambda, feet per day (streambed resistance)
    double aquitardConductivity = 0.0;             // K', feet per day (leaky aquitard)
    double aquitardThickness = 0.0;                // B', feet
    double streambedToAquitardBottom = 0.0;        // B'', feet
    double aquitardSpecificYield = 0.0;            // sigma
    double streamWidth = 0.0;                      // w, feet
};

// The sentinels of an unbounded segment end.
inline constexpr double kOpenSegmentStart = -99999.0;
inline constexpr double kOpenSegmentEnd = 99999.0;

// The time grid of a run. Step i (0-based) ends at (i + 1) x stepLength time
// units.
struct StepTiming {
    int stepLength = 1;  // L, whole time units per step
    DaysPerStep days;    // days in one time unit at step i
    // Index of the first pumping record with a rate other than 0 (see
    // FirstPumpingRecord). The alluvial aquifer over the whole stream computes
    // only the responses that pumping from this record on can reach.
    int firstPumpingRecord = 0;
};

// Fills rateResponse and volumeResponse, one entry per step (both spans must
// have the same length, the step count n; std::invalid_argument otherwise).
// Every entry starts at 1, and stays 1 where a condition computes nothing: for
// parameters that block the condition (T not above 0; for the alluvial aquifer
// also W or S not above 0; for the streambed and aquitard conditions any of
// their parameters not positive and finite), for an effective-SDF site
// restricted to a stream segment, for unit-response-function sites, and for
// the alluvial entries from n - firstPumpingRecord on. A stream segment does
// not apply to the streambed and aquitard conditions: they always take the
// whole stream. A segment unbounded on both sides is the whole
// stream and gives exactly the responses without a segment. Allocates nothing
// but a leaky aquitard's work arrays (a few values per step).
// An alluvial image series that has not ended within its limit (see
// ImagePairBudget in site_limits.h) throws SiteComputationError naming the
// aquifer values; every series that ends within it gives what it always gave.
void ComputeResponses(const AquiferInputs& aquifer, const StepTiming& timing, ErfcPair kernel,
                      std::span<double> rateResponse, std::span<double> volumeResponse);

struct Responses {
    std::vector<double> rate;
    std::vector<double> volume;
};

// The same into new vectors of stepCount entries.
Responses ComputeResponses(const AquiferInputs& aquifer, int stepCount, const StepTiming& timing,
                           ErfcPair kernel);

// Index of the first record whose rate is neither 0 nor missing (-999);
// rates.size() when there is none.
int FirstPumpingRecord(std::span<const double> rates);

}  // namespace ruvola
