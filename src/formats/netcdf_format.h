#pragma once

#include "formats/export_format.h"

// NetCDF (CF-1.8), for scripts (xarray, R, MATLAB) and basins too large for
// text. One file holds the selection at full precision:
//
//   dimensions  time, item, nv (2)
//   time(time)             days since the first step's date, standard calendar,
//                          the start of each step (a day or a calendar month)
//   time_bnds(time, nv)    each step's start and end
//   item_name(item)        the item list's names (sites, column totals,
//                          summaries), strings
//   diversion_recharge(item, time), depletion_accretion(item, time)
//                          acre-feet per step, the signs of the export's two
//                          sections (absolute values with "Depletions are
//                          Positive"), _FillValue -999 where there is none
//   boundary_condition(item), transmissivity(item), specific_yield(item),
//   distance_to_stream(item)
//                          the sites' aquifer parameters (empty or -999 for
//                          a total or a summary)
//   global attributes      title (the project file's name), year_type,
//                          run_time, Conventions
//
// The data are chunked by item and deflated, and written item by item, so
// that memory does not grow with the number of sites.

namespace ruvola {

const ExportFormat& NetCdfExportFormat();

}  // namespace ruvola
