#pragma once

#include <string>
#include <string_view>

// The aquifer parameters a site's boundary condition can use, and the values
// the physics allows for each. The wells tables refuse a value outside its
// range in a cell the condition uses, and the model run refuses a site that
// holds one, so that a hand-edited file cannot turn into a wrong number.

namespace ruvola {

enum class SiteParameter : int {
    W = 0,         // distance from the stream to the parallel no-flow boundary, feet
    B,             // distance from the well to the perpendicular no-flow boundary, feet
    T,             // transmissivity, gallons per day per foot
    S,             // specific yield, dimensionless
    X,             // distance from the well to the stream, feet
    Sdf,           // effective stream depletion factor, days
    Lambda,        // streambed conductance, feet per day
    KPrime,        // aquitard vertical hydraulic conductivity K', feet per day
    BPrime,        // aquitard saturated thickness B', feet
    BDoublePrime,  // distance from the streambed to the aquitard's bottom B'', feet
    Sigma,         // aquitard specific yield, dimensionless
    StreamWidth,   // stream width w, feet
};

inline constexpr int kSiteParameterCount = 12;

// The parameter's name in messages: "transmissivity (T)".
std::string_view SiteParameterName(SiteParameter parameter);

// Empty when the value is one the parameter can take; otherwise why not,
// naming the parameter ("transmissivity (T) must be greater than 0, not
// -140000"). Every parameter refuses a value that is not finite; S and the
// aquitard's sigma must be above 0 and at most 1; the effective SDF must not
// be negative (0 is a well on the stream); every other must be above 0.
std::string SiteParameterProblem(SiteParameter parameter, double value);

}  // namespace ruvola
