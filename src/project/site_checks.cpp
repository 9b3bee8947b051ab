#include "project/site_checks.h"

#include "common/boundary_conditions.h"

namespace ruvola {

namespace {

double ParameterValue(const Site& site, SiteParameter parameter) {
    switch (parameter) {
        case SiteParameter::W:
            return site.distanceToParallelBoundary;
        case SiteParameter::B:
            return site.distanceToPerpendicularBoundary;
        case SiteParameter::T:
            return site.transmissivity;
        case SiteParameter::S:
            return site.specificYield;
        case SiteParameter::X:
            return site.distanceToStream;
        case SiteParameter::Sdf:
            return site.effectiveSdf;
    }
    return 0.0;
}

}  // namespace

std::string CheckSiteParameters(const Site& site) {
    for (int k = 0; k < kSiteParameterCount; ++k) {
        const auto parameter = static_cast<SiteParameter>(k);
        if (!UsesParameter(site.boundaryCondition, parameter)) continue;
        if (parameter == SiteParameter::B && !site.useStreamSegment) continue;
        const std::string problem =
            SiteParameterProblem(parameter, ParameterValue(site, parameter));
        if (!problem.empty()) return "Error in " + site.name + ": " + problem + ".";
    }
    return {};
}

}  // namespace ruvola
