#pragma once

// Stream depletion through a resistive streambed: a fully penetrating,
// straight stream in an infinite aquifer that it reaches only through a
// streambed of conductance lambda (the streambed's vertical conductivity
// times the stream's width over the streambed's thickness, per unit length of
// stream). For pumping at a constant rate of 1 from time 0, the fraction of
// that rate the stream loses after t is
//   e(t) = erfc(a) - exp(-a^2) erfcx(a + b),
//   a = sqrt(S d^2 / (4 T t)), b = sqrt(lambda^2 t / (4 S T)),
// which tends to the infinite aquifer's erfc(a) as lambda grows without bound
// and to 0 as it vanishes. With lambda = 2T/L it is the same curve written
// with a streambed leakance L.
//
// Units: t in days, T in square feet per day, S dimensionless, d (the
// distance from the well to the stream) in feet, lambda in feet per day.

namespace ruvola {

// The rate fraction of a unit pumping rate, and its average since pumping
// began (so that the depleted volume is rate x t x volume).
struct DepletionFractions {
    double rate = 0.0;
    double volume = 0.0;
};

// Both fractions at t, for positive finite arguments (any of them may be as
// large or as small as a double goes: a, b and the results stay finite and
// in [0, 1]). t = 0 gives 0 and 0.
DepletionFractions StreambedResistance(double tDays, double transmissivityFt2PerDay,
                                       double storativity, double distanceFeet,
                                       double conductanceFeetPerDay);

// The same in the dimensionless a and b above (both >= 0, +inf allowed).
//
// The volume is the exact time average, integrated in closed form:
//   volume = exp(-a^2) [4 J2 - (2/b) J1 + (J0 - erfcx(a + b)) / b^2],
// J_n = exp(a^2) i^n erfc(a) (ScaledRepeatedErfc). As b grows it tends to the
// infinite aquifer's (1 + 2a^2) erfc(a) - 2a exp(-a^2) / sqrt(pi).
//
// Where b is small beside a (tau = 2b J1/J0 small), both closed forms are
// differences of nearly equal terms, and the Taylor series of erfcx about a is
// summed instead: rate = exp(-a^2) 2b sum_(n>=1) (-2b)^(n-1) J_n and
// volume = exp(-a^2) 8b sum_(n>=3) (-2b)^(n-3) J_n, whose terms shrink by a
// factor tau or faster. The volume switches at tau = 0.5 (the closed form
// then loses at most about 6 bits to cancellation, the series needs at most
// 60 terms), the rate at tau = 0.1 (at most 4 bits, 18 terms). Both results
// are within about 1e-14 of their value, relative (see ScaledRepeatedErfc);
// a above 27.3, where exp(-a^2) underflows, gives 0 and 0.
DepletionFractions StreambedFractions(double a, double b);

// The rate fraction alone, as StreambedFractions gives it.
double StreambedRate(double a, double b);

// The conductance (feet per day) of a streambed described by its leakance L
// (feet): lambda = 2T / L, T in square feet per day.
inline double ConductanceFromLeakance(double transmissivityFt2PerDay, double leakanceFeet) {
    return 2 * transmissivityFt2PerDay / leakanceFeet;
}

}  // namespace ruvola
