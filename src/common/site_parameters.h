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

// The numbers of a site's pumping schedule that its computation reads
// besides the aquifer parameters: the schedule tables refuse a value outside
// its range, and the model run refuses a site that holds one.
enum class ScheduleParameter : int {
    PrintoutInterval,  // time units between printouts: the step of the output
    CycleCount,        // how many times the schedule repeats
    PeriodLength,      // an Original-mode pumping period's length, in time units
};

// The parameter's name in messages: "number of cycles".
std::string_view ScheduleParameterName(ScheduleParameter parameter);

// Empty when the value is one the parameter can take; otherwise why not
// ("number of cycles must be at least 1, not 0"). The printout interval and
// the cycle count must be at least 1 (with none the run has no step or
// nothing to repeat, and writes no depletion at all); a period must last
// longer than 0 (a part of a unit counts as a whole one); none may be other
// than a finite number.
std::string ScheduleParameterProblem(ScheduleParameter parameter, double value);

}  // namespace ruvola
