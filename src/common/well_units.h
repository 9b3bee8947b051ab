#pragma once

#include <string>

// The unit in which well pumping is shown and entered: one process-wide
// value, not a project field. Every well block of a project file writes it
// and reading one overwrites it (the last well read wins).

namespace ruvola {

enum class WellUnit : int {
    Cfs = 0,
    Gpm = 1,
    AcFt = 2,
};

// The current code (0 CFS, 1 GPM, 2 Ac-Ft; 2 at start). Any code read from a
// file is kept as it is.
int WellUnits();
void SetWellUnits(int code);

// "CFS", "GPM" or "Ac-Ft"; empty for any other code.
std::string WellUnitsText(int code);

}  // namespace ruvola
