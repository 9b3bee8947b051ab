#pragma once

#include <span>
#include <vector>

#include "project/days_per_step.h"

// Depletion of a site described by a unit response function: a table whose
// entry j is the fraction of one step's pumping that the stream loses j steps
// later (entry 0: in the same step).

namespace ruvola {

// Fills `cumulative` (one entry per step) with the cumulative depletion up to
// the end of each step, in gallons per minute x days (x 0.004419197731478498
// for acre-feet). Pumping record i is one step long: `rates` holds q in gallons
// per minute per record, missing values already 0; records from the step count
// on are ignored. The contribution of record i to step i + j is
// days(i) x urf[j] x q[i] x sign x stepLength, sign being -1 for a recharge
// site; entries of the table from the step count on are never reached. A
// response reaches every step after its record, also past the last record, and
// the cumulative value is carried to the last step. Allocates nothing.
void ConvolveUrf(std::span<const double> urf, std::span<const double> rates, int stepLength,
                 double sign, const DaysPerStep& days, std::span<double> cumulative);

// The same into a new vector of stepCount entries.
std::vector<double> ConvolveUrf(std::span<const double> urf, std::span<const double> rates,
                                int stepCount, int stepLength, double sign,
                                const DaysPerStep& days);

}  // namespace ruvola
