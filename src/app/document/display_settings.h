#pragma once

#include <istream>
#include <ostream>
#include <vector>

namespace quarnet {

// How a project is shown, kept in its display-settings file (the project
// file's name with the extension ".dsa") and never in the project file. The
// output page sets most of these from its check boxes and lists; the
// modified-mode input page keeps its wells table's column widths here.
// Everything starts false or empty, the precision at none.
struct DisplaySettings {
    std::vector<int> wellColumnWidths;  // pixels, in column order
    bool openInExcel = false;           // "Open In Excel"
    bool compact = false;               // carried through the file only
    bool database = false;              // "Database"
    bool positiveDepletions = false;    // "Depletions are Positive"
    bool standard = false;              // carried through the file only
    bool trimId = false;                // "Trim ID to 1st Group"
    bool singleColumn = false;          // "Single Column"
    bool monthMajor = false;            // "Month Major"
    std::vector<int> selectedSites;     // zero-based rows of the output page's site list
    std::vector<int> selectedYears;     // zero-based rows of its year list
    // Decimal places the forecasts were last synthesized with (Set
    // Properties), negative for none: the project file does not hold it.
    int forecastPrecision = -1;

    bool operator==(const DisplaySettings&) const = default;
};

// Writes the twelve lines of the file:
//   1  the width count, then each width after a space
//   2  "Output Options:"
//   3-8  a flag digit (0 or 1) then " Excel", " Compact", " Database",
//        " PositiveDepletions", " Standard", " Trim ID"
//   9  the single-column digit directly followed by "Single Column"
//   10 the site count and sites, a space, the year count and years
//   11 the month-major digit then " Month Major"
//   12 the forecast precision then " Forecast Precision"
void WriteDisplaySettings(const DisplaySettings& settings, std::ostream& out);

// Reads what `in` holds into `settings`, by whitespace-separated integers:
// the widths, then (once a line containing "Output Options" is found) the
// seven flags, the site and year selections, the month-major flag and the
// forecast precision (a value below -1 reads as -1). A flag
// is set only by the digit 1. The file may end anywhere: what it does not
// hold keeps its earlier value, so files written before a setting existed
// (or cut short) still load. Nothing is reported.
void ReadDisplaySettings(DisplaySettings& settings, std::istream& in);

}  // namespace quarnet
