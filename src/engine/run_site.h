#pragma once

#include <vector>

#include "common/enums.h"
#include "engine/erfc_pair.h"
#include "engine/superposition.h"
#include "project/site.h"

// The depletion computation of one site, the same in both project modes: the
// site's pumping records (a rate held for a number of time units each) are cut
// into equal steps and the stream's response to a unit rate is superposed over
// them, every record a rate switched on at its start and off at its end.

namespace ruvola {

// The unit response function a site runs on: the daily list for a site in
// days, the monthly list otherwise.
const std::vector<double>& SelectUrf(const Site& site);

// Computes one site and replaces its results.
//
// Reads: pumpingRecords (q and delt), cycleCount, printoutInterval, timeUnits,
// pumpingType, the aquifer parameters and boundary condition, and for a
// unit-response-function site the list SelectUrf gives.
// Writes: `schedule` (one entry per expanded record: q, length, whole
// cumulative time, volume pumped and its running sum in acre-feet),
// `depletion` (one row per step: end time, depletion rate in gallons per
// minute, cumulative depletion and the depletion of the step in acre-feet; the
// two percentage columns only when there is exactly one expanded record, else
// 0), `volumeUnits` ("acre-feet") and `output` (item 0 at flat position i the
// volume pumped of expanded record i, 0 past the last record; item 1 the
// depletion of step i; positions past the series' stored values are dropped).
// In the Original mode `output` is first made one stored year of one value
// per step; in the Modified mode the caller has dimensioned it to the run
// window. There are no rows (and `output` is left as it is) when
// printoutInterval is below 1 or the schedule has no whole step.
//
// A well's depletion is positive, a recharge site's negative; pumped volumes
// keep the sign of q. `useAverage` false makes a monthly Modified-mode site run
// on the actual lengths of its months (a month's volume pumped in is then the
// month's volume out); true, or any other site, uses the nominal length of the
// site's time unit. `kernel` is the complementary error function variant the
// project chose. `superpose` is the superposition step (the direct sum unless
// a caller puts an equivalent one in its place); a unit-response-function site
// is convolved with its list instead, and its depletion rate stays 0.
// SuperposeFast selects the whole fast path: the unit responses by
// ComputeResponsesFast and the unit-response convolution by ConvolveUrfFast as
// well. Any other superposition, SuperposeDirect above all, runs the literal
// arithmetic throughout, which is the reference the fast path is held to.
//
// A schedule past the size limits of site_limits.h (expanded records or
// steps) throws SiteComputationError before anything is allocated for it, as
// does an alluvial image series that does not end within its limit.
void RunSite(Site& site, bool useAverage, ErfcPair kernel, DisplayMode mode,
             Superposition superpose = &SuperposeDirect);

// Throws SiteComputationError when the site's schedule, as it stands, is past
// the size limits: its stored records times its cycles, or its steps.
void CheckScheduleSize(const Site& site);

}  // namespace ruvola
