#pragma once

// The complementary error function pair that every analytic stream response is
// built from. For a dimensionless distance u = a / sqrt(D) between a well and a
// stream line (a in feet, D the diffusion length squared in square feet):
//   rate   = erfc(u), the fraction of a unit pumping rate the stream loses at time t;
//   volume = (1 + 2u^2) erfc(u) - 2u exp(-u^2) / sqrt(pi), the time average of
//            that fraction from 0 to t.
// Two interchangeable evaluations exist; a project chooses one, and its stored
// results depend on which, so both keep their exact arithmetic.

namespace ruvola {

struct ErfcValues {
    double rate = 0.0;    // erfc(u)
    double volume = 0.0;  // time average of erfc over the elapsed time
};

// The kernel a computation is handed: one of the two functions below.
using ErfcPair = ErfcValues (*)(double u);

// Power series of erf, summed until a term falls to 1e-14. Loses accuracy to
// cancellation as u grows, so it gives 0 and 0 above u = 3.9.
ErfcValues SeriesErfcPair(double u);

// The series below u = 2 and a continued fraction of erfc from 2 on: accurate
// in the tail, where the series is not. Gives 0 only once exp(-u^2) underflows.
ErfcValues FractionErfcPair(double u);

// The kernel a project asks for with its "use new error function" setting.
inline ErfcPair SelectErfcPair(bool useNewErrorFunction) {
    return useNewErrorFunction ? &FractionErfcPair : &SeriesErfcPair;
}

}  // namespace ruvola
