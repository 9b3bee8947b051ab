#pragma once

#include <span>

#include "engine/superposition.h"

// The superposition of a site's unit response over its pumping records as two
// convolutions, computed with the fast Fourier transform: n log n operations
// for n steps instead of records x steps. A daily site over fifty years
// (18,262 steps) takes a few milliseconds instead of a few tenths of a second.

namespace ruvola {

// Same contract as SuperposeDirect, with the same results to rounding:
//
// - Every switch (a record's rate on at its start, off at its end) at one
//   step is merged into one coefficient per step, and the sum over switches
//   becomes a convolution of those coefficients with the response: the
//   depletion rate with the rate response, the cumulative depletion with the
//   steps' increments of the cumulative unit volume (their running sum is the
//   cumulative depletion; increments keep the rounding at the scale of one
//   step's volume rather than of the whole run's).
// - Steps before the first switch-on, and before the response first differs
//   from 0, are left exactly as the direct sum leaves them.
// - Where the transform's result is small enough that the direct sum might be
//   exactly 0 (within a bound on both computations' rounding), the entry is
//   recomputed term by term in the direct order, so it is bit for bit the
//   direct result: exact zeros (a site idle again, a response that is still 0)
//   stay exact zeros.
// - A response that is the same at every step (parameters that block the
//   boundary condition leave it at 1) gives the depletion rate of the direct
//   sum exactly, without a transform.
//
// Falls back to SuperposeDirect itself when the output is not all zeros on
// entry (the direct sum adds into it), when a record ends before the previous
// one, when an input is not finite, or when the entries to recompute term by
// term would cost more than a sixteenth of the direct sum.
void SuperposeFast(const SuperpositionInputs& in, std::span<double> rate, std::span<double> volume);

}  // namespace ruvola
