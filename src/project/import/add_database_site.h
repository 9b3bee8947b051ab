#pragma once

#include <string>

#include "project/project.h"

// The merge step of the database import: one distinct row of the mapped
// table, already in the project's units, added to or updated in the project.

namespace ruvola {

// One row of the mapped database table. A number is -1 when its column was
// skipped or the row holds no value there.
struct DatabaseSiteRecord {
    std::string name;
    std::string description;
    double distanceToParallelBoundary = -1;       // W, feet
    double distanceToPerpendicularBoundary = -1;  // B, feet
    double effectiveSdf = -1;                     // SDF, days
    double specificYield = -1;                    // S, dimensionless
    double transmissivity = -1;                   // T, gallons per day per foot
    double distanceToStream = -1;                 // X, feet
};

// Adds or updates the site that the record stands for and returns its index.
//   - The site is the first whose trimmed name equals the record's trimmed
//     name; failing that, the first whose name's first comma-separated part
//     (the whole name when it has no comma) reads as a number of at least 1
//     whose integer part equals the integer part of the record's name read
//     as a number ("12" and "12.4" find "0012, North ditch").
//   - Found: a non-empty description replaces the site's, and each of the
//     six numbers replaces the site's value when it is positive.
//   - Not found: a new site with the record's name and the description
//     "imported from DB" (Project::AddSite) takes all six numbers as they
//     are, -1 included, and the boundary condition the record describes:
//     Effective SDF with an SDF, else Infinite Aquifer with an X, else
//     Alluvial Aquifer with a W, else No Flow.
int AddDatabaseSite(Project& project, const DatabaseSiteRecord& record);

}  // namespace ruvola
