/*
 * Turns selected years into a list of steps and reads an item's values along them, adding up the
 * selection total on the way. Labels from SelectedYearLabels feed SelectionDates, whose steps go
 * to SelectionReader::Read, and StepFirstDay places a step on the calendar. The totals live in the
 * project, not in the reader, so constructing a second reader on the same project clears what the
 * first has added.
 */
#include "output/selection_series.h"

#include "output/output_items.h"
#include "output/output_values.h"
#include "timeseries/errors.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long DaysFromCivil(long year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 falls
    // in era -1, which keeps yearOfEra within 0..399.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // March is month 0 and January month 10, so January 1 is (153 * 10 + 2) / 5 = 306 days after
    // March 1.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

}  // namespace

long StepFirstDay(const OutputDate& date, YearType yearType) {
    const int month = CalendarMonth(date.month, yearType) + 1;
    const int year = CalendarYearOfMonth(date.month, date.year, yearType);
    return DaysFromCivil(year, static_cast<unsigned>(month),
                         static_cast<unsigned>(date.day < 0 ? 1 : date.day + 1));
}

std::vector<OutputDate> SelectionDates(const std::vector<int>& yearLabels, bool daily,
                                       YearType yearType) {
    std::vector<OutputDate> dates;
    for (int year : yearLabels) {
        for (int month = 0; month < 12; ++month) {
            if (!daily) {
                dates.push_back({year, month, -1});
                continue;
            }
            const int days = DaysInMonth(month, year, yearType);
            for (int day = 0; day < days; ++day)
                dates.push_back({year, month, day});
        }
    }
    return dates;
}

std::vector<int> SelectedYearLabels(const Project& project, const std::vector<int>& yearIndexes) {
    const std::vector<int> all = OutputYearLabels(project);
    std::vector<int> labels;
    for (int index : yearIndexes) {
        // Order and duplicates are kept: with labels 2001 to 2003, indexes 2, 5, 0 give 2003,
        // 2001.
        if (index >= 0 && index < static_cast<int>(all.size()))
            labels.push_back(all[static_cast<size_t>(index)]);
    }
    return labels;
}

SelectionReader::SelectionReader(Project& project, bool daily, int decimals)
    : project_(project), decimals_(decimals), listedSites_(ListedSites(project)) {
    columnCount_ = static_cast<int>(ActiveColumns(project).size());
    // The time types and years have to be in place before the fills below set those years to zero.
    PrepareSelectionTotals(project, daily);
    project.summary.FillYears(SummaryOutputDataTD::kSelectionPumped, 0.0);
    project.summary.FillYears(SummaryOutputDataTD::kSelectionDepletion, 0.0);
}

void SelectionReader::Read(int position, int section, const std::vector<OutputDate>& dates,
                           std::vector<double>& values) {
    const OutputItem item =
        LocateItem(position, static_cast<int>(listedSites_.size()), columnCount_);
    // Summaries are totals already; adding them again would count their water twice.
    const bool addsToSelection = item.category != ItemCategory::Summary;
    values.assign(dates.size(), kMissingValue);
    for (size_t t = 0; t < dates.size(); ++t) {
        const OutputDate& date = dates[t];
        const double v = ReadItemValue(project_, listedSites_, item, section, decimals_, date.year,
                                       date.month, date.day);
        values[t] = v;
        // Adding the -999 mark would distort the total.
        if (v == kMissingValue || !addsToSelection) continue;
        try {
            // The section doubles as the number of the total to add to. The value is already
            // rounded, so the total matches the figures shown: at 0 decimals two values of 1.4 add
            // up to 2, not 3. Reading a position twice adds it twice.
            project_.summary.AddValueDate(project_.viewYearMode, section, v, date.year, date.month,
                                          date.day);
        } catch (const GenericError&) {
            // A date outside the totals' years adds to no total.
        }
    }
}

}  // namespace ruvola
