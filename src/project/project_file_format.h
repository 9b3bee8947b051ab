#pragma once

#include <string>

// Facts shared by the project file's writer and reader.

namespace ruvola {

// The newest format version. The reader accepts every version up to it and
// reads each key only in the versions that have it.
inline constexpr float kFormatVersion = 3.0f;
// The writer writes 3.0 only for a project that needs it (a site whose
// condition reads the streambed or aquitard lines of 3.0), and 2.9 for every
// other, so that releases before 3.0 still read it.
inline constexpr const char* kNewestVersionText = "3.0";
inline constexpr const char* kClassicVersionText = "2.9";

// The longest period of record (and run window) a Modified project may
// span, in years. Every site of such a project holds daily or monthly values
// for the whole period, so a damaged year in a file must not turn into
// gigabytes of series; no real record comes near a thousand years.
inline constexpr int kMaxPeriodYears = 1000;
// Years of a Modified project's period lie in 0..kMaxYear.
inline constexpr int kMaxYear = 9999;

// The project's `name`: the path without the extension of its file name
// ("/data/a.b/well.dsi" -> "/data/a.b/well"). A path whose file name has no
// "." is returned whole.
std::string ProjectNameFromPath(const std::string& path);

}  // namespace ruvola
