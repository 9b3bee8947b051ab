#include "project/site_checks.h"

#include "common/boundary_conditions.h"

namespace ruvola {

double Site::*SiteParameterField(SiteParameter parameter) {
    switch (parameter) {
        case SiteParameter::W:
            return &Site::distanceToParallelBoundary;
        case SiteParameter::B:
            return &Site::distanceToPerpendicularBoundary;
        case SiteParameter::T:
            return &Site::transmissivity;
        case SiteParameter::S:
            return &Site::specificYield;
        case SiteParameter::X:
            return &Site::distanceToStream;
        case SiteParameter::Sdf:
            return &Site::effectiveSdf;
    }
    return &Site::transmissivity;  // not reached: every parameter is named above
}

std::string CheckSiteParameters(const Site& site) {
    for (int k = 0; k < kSiteParameterCount; ++k) {
        const auto parameter = static_cast<SiteParameter>(k);
        if (!UsesParameter(site.boundaryCondition, parameter)) continue;
        if (parameter == SiteParameter::B && !site.useStreamSegment) continue;
        const std::string problem =
            SiteParameterProblem(parameter, site.*SiteParameterField(parameter));
        if (!problem.empty()) return "Error in " + site.name + ": " + problem + ".";
    }
    return {};
}

}  // namespace ruvola
