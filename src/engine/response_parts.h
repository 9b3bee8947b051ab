#pragma once

#include <cstddef>
#include <span>

#include "engine/erfc_pair.h"
#include "engine/responses.h"
#include "engine/step_volume.h"

// What the reference and the fast response computations share: the
// constants and helpers whose arithmetic both must follow, and the choice of
// the computation for a site's boundary condition and stream segment.

namespace ruvola::responses {

constexpr double kGallonsPerCubicFoot = 7.48051945;

// Beyond this dimensionless distance a partial stretch is taken to lose nothing
// yet; erfc(2.9) is about 4e-5.
constexpr double kSegmentCutOff = 2.9;

// A pair of images whose terms add up to no more than this ends the alluvial
// image series of a partial stretch.
constexpr double kImagePairTolerance = 1e-5;

// Diffusion length squared in square feet after t time units of `days` days
// each: 4 T t / S, with T converted from gallons to cubic feet per day per foot.
inline double DiffusionLengthSquared(const AquiferInputs& aq, double days, double t) {
    return days * 4 * aq.transmissivity * t / (aq.specificYield * kGallonsPerCubicFoot);
}

inline double EndTime(std::size_t i, int stepLength) {
    return static_cast<double>(i + 1) * stepLength;
}

// The stretch after its unbounded ends are resolved. An unbounded end is moved
// to the point nearest the well (0) and the half line beyond it is counted as
// half of the whole-stream response.
struct Stretch {
    double z1 = 0.0;
    double z2 = 0.0;
    bool halfLine = false;
};

// Running state of the segment volume: the segment's rate at the start of the
// step (M) and its integral since time 0 (C), in time units.
struct SegmentVolume {
    double startRate = 0.0;
    double integral = 0.0;

    // Adds the step ending at t and returns the segment's average rate since 0.
    double Add(double endRate, double midRate, double stepLength, double t) {
        integral += StepVolume(endRate, startRate, midRate, stepLength);
        startRate = endRate;
        return integral / t;
    }
};

using WholeStream = void (*)(const AquiferInputs&, const StepTiming&, ErfcPair, std::span<double>,
                             std::span<double>);
using Segment = void (*)(const AquiferInputs&, const Stretch&, const StepTiming&, ErfcPair,
                         std::span<double>, std::span<double>);

// One implementation of every response form.
struct Forms {
    WholeStream singleWell;    // infinite aquifer and no-flow boundary
    WholeStream effectiveSdf;  // effective stream depletion factor
    WholeStream alluvial;      // alluvial aquifer
    Segment segmentInfinite;
    Segment segmentNoFlow;
    Segment segmentAlluvial;
};

// Fills both responses with 1, then with the form of the site's boundary
// condition and stream segment; throws std::invalid_argument when the two
// buffers differ in length.
void Dispatch(const Forms& forms, const AquiferInputs& aquifer, const StepTiming& timing,
              ErfcPair kernel, std::span<double> rateResponse, std::span<double> volumeResponse);

}  // namespace ruvola::responses
