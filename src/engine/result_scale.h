#pragma once

#include "project/site.h"

// Bringing a site's results to the project's time scale. A site of a monthly
// project may run in daily steps (real month lengths), and a unit-response
// site of a daily project with only a monthly response runs in monthly steps;
// the model output file and every table then want one row per project step.
//
// Each result column is converted by what it measures:
//   per-step volumes (depletion this step, volume pumped this period): summed
//     when days fold into a month, shared evenly when a month splits into days;
//   rates (depletion rate, Q, gallons per minute): averaged over the days when
//     folding, copied to every day when splitting;
//   lengths: the last day's when folding, 1 when splitting;
//   cumulative columns (depletion volume, volume pumped, time): the running
//     sums of their per-step column (of the lengths, for the time) over the
//     converted rows from the start of the window;
//   the percentage columns: 0 (they describe a single pumping record).
// Both walk the calendar months of the years firstYear..lastYear; a site with
// fewer rows than days (or months) converts what it has.

namespace ruvola {

// Daily rows become one row per calendar month; a month's row carries the
// month's number from 1 across the window as its time.
void FoldDailyResultsIntoMonths(Site& site, int firstYear, int lastYear);

// Monthly rows become one row per day of the month; days are numbered from 1
// across the window.
void SplitMonthlyResultsIntoDays(Site& site, int firstYear, int lastYear);

}  // namespace ruvola
