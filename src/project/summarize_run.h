#pragma once

#include "project/project.h"

// The project totals of a model run, built from the per-site results after
// they have been read back from the model output file.

namespace ruvola {

// In a Modified project with at least one site, rebuilds `summary` and
// `customSummaries` over the run window runStartYear..runEndYear at the
// project's time scale (daily or monthly), one value per step:
//   summary item 2  minus the volume pumped by wells
//           item 3  minus the depletion of wells
//           item 4  the volume of recharge sites
//           item 5  minus the depletion of recharge sites (accretion > 0)
//           item 6  minus the depletion of all sites (the net impact on the
//                   stream; negative when the stream loses water)
// over the sites shown in output; items 0 and 1 (the output writers'
// selection totals) are only given the same years. `customSummaries` gets
// one series per active output column, in column order: item 0 the pumped
// volume of the sites counted in it (recharge with its sign reversed), item 1
// minus their depletion. Volumes are acre-feet per step, read from each
// site's `output` item 0 (volume pumped; missing counts as 0) and its
// depletion rows' volume this step, position by position; a site with fewer
// values than the window adds nothing past its last one. Any other project is
// left as it is.
void SummarizeRun(Project& project);

}  // namespace ruvola
