#pragma once

#include "timeseries/calendar.h"
#include "timeseries/unit_constants.h"

// Shorthands many tests use. They live here once: the test programs are
// compiled a batch of files at a time, where two files' own copies would
// collide.

namespace ruvola {

inline constexpr YearType kCal = YearType::Calendar;
inline constexpr double kMissing = kMissingValue;

}  // namespace ruvola
