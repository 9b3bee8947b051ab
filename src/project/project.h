#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/enums.h"
#include "project/custom_output_list.h"
#include "project/site.h"
#include "timeseries/calendar.h"
#include "timeseries/stored_series.h"

// Everything one project file describes: the period of record and how years
// are counted, the forecast settings, the model options, the sites, the
// output columns and the totals of the last run. A plain value record owned
// by the document.
//
// Years are calendar storage years. For a non-calendar year type the start
// years (startYear, historicalStartYear, runStartYear) are shown as the
// stored value plus 1 (the first stored calendar year only carries the
// opening months of the first water year); end years are shown as stored.
// Invariants kept by every editor: startYear <= historicalStartYear <=
// historicalEndYear <= endYear.

namespace ruvola {

// A calendar year and calendar month (0..11).
struct CalendarMonthOfYear {
    int year = 0;
    int month = 0;
};

struct Project {
    std::string name;  // project file path without its extension
    std::vector<Site> sites;
    int startYear = 0;              // first year of the period of record
    int endYear = 0;                // last year of the period of record
    int historicalEndYear = 0;      // last year of measured data
    int historicalStartYear = 0;    // first year of measured data
    int runStartYear = 0;           // first year of the run window
    int runEndYear = 0;             // last year of the run window
    int runStartMonth = 0;          // 0-based, in the order of the year type
    bool useRunIgnoreYear = false;  // ignore pumping and recharge after the ignore date
    int runIgnoreMonth = 11;        // 0-based, in the order of the year type
    int runIgnoreYear = 0;
    std::string synthLabel;          // description of the post-end forecast
    std::string presynthLabel;       // description of the pre-start forecast
    std::vector<int> synthYears;     // historical years of the post-end forecast
    std::vector<int> presynthYears;  // historical years of the pre-start forecast
    ForecastMode synthMode = ForecastMode::None;
    ForecastMode presynthMode = ForecastMode::None;
    // Time scale of every record series of a Modified project; NotSet until
    // the first site is read or a scale is chosen.
    TimeUnits timeUnits = TimeUnits::NotSet;
    YearType viewYearMode = YearType::Calendar;
    DisplayMode displayMode = DisplayMode::Original;
    SummaryOutputDataTD summary;  // totals of the last run
    // Why the model output file read last is not the run's whole output (it
    // ended before its last block did, or is damaged inside): the message to
    // show; empty when it is whole. Results read from it are not the run's.
    std::string outputProblem;
    std::vector<SummaryCustomOutputDataTD> customSummaries;  // one per output column
    bool useAverageDaysPerMonth = false;  // run in monthly steps instead of daily ones
    bool urfUsesMonthlyValues = false;    // stored and carried only
    std::array<double, 12> projectedDataMultipliers = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CustomOutputList customOutputs;
    bool copyIncludesHeader = false;
    bool useNewErrorFunction = false;

    // Applies a time scale: when it changes, a zero run start, run end or
    // ignore year is first filled from the period and every site is
    // retyped; the totals are then given the scale and the run window.
    void SetTimeUnits(TimeUnits units);

    // Appends a default site with the project's time units (and, in the
    // Modified mode, the project's period) and one output flag per column,
    // the first set. Returns its index.
    int AddSite(const std::string& siteName, const std::string& siteDescription);

    // Converts every site's result volumes (see Site::ConvertVolumeUnits).
    void ConvertVolumeUnits(bool toAcreFeet);

    // ---- Years as shown in the year type, and the run window in the calendar.

    int DisplayStartYear() const { return startYear + DisplayOffset(); }
    int DisplayHistoricalStartYear() const { return historicalStartYear + DisplayOffset(); }
    int DisplayRunStartYear() const { return runStartYear + DisplayOffset(); }
    // The run start as calendar year and month.
    CalendarMonthOfYear RunStartCalendar() const;
    // The ignore date as calendar year and month.
    CalendarMonthOfYear RunIgnoreCalendar() const;

    // Forecasting is on exactly when the period reaches beyond the measured years.
    bool HasPostEndForecast() const { return endYear != historicalEndYear; }
    bool HasPreStartForecast() const { return startYear != historicalStartYear; }

  private:
    int DisplayOffset() const { return viewYearMode == YearType::Calendar ? 0 : 1; }
};

}  // namespace ruvola
