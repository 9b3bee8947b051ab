/*
 * Turns the properties of a project into an editable settings value, checks that value and writes
 * it back. The settings carry starting years as shown, while the project stores calendar years, so
 * the small year helpers convert and bound them for both checking and applying. Checking stops at
 * the first problem, and each later test relies on the earlier ones having passed. Applying
 * assumes checked settings and works on the project in place: it first reduces the project to its
 * historical years, then adds the forecast years after and before them, so the order of its steps
 * matters.
 */
#include "engine/project_properties.h"

#include <cstdint>

#include "project/change_period.h"
#include "project/forecast_label.h"
#include "project/import/set_year_type.h"
#include "project/output_window.h"
#include "project/project_file_format.h"

namespace ruvola {

namespace {

bool IsWaterYear(YearType yearType) {
    return yearType == YearType::Irrigation || yearType == YearType::USGS;
}

// A year as shown -> the calendar year it is stored in, for start years.
int StoredStart(int shownYear, YearType yearType) {
    // Water year 1950 opens in calendar 1949, so it is stored from 1949; calendar year 1950 stays
    // 1950. End years need no such shift, as a water year ends in the calendar year of its label.
    return IsWaterYear(yearType) ? shownYear - 1 : shownYear;
}

bool InRange(int shownYear, YearType yearType) {
    return shownYear >= EarliestShownYear(yearType) && shownYear <= kMaxYear;
}

std::string RangeText(YearType yearType) {
    return std::to_string(EarliestShownYear(yearType)) + " to " + std::to_string(kMaxYear);
}

// The field must not be None: a problem converts to true by its field alone, so a message filed
// under None would pass as no problem.
PropertiesProblem Problem(PropertiesField field, std::string message, bool messageBox = false) {
    return PropertiesProblem{field, std::move(message), messageBox};
}

std::string YearList(const std::vector<int>& years) {
    std::string text;
    for (int year : years) {
        if (!text.empty()) text += ", ";
        text += std::to_string(year);
    }
    return text;
}

// Keeps the forecast's source years that are measured years of the period
// first..last (shown years): the others have no records to draw on, and a
// label naming them would say the forecast used them. A forecast left with
// none is zeroed. Returns what the user is told, empty when all are kept.
std::string KeepMeasuredSources(const char* forecast, int first, int last, ForecastMode& mode,
                                std::vector<int>& years) {
    std::vector<int> kept;
    std::vector<int> dropped;
    for (int year : years)
        (year >= first && year <= last ? kept : dropped).push_back(year);
    // An empty source list also leaves here, with its mode untouched, so a mode chosen without
    // source years is not zeroed.
    if (dropped.empty()) return {};
    // The kept years stay in the order given, duplicates included. With sources 1990 and 1995 and
    // a period of 1992 to 2000, 1995 stays and 1990 is named in the message.
    years = kept;
    const std::string why = YearList(dropped) + (dropped.size() == 1 ? " is" : " are") +
                            " no longer a measured year (" + std::to_string(first) + " to " +
                            std::to_string(last) + ").";
    if (kept.empty()) {
        mode = ForecastMode::None;
        return std::string("The ") + forecast + " forecast is now zeroed: " + why;
    }
    return std::string("The ") + forecast + " forecast now draws on " + YearList(kept) +
           " only: " + why;
}

}  // namespace

ProjectProperties PropertiesOf(const Project& project) {
    ProjectProperties p;
    p.startYear = project.DisplayHistoricalStartYear();
    p.endYear = project.historicalEndYear;
    p.yearType = project.viewYearMode;
    // Any unit other than days is offered as months; ApplyProperties narrows the same way.
    p.timeUnits = project.timeUnits == TimeUnits::Days ? TimeUnits::Days : TimeUnits::Months;
    p.monthlySteps = project.useAverageDaysPerMonth;
    p.useNewErrorFunction = project.useNewErrorFunction;
    p.postEndOn = project.HasPostEndForecast();
    p.postEndYear = project.endYear;
    p.postEndMode = project.synthMode;
    p.postEndYears = project.synthYears;
    p.preStartOn = project.HasPreStartForecast();
    p.preStartYear = project.DisplayStartYear();
    p.preStartMode = project.presynthMode;
    p.preStartYears = project.presynthYears;
    p.multipliers = project.projectedDataMultipliers;
    return p;
}

// Both limits meet at storage year 1801: water year 1802 goes through StoredStart as 1802 - 1.
int EarliestShownYear(YearType yearType) {
    return IsWaterYear(yearType) ? 1802 : 1801;
}

PropertiesProblem CheckPeriod(int startYear, int endYear, YearType yearType) {
    if (!InRange(startYear, yearType))
        return Problem(PropertiesField::StartYear,
                       "The starting year must be a year from " + RangeText(yearType) + ".");
    // End years are held to the calendar limits whatever the year type, because their label is
    // also their storage year.
    if (!InRange(endYear, YearType::Calendar))
        return Problem(PropertiesField::EndYear, "The ending year must be a year from " +
                                                     RangeText(YearType::Calendar) + ".");
    // Equal years pass, giving a period of a single year.
    if (endYear < startYear)
        return Problem(PropertiesField::EndYear,
                       "The ending year must not be earlier than the starting year.");
    return {};
}

PropertiesProblem CheckProperties(const ProjectProperties& p) {
    if (PropertiesProblem problem = CheckPeriod(p.startYear, p.endYear, p.yearType)) return problem;
    // These two order tests come before the range tests, so a forecast year that is both on the
    // wrong side and out of range gets the message box.
    if (p.preStartOn && p.preStartYear >= p.startYear)
        return Problem(PropertiesField::PreStartYear, "Error in preforecasting year.", true);
    if (p.postEndOn && p.endYear >= p.postEndYear)
        return Problem(PropertiesField::PostEndYear, "Error in postforecasting year.", true);
    // The pre-start year is below a valid starting year by now, so only the lower limit can still
    // fail here; for the post-end year below, only the upper one can.
    if (p.preStartOn && !InRange(p.preStartYear, p.yearType))
        return Problem(PropertiesField::PreStartYear,
                       "The pre-start year must be a year from " + RangeText(p.yearType) + ".");
    if (p.postEndOn && !InRange(p.postEndYear, YearType::Calendar))
        return Problem(PropertiesField::PostEndYear, "The post-end year must be a year from " +
                                                         RangeText(YearType::Calendar) + ".");
    // Every site holds daily or monthly values for the whole period.
    const int first = StoredStart(p.preStartOn ? p.preStartYear : p.startYear, p.yearType);
    const int last = p.postEndOn ? p.postEndYear : p.endYear;
    // The years first to last number last - first + 1, so a difference equal to the limit is
    // already one year too many. For water years the extra calendar year in front counts too.
    if (static_cast<std::int64_t>(last) - first >= kMaxPeriodYears) {
        // The blame goes to a forecast year when one is on, the post-end year before the pre-start
        // year, since that is what stretches the period beyond the historical years.
        const PropertiesField field = p.postEndOn    ? PropertiesField::PostEndYear
                                      : p.preStartOn ? PropertiesField::PreStartYear
                                                     : PropertiesField::EndYear;
        return Problem(field, "The period may span at most " + std::to_string(kMaxPeriodYears) +
                                  " years, forecast years included.");
    }
    return {};
}

bool ReworksPeriod(const Project& project, const ProjectProperties& p) {
    // Changes to the forecast choices alone do not count: without modifyForecasting they are
    // ignored.
    return p.modifyForecasting || project.DisplayHistoricalStartYear() == 0 ||
           p.startYear != project.DisplayHistoricalStartYear() ||
           p.endYear != project.historicalEndYear || p.yearType != project.viewYearMode;
}

std::string ApplyProperties(Project& project, const ProjectProperties& p) {
    std::string note;
    // The results of the last run stay aligned with the window they were
    // computed for.
    FitOutputsToRunWindow(project);

    project.useAverageDaysPerMonth = p.monthlySteps;
    project.useNewErrorFunction = p.useNewErrorFunction;
    const TimeUnits units = p.timeUnits == TimeUnits::Days ? TimeUnits::Days : TimeUnits::Months;
    // Set outside the branch below, so a change of units takes effect even when the period is not
    // reworked.
    project.SetTimeUnits(units);

    // Must be asked before the historical years are overwritten below, since it compares the
    // settings with what the project still holds.
    if (ReworksPeriod(project, p)) {
        // Earlier synthesized years become part of the period, so trimming to
        // the historical years below drops them.
        project.historicalStartYear = project.startYear;
        project.historicalEndYear = project.endYear;
        // The lists are refilled below only for forecasts that are on, so one that is off ends
        // with no source years.
        project.synthYears.clear();
        project.presynthYears.clear();
        project.synthLabel.clear();
        project.presynthLabel.clear();
        if (project.runStartYear < project.startYear) project.runStartYear = project.startYear;

        // A water year's opening months lie in the calendar year before its
        // label; that year is kept whenever either year type counts water
        // years, so switching between them loses no month.
        const bool waterYears = IsWaterYear(p.yearType) || IsWaterYear(project.viewYearMode);
        // With a starting year of 1950, a change from calendar to irrigation years or back gives
        // 1949 both ways; StoredStart, which looks at the new type alone, would give 1950 on the
        // way back.
        const int first = waterYears ? p.startYear - 1 : p.startYear;
        project.historicalStartYear = first;
        project.historicalEndYear = p.endYear;
        ChangePeriod(project, first, p.endYear);

        if (p.postEndOn) {
            project.synthMode = p.postEndMode;
            project.synthYears = p.postEndYears;
            // The bounds are the shown years, not `first`: source years are labels, and the
            // calendar year kept in front of a water year is not a label of its own.
            note += KeepMeasuredSources("post-end", p.startYear, p.endYear, project.synthMode,
                                        project.synthYears);
        }
        if (p.preStartOn) {
            project.presynthMode = p.preStartMode;
            project.presynthYears = p.preStartYears;
            const std::string pre = KeepMeasuredSources(
                "pre-start", p.startYear, p.endYear, project.presynthMode, project.presynthYears);
            if (!note.empty() && !pre.empty()) note += ' ';
            note += pre;
        }
        // The multipliers and the year type have to be in place before the forecasts are
        // synthesized from them.
        project.projectedDataMultipliers = p.multipliers;
        SetYearType(project, p.yearType);
        project.SetTimeUnits(units);

        if (p.postEndOn) {
            // Only the end moves here, and the pre-start call below moves only the start. For
            // calendar years 1950 to 2000 with forecasts to 2010 and from 1940, the calls ask for
            // 1950 to 2010, then 1940 to 2010.
            ChangePeriod(project, project.historicalStartYear, p.postEndYear, -1, project.synthMode,
                         &project.synthYears, p.precision);
            // Made from the list after unmeasured years were dropped, not from the settings.
            project.synthLabel = ForecastLabel(project.synthMode, project.synthYears);
        } else {
            project.synthLabel.clear();
        }
        if (p.preStartOn) {
            ChangePeriod(project, StoredStart(p.preStartYear, p.yearType), project.endYear, -1,
                         project.presynthMode, &project.presynthYears, p.precision);
            project.presynthLabel = ForecastLabel(project.presynthMode, project.presynthYears);
        } else {
            project.presynthLabel.clear();
        }

        // This also resets the mode of a forecast that is off, which nothing above assigns and
        // which would otherwise keep its earlier value.
        if (project.historicalStartYear == project.startYear)
            project.presynthMode = ForecastMode::None;
        if (project.historicalEndYear == project.endYear) project.synthMode = ForecastMode::None;
    }

    // Comes last so that the end year taken includes any post-end forecast years.
    if (project.runIgnoreYear <= 0) project.runIgnoreYear = project.endYear;
    return note;
}

}  // namespace ruvola
