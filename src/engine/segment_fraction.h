#pragma once

// Depletion of a finite stretch of a straight stream.
//
// A well at distance x (feet) from the stream, pumping at a unit rate, takes
// from the stream line element at z (feet along the stream, measured from the
// point nearest the well) the share (x/pi) exp(-(x^2 + z^2)/D) / (x^2 + z^2) dz,
// D being the diffusion length squared (square feet). Over the whole line these
// shares add up to erfc(x / sqrt(D)).

namespace ruvola {

// The fraction of a unit pumping rate that the stretch from a to b (feet along
// the stream) loses: the integral above by Simpson's rule on 40 to 100
// intervals. Negative when b < a. Returns 0 for a well on the stream line
// (x = 0), where the leading factor x vanishes and the integrand is singular.
// Allocates nothing.
double SegmentFraction(double a, double b, double x, double diffusionLengthSquared);

}  // namespace ruvola
