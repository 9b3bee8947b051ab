#pragma once

#include <string>

#include "../temp_folder.h"
#include "project/change_period.h"
#include "project/project.h"
#include "timeseries/unit_constants.h"

// Helpers shared by the importer and merge tests.

namespace ruvola::test {

// Gallons per minute of a monthly or a daily volume of `acreFeet`.
inline double MonthlyRate(double acreFeet) {
    return acreFeet * kGallonsPerAcreFoot / kMinutesPerDay / kDaysPerAverageMonth;
}
inline double DailyRate(double acreFeet) {
    return acreFeet * kGallonsPerAcreFoot / kMinutesPerDay;
}

// A Modified project over the year labels firstLabel..lastLabel of the year
// type, with no sites.
inline Project ModifiedProject(YearType yearType, TimeUnits units, int firstLabel, int lastLabel) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.viewYearMode = yearType;
    const int first = yearType == YearType::Calendar ? firstLabel : firstLabel - 1;
    p.startYear = first;
    p.endYear = lastLabel;
    p.historicalStartYear = first;
    p.historicalEndYear = lastLabel;
    p.SetTimeUnits(units);
    ChangePeriod(p, first, lastLabel);
    return p;
}

// The stored pumping rate q of a site at a date of the project's year type
// (`d` -1: the month).
inline double RateAt(const Project& p, const Site& site, int label, int m, int d = -1) {
    const ValueKind kind = d < 0 ? ValueKind::Month : ValueKind::Day;
    return site.pumpingRecords.GetValue(p.viewYearMode, kind, PumpingRecTD::kQ, label, m, d);
}

inline std::string WriteTemp(const TempFolder& folder, const std::string& name,
                             const std::string& text) {
    const std::string path = folder.Path(name);
    WriteFile(path, text);
    return path;
}

}  // namespace ruvola::test
