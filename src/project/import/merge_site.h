#pragma once

#include "project/site.h"

namespace ruvola {

// Copies an imported site into `site`: every parameter, the pumping type,
// the time units, the results of the last run and both unit response
// functions are replaced by the source's. The record series (pumping
// records, well and recharge records, record metadata and output) are
// merged: in the years both hold, every value the source has replaces the
// site's; other years keep the site's values. The output flags are replaced
// only when both sites have as many.
//
// The site takes the source's time units and type first (its series are
// retyped and the series of its new type dimensioned), so a well merged
// from a recharge site receives the recharge records. A series whose items
// still differ in time type from the source's is left as it was.
void MergeSite(Site& site, const Site& source);

}  // namespace ruvola
