#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/enums.h"
#include "project/project.h"
#include "timeseries/calendar.h"

// The settings of a Modified project that shape its whole period, as the
// project properties dialog edits them, and how a confirmed change is
// applied to the project: the historical period is trimmed or extended, and
// the forecast years before and after it are synthesized again.

namespace ruvola {

struct ProjectProperties {
    // The historical period as shown: the starting year is a water-year label
    // for Irrigation and USGS years (stored one year earlier).
    int startYear = 0;
    int endYear = 0;
    YearType yearType = YearType::Calendar;
    TimeUnits timeUnits = TimeUnits::Months;  // Days or Months
    // Monthly records run in monthly steps rather than as average daily
    // values (the project's useAverageDaysPerMonth).
    bool monthlySteps = true;
    bool useNewErrorFunction = false;

    // Without it the forecasts are reworked only when the period or the year
    // type changes, and the choices below are kept as the project had them.
    bool modifyForecasting = false;
    bool postEndOn = false;
    int postEndYear = 0;
    ForecastMode postEndMode = ForecastMode::None;
    std::vector<int> postEndYears;  // source year labels
    bool preStartOn = false;
    int preStartYear = 0;  // as shown, like startYear
    ForecastMode preStartMode = ForecastMode::None;
    std::vector<int> preStartYears;
    // Decimal places of synthesized values; negative: not rounded. The
    // project does not keep it.
    int precision = -1;
    std::array<double, 12> multipliers = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// The settings as the project holds them, the starting point of the dialog:
// the forecasts are on where the period reaches beyond the historical years,
// the precision is none and "modify forecasting" is off.
ProjectProperties PropertiesOf(const Project& project);

// The first year a period may start in, as shown: the series take storage
// years above 1800 as calendar years, and a water year's first storage year
// is the one before its label. Periods end at kMaxYear at the latest.
int EarliestShownYear(YearType yearType);

// Which setting a problem is about.
enum class PropertiesField { None, StartYear, EndYear, PreStartYear, PostEndYear };

struct PropertiesProblem {
    PropertiesField field = PropertiesField::None;
    std::string message;
    // The message is put to the user in a message box (the forecast-year
    // messages users know); the others are shown beside the field.
    bool messageBox = false;

    explicit operator bool() const { return field != PropertiesField::None; }
};

// Checks the historical period alone: both years within the years a period
// may use, the ending year not before the starting year.
PropertiesProblem CheckPeriod(int startYear, int endYear, YearType yearType);

// Checks every year of the settings, in the order the user meets them: the
// historical period, then "Error in preforecasting year." when the pre-start
// forecast is on and its year is not before the starting year, then "Error in
// postforecasting year." when the post-end forecast is on and the ending year
// is not before its year, then the forecast years' range and the length of
// the whole period. An empty problem when all is well.
PropertiesProblem CheckProperties(const ProjectProperties& properties);

// Whether applying the settings reworks the period: "modify forecasting" is
// on, the project is new (historical start 0), or the historical period or
// the year type differ from the project's.
bool ReworksPeriod(const Project& project, const ProjectProperties& properties);

// Applies settings that passed CheckProperties, in this order:
//  1. every site's output series is fitted to the current run window;
//  2. the step choice, the error function and the time scale are set;
//  3. only when ReworksPeriod: the old forecasts are collapsed into the
//     period (source years and labels emptied, the run start raised to the
//     period's start), every site is trimmed to the new historical period
//     (for Irrigation or USGS years, old or new, from the calendar year
//     before the starting year), the year type is applied, then the
//     forecasts that are on are synthesized with their modes, source years,
//     the multipliers and the precision, post-end first, and labelled; a
//     forecast that is off has an empty label, and a forecast that reaches
//     no year gets mode None. Source years that are not measured years of
//     the new period (a shorter period leaves them out) have no records to
//     draw on: they are dropped from the forecast's list, so its label names
//     only the years it uses, and a forecast left without any is zeroed;
//  4. an ignore year of 0 or less becomes the end year.
// Returns what the user is to be told about dropped source years, empty when
// none was. May raise GenericError from the series; the project is then
// partly changed, so callers apply to a copy.
std::string ApplyProperties(Project& project, const ProjectProperties& properties);

}  // namespace ruvola
