#pragma once

#include "project/project.h"

// Steps shared by the merge commands before an imported project's sites
// are merged into the open one.

namespace ruvola {

// When the imported period starts before or ends after the open project's,
// asks "Expand period of record to include new project?". Yes changes the
// open project's period to cover both (ChangePeriod); a side without
// forecasting moves its historical year along. Nothing is asked when the
// imported project has no period, or when both together would span more
// than a project may hold (only the overlapping years are then merged).
// Returns whether the period changed.
bool OfferPeriodExpansion(Project& open, const Project& imported);

// Gives the imported project the open project's time units, whichever they
// are, so that their sites' units agree; a daily or monthly scale also
// retypes the imported series so that they line up year by year. An open
// project without units (none chosen yet) leaves the imported one as it is.
void AlignTimeUnits(Project& imported, const Project& open);

}  // namespace ruvola
