#pragma once

#include <span>

#include "project/days_per_step.h"

// The unit-response convolution of a site by the fast Fourier transform:
// n log n operations for n steps instead of steps x table length.

namespace ruvola {

// Same contract and results as ConvolveUrf (to rounding): the steps' depletion
// is the convolution of every record's signed volume with the table, and its
// running sum the cumulative depletion. Steps before the first record's first
// nonzero table entry are exactly 0. Where the result is small enough that
// the direct sum might give exactly 0, the steps up to the last such one are
// recomputed by ConvolveUrf itself, if that is cheap (else ConvolveUrf does the
// whole run, as it does for inputs that are not finite).
void ConvolveUrfFast(std::span<const double> urf, std::span<const double> rates, int stepLength,
                     double sign, const DaysPerStep& days, std::span<double> cumulative);

}  // namespace ruvola
