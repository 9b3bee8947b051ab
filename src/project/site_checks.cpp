#include "project/site_checks.h"

#include "common/boundary_conditions.h"
#include "project/site_parameter_field.h"

namespace ruvola {

std::string CheckSiteParameters(const Site& site) {
    if (FindBoundaryCondition(site.boundaryCondition) == nullptr) {
        return "Error in " + site.name + ": boundary condition " +
               std::to_string(static_cast<int>(site.boundaryCondition)) + " is unknown.";
    }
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
