#pragma once

#include <vector>

#include "project/project.h"

// The values of the export tables as arrays, for callers that compute with
// them rather than print them (the Python module): every item of the output
// page's list, one value per step of the run window, at full precision. They
// are the values quarnet_export writes with every item and year selected and
// no rounding, read by the same writer, so the "Total of Selection" is that
// of the whole list.

namespace ruvola {

struct OutputSeries {
    // The first day of each step, as days since 1970-01-01: every day of the
    // run window's years (daily), or the first day of every month (monthly),
    // in the year type's order.
    std::vector<long long> stepStarts;
    // One series per position of the item list (OutputItemNames), each as
    // long as stepStarts; the missing value (-999) where the table shows
    // "---". Empty for an item the section does not show ("Net Impact on
    // Stream" has no diversion/recharge values; a site without a name is
    // never shown).
    std::vector<std::vector<double>> items;
};

// The values of `section` (0 "Diversions/Recharge (ac-ft)", 1
// "Depletions/Accretions (ac-ft)") at the daily or monthly scale. The
// project must hold a Modified-mode run's results; `daily` asks for a daily
// project's days. Uses the project's run totals as the writers do (its
// selection totals are scratch space).
OutputSeries ReadOutputSeries(Project& project, int section, bool daily);

}  // namespace ruvola
