#pragma once

#include <vector>

#include "output/output_items.h"
#include "project/project.h"

// The values the output tables and charts show, read from a project's run
// results with one sign convention: water the stream gains or that is put
// into the aquifer is positive (recharge, accretion), water taken is
// negative (consumptive use of ground water, depletion). Volumes are
// acre-feet per month or per day.
//
// Arguments: `section` 0 diversions/recharge, 1 depletions/accretions;
// `decimals` the decimal places to round to (negative: no rounding); `year`
// a year label of the project's year type; `month` a month index 0..11 in
// year-type order; `day` a day index 0..30, or -1 for the whole month. A
// series read at its own scale answers a whole month of a daily series with
// the month's sum.
//
// Each returns the missing value (-999) when there is nothing to show, and
// raises the series' ItemError or DataError where the date cannot be read (a
// day past the month's end, a year outside the run); the writers take those
// as missing too. A zero is returned as +0.

namespace ruvola {

// Section 0: the site's volume pumped (a well, negated) or recharged;
// section 1: minus its depletion volume.
double SiteValue(const Site& site, YearType yearType, int section, int decimals, int year,
                 int month, int day);

// Totals of active output column `column` (counted among the active
// columns): section 0 minus the pumped volume of its sites, section 1 minus
// their depletion. Missing when the project holds no totals for it.
double OutputColumnValue(const Project& project, int column, int section, int decimals, int year,
                         int month, int day);

// Summary `index` (0 Total of Selection, 1 Recharge/Accretion, 2 CU of Ground
// Water/Depletion, 3 Net Impact; see SummaryLabel) of the project's totals.
// Summary 3 has no section-0 value (missing).
double SummaryValue(const Project& project, int index, int section, int decimals, int year,
                    int month, int day);

// The value of one item of the output page's list, the way the tables show
// it: a site (`item.index` among the listed sites, `listedSites` from
// ListedSites), a column total or a summary. A date the series cannot supply
// (a day past the month's end, a year outside the run) is missing here
// rather than an error.
double ReadItemValue(const Project& project, const std::vector<int>& listedSites, OutputItem item,
                     int section, int decimals, int year, int month, int day);

// Gives the project's totals the time types a table at this scale adds into
// and reads from, and the run window's years: in a monthly project shown
// monthly every item is monthly; in a daily project the selection totals
// (items 0 and 1) are monthly or daily as shown and the run totals stay
// daily. Every item sums. Other combinations keep their time types.
void PrepareSelectionTotals(Project& project, bool daily);

}  // namespace ruvola
