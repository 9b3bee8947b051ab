/*
 * Merges a database record into a project. AddDatabaseSite looks for a site by name, then by
 * leading number. A match is updated only with the values the record really has, while an
 * unmatched record becomes a new site that takes them all and gets a boundary condition derived
 * from them. Either way the caller receives the site's index.
 */
#include "project/import/add_database_site.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "project/import/text_fields.h"

namespace ruvola {

namespace {

// The text read as a number with stream extraction, truncated to an
// integer; nothing when it does not start with a finite number.
std::optional<double> IntegerPart(const std::string& text) {
    std::istringstream in(text);
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value)) return std::nullopt;
    return std::trunc(value);
}

// Exact names are tried over the whole list first, so a site that merely shares the number cannot
// win over a later one with the same name. Returns -1 when neither pass matches.
int FindDatabaseSite(const Project& project, const std::string& name) {
    const std::string wanted = Trim(name);
    const int count = static_cast<int>(project.sites.size());
    for (int k = 0; k < count; ++k) {
        if (Trim(project.sites[static_cast<size_t>(k)].name) == wanted) return k;
    }
    // Text that is no number reads as 0 and so matches nothing: every
    // number that may match is at least 1.
    const std::optional<double> number = IntegerPart(wanted);
    if (!number || *number < 1) return -1;
    for (int k = 0; k < count; ++k) {
        const std::string& siteName = project.sites[static_cast<size_t>(k)].name;
        // Without a comma the whole name is read. A wanted "12.7" becomes 12 and matches "12,
        // North", and also "12 North", since extraction stops at the blank.
        const std::optional<double> id = IntegerPart(siteName.substr(0, siteName.find(',')));
        if (id && *id >= 1 && *id == *number) return k;
    }
    return -1;
}

// The first value above -1 decides, so 0 counts as given: an effective SDF of 0 wins over a stream
// distance of 500.
BoundaryCondition NewSiteBoundary(const DatabaseSiteRecord& record) {
    if (record.effectiveSdf > -1) return BoundaryCondition::EffectiveSdf;
    if (record.distanceToStream > -1) return BoundaryCondition::InfiniteAquifer;
    if (record.distanceToParallelBoundary > -1) return BoundaryCondition::AlluvialAquifer;
    return BoundaryCondition::NoFlow;
}

// Zero and negative values leave the site's present value alone.
void ReplaceWhenPositive(double& field, double value) {
    if (value > 0) field = value;
}

}  // namespace

int AddDatabaseSite(Project& project, const DatabaseSiteRecord& record) {
    int index = FindDatabaseSite(project, record.name);
    if (index >= 0) {
        Site& site = project.sites[static_cast<size_t>(index)];
        if (!record.description.empty()) site.description = record.description;
        ReplaceWhenPositive(site.distanceToParallelBoundary, record.distanceToParallelBoundary);
        ReplaceWhenPositive(site.distanceToPerpendicularBoundary,
                            record.distanceToPerpendicularBoundary);
        ReplaceWhenPositive(site.effectiveSdf, record.effectiveSdf);
        ReplaceWhenPositive(site.specificYield, record.specificYield);
        ReplaceWhenPositive(site.transmissivity, record.transmissivity);
        ReplaceWhenPositive(site.distanceToStream, record.distanceToStream);
        return index;
    }
    index = project.AddSite(record.name, "imported from DB");
    Site& site = project.sites[static_cast<size_t>(index)];
    site.distanceToParallelBoundary = record.distanceToParallelBoundary;
    site.distanceToPerpendicularBoundary = record.distanceToPerpendicularBoundary;
    site.effectiveSdf = record.effectiveSdf;
    site.specificYield = record.specificYield;
    site.transmissivity = record.transmissivity;
    site.distanceToStream = record.distanceToStream;
    // Set only for a new site; an updated one keeps its boundary condition even when its distances
    // change.
    site.boundaryCondition = NewSiteBoundary(record);
    return index;
}

}  // namespace ruvola
