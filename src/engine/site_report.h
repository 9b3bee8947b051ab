#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "project/site.h"
#include "timeseries/calendar.h"

// The report block of one site: its pumping schedule and its stream depletion
// per step, as the model output file holds it for every site shown in output
// (one block per site, in the order of the project's sites).

namespace ruvola {

// "(days)", "(weeks)", "(months)" or "(years)"; empty for any other code.
const char* TimeUnitLabel(TimeUnits units);

// A number as the report writes it: general notation with 16 significant
// digits ("%.16g"), whatever the stream's or the process's locale.
std::string ReportNumber(double value);

// Appends the site's block to `out`:
//   "Pumping Schedule"
//   the schedule header, naming the time unit and `volumeUnits`
//   one row per expanded record (stored records x cycleCount): its number from
//     1, then Q, length, cumulative time, volume pumped this period and
//     cumulative volume pumped, each after " \t "; a record the last run did
//     not reach (a site changed since) is written as zeros
//   "Stream Depletion"
//   the depletion header
//   one row per depletion step: time, rate, cumulative volume and volume this
//     step, separated by tabs (the percentage columns are not written)
// Lines end in "\n". Stream state (precision, flags) is left as it was. A
// block is independent of every other, so blocks can be written apart and
// joined in site order.
void WriteSiteReport(const Site& site, std::ostream& out);

// The same block as a text.
std::string SiteReport(const Site& site);

// The most characters the site's block can take (its exact length is known
// only once written), and the block written at `out`, which must have that
// much room; returns the end of the text. For writers that keep their own
// buffers: a daily site over decades takes megabytes.
std::size_t SiteReportRoom(const Site& site);
char* WriteSiteReportText(const Site& site, char* out);

}  // namespace ruvola
