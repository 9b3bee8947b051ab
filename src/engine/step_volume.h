#pragma once

// The integral of a rate over one time step by Simpson's rule, from its values
// at the start, the middle and the end of the step. The result is in rate units
// times the unit of `length` (here, time units of the site).

namespace ruvola {

inline double StepVolume(double endRate, double startRate, double midRate, double length) {
    // Real divisions throughout: the step length is a whole number of time units
    // but the halves and thirds must not be truncated.
    return (midRate - (endRate + startRate) / 2) * length * 2 / 3 +
           (endRate + startRate) * length / 2;
}

}  // namespace ruvola
