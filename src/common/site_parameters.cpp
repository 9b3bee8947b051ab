/*
 * Checks the numbers that a site's computation reads and words the refusal. Both checks work
 * alike: they look up the parameter's name, refuse a value that is not finite, then apply that
 * parameter's range, and return an empty string or a message that starts with the name. They keep
 * no state, so calls can come in any order.
 */
#include "common/site_parameters.h"

#include <cmath>
#include <cstdio>

namespace ruvola {

namespace {

// The value as a message shows it: six significant digits, as the tables.
std::string ValueText(double value) {
    // The longest text "%g" makes of a finite double, such as "-1.79769e+308", has 13 characters,
    // so 32 leaves room.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string_view SiteParameterName(SiteParameter parameter) {
    switch (parameter) {
        case SiteParameter::W:
            return "distance from the stream to the boundary (W)";
        case SiteParameter::B:
            return "distance from the well to the boundary (B)";
        case SiteParameter::T:
            return "transmissivity (T)";
        case SiteParameter::S:
            return "specific yield (S)";
        case SiteParameter::X:
            return "distance from the well to the stream (X)";
        case SiteParameter::Sdf:
            return "effective SDF";
        case SiteParameter::Lambda:
            return "streambed conductance (lambda)";
        case SiteParameter::KPrime:
            return "aquitard vertical hydraulic conductivity (K')";
        case SiteParameter::BPrime:
            return "aquitard thickness (B')";
        case SiteParameter::BDoublePrime:
            return "distance from the streambed to the aquitard bottom (B'')";
        case SiteParameter::Sigma:
            return "aquitard specific yield (sigma)";
        case SiteParameter::StreamWidth:
            return "stream width (w)";
    }
    // Reached only for a code outside the enumeration; with no default above, a compiler can warn
    // about an enumerator left out.
    return "parameter";
}

std::string SiteParameterProblem(SiteParameter parameter, double value) {
    const std::string name(SiteParameterName(parameter));
    // Must come before the ranges: NaN compares false with every number, so "value <= 0.0" would
    // let it through.
    if (!std::isfinite(value)) return name + " is not a number";
    switch (parameter) {
        case SiteParameter::S:
        case SiteParameter::Sigma:
            // A fraction, not a percentage: 0.2 and 1 pass, 0 and 20 are refused.
            if (value <= 0.0 || value > 1.0)
                return name + " must be greater than 0 and at most 1, not " + ValueText(value);
            return {};
        case SiteParameter::Sdf:
            if (value < 0.0) return name + " must not be negative, not " + ValueText(value);
            return {};
        case SiteParameter::W:
        case SiteParameter::B:
        case SiteParameter::T:
        case SiteParameter::X:
        case SiteParameter::Lambda:
        case SiteParameter::KPrime:
        case SiteParameter::BPrime:
        case SiteParameter::BDoublePrime:
        case SiteParameter::StreamWidth:
            if (value <= 0.0) return name + " must be greater than 0, not " + ValueText(value);
            return {};
    }
    // A code outside the enumeration has no range, so any finite value passes.
    return {};
}

std::string_view ScheduleParameterName(ScheduleParameter parameter) {
    switch (parameter) {
        case ScheduleParameter::PrintoutInterval:
            return "number of time units between printouts";
        case ScheduleParameter::CycleCount:
            return "number of cycles";
        case ScheduleParameter::PeriodLength:
            return "length of the pumping period";
    }
    return "schedule value";
}

std::string ScheduleParameterProblem(ScheduleParameter parameter, double value) {
    const std::string name(ScheduleParameterName(parameter));
    if (!std::isfinite(value)) return name + " is not a number";
    // A period may be shorter than one unit: 0.5 passes here but is refused below.
    if (parameter == ScheduleParameter::PeriodLength) {
        if (value <= 0.0) return name + " must be greater than 0, not " + ValueText(value);
        return {};
    }
    // Holds for the printout interval and the cycle count. A whole number is not demanded: 1.5
    // passes.
    if (value < 1.0) return name + " must be at least 1, not " + ValueText(value);
    return {};
}

}  // namespace ruvola
