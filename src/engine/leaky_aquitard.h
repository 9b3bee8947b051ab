#pragma once

#include <span>

#include "engine/streambed_resistance.h"

// Stream depletion by a well in an aquifer under an aquitard (a
// semiconfining layer) in which the stream sits: the stream loses water to
// the aquitard through its bed, and the aquitard, drained from below by the
// pumping, passes water down to the aquifer. For pumping at a constant rate
// of 1 from time 0 the fraction the stream loses after t is
//   e(t) = e5(t) - lambda' integral_0^1 F(alpha) G(alpha) d alpha,
// e5 the streambed-resistance fraction (streambed_resistance.h) with the
// conductance lambda = K' w / B'', lambda' = lambda d / T, and with
// t' = T t / (S d^2), kappa = K' t / (B' S), eps = S / sigma:
//   F(alpha) = sqrt(t'/pi) exp(-1/(4 t' alpha^2)) - (alpha t' lambda'/2)
//              exp(lambda'/2 + t' alpha^2 lambda'^2/4)
//              erfc(alpha lambda' sqrt(t')/2 + 1/(2 alpha sqrt(t'))),
//   G(alpha) = the probability that a Poisson count of mean
//              q = kappa alpha^2 exceeds one of mean p = eps kappa (1 - alpha^2)
//            = 1/2 [1 - exp(-(p+q)) I0(2 sqrt(pq)) + (q-p)/(p+q)
//                   sum_n C(2n,n) P(2n+1, p+q) (sqrt(pq)/(p+q))^(2n)].
// As the aquitard thickens (kappa -> 0) G vanishes and e is e5.
//
// How it is computed. lambda' F(alpha) is the derivative in alpha of
// Psi(alpha) = e5 with a -> a/alpha and b -> b alpha (a, b as in e5), so
// integrating by parts, with Psi(0) = 0, Psi(1) = e5 and G(1) = 1 - exp(-kappa):
//   e(t) = exp(-kappa) e5 + integral_0^1 Psi(alpha) g(alpha) d alpha,
//   g = dG/d alpha = 2 kappa alpha exp(-(sqrt p - sqrt q)^2)
//                    [e^-x I0(x) + eps q e^-x I1(x) / (x/2)],  x = 2 sqrt(pq),
// a sum of positive terms where the form above subtracts nearly equal ones
// (its series for G alone cancels to nothing once p exceeds q by a few
// units). The integral is taken over theta with alpha = cos theta, which
// removes the square root of 1 - alpha^2 from the integrand, by adaptive
// Gauss-Kronrod (7, 15) quadrature: panels split at the front of g
// (alpha^2 = eps / (1 + eps), width 1/sqrt(kappa (1 + eps)) in theta) and at
// the edge of Psi near alpha = 1 (width 1/a), the panel of largest error
// bisected until the estimated error is below 1e-13 of e (at most 200
// panels). Past kappa = 1e24 the front is narrower than the arithmetic can
// follow and g is taken as its limit, a unit step at the front (e = Psi
// there, to within 1e-12); an eps above 1e16 is taken as 1e16 (the front is
// then at alpha = 1 to within a double).
//
// Over a run's time grid the rate is not integrated afresh at every step:
// log(e / e5), smooth in log t, is sampled at Chebyshev points and fitted by
// Chebyshev polynomials on panels of log t (chebyshev_panels.h) to within
// 1e-13, and e is e5 x exp(that fit): a few hundred integrations for a
// daily run over fifty years. The volume fraction is then
//   v(t) = v5(t) - (1/t) integral_0^t (1 - e/e5) e5 d tau,
// v5 the streambed's exact mean (streambed_resistance.h), the integral by
// Gauss-Legendre panels in log t short enough for the steepness of e5 there.
// The rate is within about 1e-12 of its value, relative, and so is the
// volume (its time integral adds under 1e-15): well below the 1e-10 the
// volume is held to against a fine integration of the rate over time.
//
// Units: t in days, T in square feet per day, S and sigma dimensionless, the
// distances d, B', B'' and the stream width w in feet, K' in feet per day.

namespace ruvola {

struct LeakyAquitardAquifer {
    double transmissivity = 0.0;             // T, square feet per day
    double storativity = 0.0;                // S of the pumped aquifer
    double distance = 0.0;                   // d, feet from the well to the stream
    double aquitardConductivity = 0.0;       // K', vertical, feet per day
    double aquitardThickness = 0.0;          // B', saturated, feet
    double streambedToAquitardBottom = 0.0;  // B'', feet
    double aquitardSpecificYield = 0.0;      // sigma
    double streamWidth = 0.0;                // w, feet
};

// The rate fraction e at t days by the direct integration (positive finite
// parameters; any of them as large or as small as a double goes gives a
// result in [0, e5]). t <= 0 gives 0.
double LeakyAquitardRate(const LeakyAquitardAquifer& aquifer, double tDays);

// Both fractions at each of the times (days, in any order, repeats allowed;
// times not above 0 give 0; the three spans of one length), fitted over the
// times as above. Costs a few hundred direct integrations whatever the
// number of times; a function that will not fit (absurd parameters, whose
// samples carry noise above the tolerance) stops the refinement at 4096 of
// them.
void LeakyAquitardFractions(const LeakyAquitardAquifer& aquifer, std::span<const double> tDays,
                            std::span<double> rate, std::span<double> volume);

// Both fractions at one time (by the fit up to that time), with the
// parameters in the order t, T, S, d, K', B', B'', sigma, w.
DepletionFractions LeakyAquitard(double tDays, double transmissivityFt2PerDay, double storativity,
                                 double distanceFeet, double aquitardConductivity,
                                 double aquitardThickness, double streambedToAquitardBottom,
                                 double aquitardSpecificYield, double streamWidth);

}  // namespace ruvola
