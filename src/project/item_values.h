#pragma once

#include <span>
#include <vector>

#include "timeseries/time_data.h"

// Bulk access to one stored item of a series by flat index (every stored year
// in order), for the engine's loops: reading a site's records into a plain
// vector once costs one pass, where a date or flat-index read per value would
// locate the year again every time.

namespace ruvola {

// The stored values of `item`, first year first. Computed items (beyond the
// stored ones) are not reachable here. GenericError "Invalid item." for a bad
// item.
std::vector<double> ItemValues(const TimeData& series, int item);

// Writes values[i] at flat index i of `item`, for every i below both the
// number of values and the item's stored values (positions past the stored
// ones are dropped). Returns the number written.
int WriteItemValues(TimeData& series, int item, std::span<const double> values);

}  // namespace ruvola
