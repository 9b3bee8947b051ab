/*
 * Keeps the sites, the totals and the output columns on one time scale, and turns stored run dates
 * into calendar ones. SetTimeUnits passes a scale on to sites and totals; AddSite gives a new site
 * the scale, period and columns the project has by then.
 */
#include "project/project.h"

namespace ruvola {

namespace {

// A stored month index (year-type order) of a year as a calendar month.
CalendarMonthOfYear ToCalendar(int year, int monthIndex, YearType yearType) {
    // With a shift of -3, index 0 of 2001 becomes month -3, then month 9 (October) of 2000.
    CalendarMonthOfYear date{year, monthIndex + MonthShift(yearType)};
    if (date.month < 0) {
        date.month += 12;
        --date.year;
    }
    return date;
}

}  // namespace

void Project::SetTimeUnits(TimeUnits units) {
    if (units != timeUnits) {
        // Only zero years are filled, so a window already set survives the change.
        if (runStartYear == 0) runStartYear = startYear;
        if (runEndYear == 0) runEndYear = endYear;
        if (runIgnoreYear == 0) runIgnoreYear = endYear;
        for (Site& site : sites)
            site.SetTimeUnits(units);
    }
    // Totals exist only at a daily or monthly scale.
    const bool scaled = units == TimeUnits::Days || units == TimeUnits::Months;
    // Runs even when the units are unchanged, so a repeated call refits the totals to a moved run
    // window.
    const TimeType type = TimeTypeOfUnits(units);
    if (runStartYear > 0 && scaled) {
        for (int item = 0; item < summary.ItemCount(); ++item) {
            summary.SetTimeType(item, type, summary.GetAggregation(item));
        }
        // Both end years count: 2001 to 2003 is 3 years.
        summary.SetYears(runEndYear - runStartYear + 1, runStartYear);
    }
    timeUnits = units;
    if (!scaled) return;
    for (SummaryCustomOutputDataTD& column : customSummaries) {
        for (int item = 0; item < column.ItemCount(); ++item) {
            column.SetTimeType(item, type, column.GetAggregation(item));
        }
        // The span comes from `summary`, so it must be sized first.
        column.SetYears(summary.YearCount(), summary.FirstYear());
    }
}

int Project::AddSite(const std::string& siteName, const std::string& siteDescription) {
    Site site;
    site.name = siteName;
    site.description = siteDescription;
    // Before the project has a scale, the site keeps its own default (Days).
    site.SetTimeUnits(timeUnits == TimeUnits::NotSet ? site.timeUnits : timeUnits);
    if (displayMode == DisplayMode::Modified) site.SetPeriod(startYear, endYear);
    site.showInOutput.assign(static_cast<size_t>(customOutputs.Count()), false);
    // Without output columns the list is empty and has no first flag to set.
    if (!site.showInOutput.empty()) site.showInOutput.front() = true;
    sites.push_back(std::move(site));
    return static_cast<int>(sites.size()) - 1;
}

void Project::ConvertVolumeUnits(bool toAcreFeet) {
    for (Site& site : sites)
        site.ConvertVolumeUnits(toAcreFeet);
}

CalendarMonthOfYear Project::RunStartCalendar() const {
    return ToCalendar(runStartYear + DisplayOffset(), runStartMonth, viewYearMode);
}

CalendarMonthOfYear Project::RunIgnoreCalendar() const {
    // An end year is shown as stored, so it takes no display offset, unlike the run start.
    return ToCalendar(runIgnoreYear, runIgnoreMonth, viewYearMode);
}

}  // namespace ruvola
