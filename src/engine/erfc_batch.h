#pragma once

#include <span>

#include "engine/erfc_pair.h"

// The complementary error function pair at many points at once, for the fast
// site computation. Each point costs a few dozen dependent divisions, so the
// points are carried side by side: the processor overlaps their latencies.

namespace ruvola {

// out[i] = kernel(u[i]), with:
// - for SeriesErfcPair, both values bit for bit the kernel's (the same
//   operations in the same order);
// - for FractionErfcPair, the rate within about 1e-13 relative, because
//   exp(-u^2) takes the place of the power of the decimal constant e, and the
//   volume, the difference of two terms of about (2u^2 + 1) rate, within about
//   1e-13 of that size; the rate exactly 0 wherever the kernel gives exactly 0
//   (near the exponential's underflow the kernel is called);
// - for any other kernel, the kernel called point by point.
// Points that are not finite go to the kernel itself. out must be as long as u.
void EvaluateErfc(ErfcPair kernel, std::span<const double> u, std::span<ErfcValues> out);

}  // namespace ruvola
