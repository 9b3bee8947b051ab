#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "output/selection_series.h"
#include "project/project.h"

// What the exported files say about the project and its run besides the
// numbers.

namespace ruvola {

// The project file's name without its folder ("wells.dsi").
std::string ProjectFileName(const Project& project);

// When the run whose results the project holds ended: the time its model
// output file (NAME.dso) was last written; nothing when there is none.
std::optional<std::time_t> ModelRunTime(const Project& project);

// A time as "2024-03-05T14:07:00Z" (UTC) and as "2024-03-05 15:07" (local).
std::string IsoUtcText(std::time_t time);
std::string LocalTimeText(std::time_t time);

// A day number (days since 1970-01-01, as StepFirstDay gives them) as
// "YYYY-MM-DD".
std::string DayText(long daysSince1970);

// `text` as valid UTF-8 without control characters, which XML and NetCDF's
// strings need: a byte that is not part of a valid UTF-8 sequence is taken
// as the Latin-1 character it would be in an older project file, and
// control characters but tab become spaces.
std::string CleanText(std::string_view text);

}  // namespace ruvola
