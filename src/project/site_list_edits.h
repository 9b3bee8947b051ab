#pragma once

#include <memory>
#include <string>

#include "project/custom_output_list.h"
#include "project/project_change.h"

// The edits of a project's list of sites and of the output columns they are
// shown in. Each makes its change and returns it (see project_change.h).

namespace ruvola {

// Appends a new site as Project::AddSite does; undo removes it again.
std::unique_ptr<ProjectChange> AddSite(Project& project, const std::string& name,
                                       const std::string& description);

// Removes site `index`, keeping it to put back on undo. Null when there is no
// such site.
std::unique_ptr<ProjectChange> RemoveSite(Project& project, int index);

// Orders the sites by name, byte by byte, so upper-case letters come before
// lower-case ones (sites of equal names keep their order). Undo puts every
// site back where it was. Null when the sites are in that order already.
std::unique_ptr<ProjectChange> SortSitesByName(Project& project);

// Sets every site's first output flag (sites without flags are left alone).
// Undo gives each site the flag it had. Null when every flag is set already.
std::unique_ptr<ProjectChange> ShowAllSitesInOutput(Project& project);

// Replaces the output columns and gives every site one flag per column
// (flags added are off); undo gives the columns and every site's flags back.
std::unique_ptr<ProjectChange> ChangeCustomOutputs(Project& project,
                                                   const CustomOutputList& columns);

}  // namespace ruvola
