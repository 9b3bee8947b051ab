#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/responses.h"

// The unit stream responses of a site by faster arithmetic, for the fast site
// computation; ComputeResponses stays the reference.

namespace ruvola {

// Same contract as ComputeResponses, and the same results to about 1e-11 of
// each vector's largest entry, with the same entries exactly 0 and the same
// series lengths:
// - the error function pairs of many steps are evaluated side by side
//   (EvaluateErfc), the alluvial image series image by image over all steps;
// - a stretch's Simpson sum keeps its nodes and their distances from one step
//   to the next and takes the exponentials along the nodes by a recurrence
//   refreshed every few nodes, instead of a power at every node;
// - where a cut-off (a Simpson sum below 1e-33, an image pair below 1e-5) is
//   within rounding of its threshold, the literal arithmetic decides.
// Kernels other than the two known ones go to ComputeResponses whole.
void ComputeResponsesFast(const AquiferInputs& aquifer, const StepTiming& timing, ErfcPair kernel,
                          std::span<double> rateResponse, std::span<double> volumeResponse);

// A stretch's fraction (SegmentFraction) for one stretch and well distance at
// many diffusion lengths: the nodes, their squared distances and Simpson
// weights are worked out once.
class SegmentGrid {
  public:
    SegmentGrid(double a, double b, double x);

    // SegmentFraction(a, b, x, d) to about 1e-11 relative (the recurrence
    // takes the nodes as evenly spaced, which they are to their rounding);
    // exactly 0 where it is exactly 0.
    double operator()(double d) const;

  private:
    double a_, b_, x_, h_;
    int m_;
    std::vector<double> z_;       // nodes, feet along the stream
    std::vector<double> r2_;      // x^2 + z^2 at each node, square feet
    std::vector<double> weight_;  // Simpson weight / r2
    std::size_t nearest_ = 0;     // node of the smallest r2
};

}  // namespace ruvola
