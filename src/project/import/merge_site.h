#pragma once

#include <string>
#include <vector>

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
// still differ in number or time type from the source's is left as it was:
// its name ("pumping records", "well records", "recharge records", "record
// metadata", "output") is returned, so the user can be told.
std::vector<std::string> MergeSite(Site& site, const Site& source);

// The series the merge commands left as they were, site by site.
class UnmergedSeries {
  public:
    // Notes the series MergeSite returned for the site now named `site`.
    void Add(const std::string& site, const std::vector<std::string>& series);
    bool Empty() const { return lines_.empty(); }
    // The message naming every site and its series; empty when there are
    // none.
    std::string Message() const;

  private:
    std::vector<std::string> lines_;
};

}  // namespace ruvola
