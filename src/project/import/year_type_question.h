#pragma once

#include <optional>

#include "timeseries/calendar.h"

namespace ruvola {

// The "Text Import Options" question of the text importers: a choice of
// "Year Type:" among "Calendar", "Irrigation" and "USGS", starting at
// `current`. Returns the chosen year type, or nothing when the user
// cancelled (the import then goes on with the year type it had).
std::optional<YearType> AskImportYearType(YearType current);

}  // namespace ruvola
