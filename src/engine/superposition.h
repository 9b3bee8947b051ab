#pragma once

#include <span>

#include "project/days_per_step.h"

// Superposition of a site's unit stream response over its pumping records:
// each record is its rate switched on at the step where it starts and off at
// the step where it ends. Linear in the rates, so the stream's response to the
// whole schedule is the sum of the responses to every switch.

namespace ruvola {

struct SuperpositionInputs {
    // Per expanded record: the rate q (gallons per minute, missing as 0) and
    // the step at which the record ends (its whole cumulative time / L). A
    // record starts where the previous one ends, the first at step 0.
    std::span<const double> rates;
    std::span<const long long> endSteps;
    // The unit responses, one entry per step (at least as many as the steps):
    // entry k is the response k + 1 steps after a switch-on.
    std::span<const double> rateResponse;
    std::span<const double> volumeResponse;
    int stepLength = 1;  // L, time units
    double sign = 1.0;   // -1 for a recharge site (accretion)
    DaysPerStep days;    // days of one time unit, taken at the record's index
};

// The direct sum, one pass over the remaining steps per switch: costs the
// number of pumping records times the number of steps. Adds into `rate`
// (depletion rate D, gallons per minute) and `volume` (cumulative depletion
// V, gallons per minute x days), one entry per step; the step count is their
// length. Records that pump nothing, or start at or after the last step, add
// nothing; a lone record is never switched off.
void SuperposeDirect(const SuperpositionInputs& in, std::span<double> rate,
                     std::span<double> volume);

// The shape of a superposition step, so that an equivalent faster one can be
// put in its place and compared against the direct sum.
using Superposition = void (*)(const SuperpositionInputs& in, std::span<double> rate,
                               std::span<double> volume);

}  // namespace ruvola
