#pragma once

#include <vector>

#include "project/project.h"
#include "timeseries/calendar.h"

// The output page's selection as series over time: one value per month (or
// per day) of the selected years, for each selected item and section. The
// charts plot these series and the array exports (NetCDF, the workbook's
// chart) store them, so both show the same numbers as the tables.

namespace ruvola {

// One step of a selection: a month, or a day of one.
struct OutputDate {
    int year = 0;   // year label of the project's year type
    int month = 0;  // month index 0..11 in year-type order
    int day = -1;   // day index 0..30, or -1 for the whole month
};

// The calendar day a step starts on, as days since 1970-01-01 (proleptic
// Gregorian): the first of the month for a month.
long StepFirstDay(const OutputDate& date, YearType yearType);

// The months (or, when `daily`, the days that exist) of the given year labels
// in time order.
std::vector<OutputDate> SelectionDates(const std::vector<int>& yearLabels, bool daily,
                                       YearType yearType);

// The year labels of positions in the year list (positions outside it are
// left out).
std::vector<int> SelectedYearLabels(const Project& project, const std::vector<int>& yearIndexes);

// Reads the items of the output page's list along dates, with the tables'
// signs and rounding. Like an output writer it uses the project's `summary`
// items 0 and 1 as the "Total of Selection" accumulators: construction gives
// them the scale's time types and sets them to 0, and every value read for a
// site or a column total is added into them. Read the items in list order
// (sites and column totals come before the summaries) so that "Total of
// Selection" holds their sum. The project must outlive the reader.
class SelectionReader {
  public:
    // `decimals` < 0: no rounding.
    SelectionReader(Project& project, bool daily, int decimals);

    // The values of list position `position` in `section` (0 diversions/
    // recharge, 1 depletions/accretions) at `dates`, into `values` (resized):
    // the missing value (-999) where there is none.
    void Read(int position, int section, const std::vector<OutputDate>& dates,
              std::vector<double>& values);

  private:
    Project& project_;
    int decimals_;
    std::vector<int> listedSites_;
    int columnCount_ = 0;
};

}  // namespace ruvola
