#pragma once

#include <string>
#include <vector>

#include "project/project.h"

// The output page's item list and what each entry stands for. The list is,
// in this order: every listed site (a site counted in at least one active
// output column), one "Total of LABEL" per active output column, then the four
// summaries "Total of Selection", "Recharge Summary", "CU of Ground Water
// Summary" and "Net Impact on Stream". Its companion, the year list, holds
// the year labels of the run window.

namespace ruvola {

enum class ItemCategory : int {
    Site = 0,         // index among the listed sites
    ColumnTotal = 1,  // index among the active output columns
    Summary = 2,      // summary index 0..3
};

struct OutputItem {
    ItemCategory category = ItemCategory::Site;
    int index = 0;
};

inline constexpr int kSummaryCount = 4;

// What list position `position` shows, for a list of `siteCount` sites and
// `columnCount` column totals.
OutputItem LocateItem(int position, int siteCount, int columnCount);

// Indexes into project.sites of the listed sites, in project order.
std::vector<int> ListedSites(const Project& project);

// Indexes into the project's output columns of the active ones, in order.
std::vector<int> ActiveColumns(const Project& project);

// The texts of the page's item list, in list order.
std::vector<std::string> OutputItemNames(const Project& project);

// The year labels of the year list: from the displayed run start year to
// the run end year.
std::vector<int> OutputYearLabels(const Project& project);

// Title line of a section: 0 "Diversions/Recharge (ac-ft)", 1
// "Depletions/Accretions (ac-ft)"; empty for any other.
std::string SectionTitle(int section);

// Label of summary `index` in `section` (without the unit): section 0
// "Total of Selection", "Recharge Summary", "CU of Ground Water Summary" and
// none for index 3; section 1 "Total of Selection", "Accretion Summary",
// "Depletion Summary", "Net Impact on Stream". Empty for an index outside.
std::string SummaryLabel(int section, int index);

// A site's name as an item label. Without `trimId` the name itself. With it,
// the first non-empty piece between commas, enclosed in double quotes (the
// name Ditch 4, north gives "Ditch 4"). A name made only of commas has no
// such piece; it is then enclosed in double quotes whole, so that the site
// keeps a label and the exchange import reads its name back unchanged. An
// empty name stays empty (the item is skipped).
std::string ItemLabelText(const std::string& name, bool trimId);

}  // namespace ruvola
