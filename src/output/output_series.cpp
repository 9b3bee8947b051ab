/*
 * Collects the export's numbers in arrays by running the database single-column writer against a
 * target that stores values instead of printing them. ReadOutputSeries lists the step dates, sizes
 * one series per item and starts the writer. As each item begins, SeriesWriter points the shared
 * ValueTarget at that item's series, and the value cells that follow are appended there. Dates and
 * values come from separate walks over the years, so their lengths are compared at the end.
 */
#include "output/output_series.h"

#include <chrono>
#include <numeric>
#include <stdexcept>
#include <string_view>

#include "output/cell_target.h"
#include "output/output_dates.h"
#include "output/output_doc_database_single_col.h"
#include "output/output_items.h"
#include "timeseries/calendar.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// The database single-column layout writes one step per line: the section,
// the item, the date and, in the fourth cell, the value or "---".
constexpr int kValueCell = 3;

// Keeps the value cell of every line in the series of the item being written.
class ValueTarget : public CellTarget {
  public:
    // Not owned: it points into OutputSeries::items, and cells that arrive while it is null are
    // dropped.
    std::vector<double>* series = nullptr;

    bool HasHeaderRow() const override { return false; }
    void Finish(bool) override {}

  protected:
    void PutCell(int, int column, std::string_view, std::uint32_t) override {
        // The only text a value cell holds is the missing value's mark.
        if (column == kValueCell && series != nullptr) series->push_back(kMissingValue);
    }
    void PutNumber(int, int column, double value, NumberRole, std::uint32_t) override {
        if (column == kValueCell && series != nullptr) series->push_back(value);
    }
    void EndLine(int) override {}
};

// The layout's writer, pointing the target at an item's series as the item
// begins.
class SeriesWriter : public OutputDocDatabaseSingleCol {
  public:
    SeriesWriter(ValueTarget& target, OutputSeries& out, int siteCount, int columnCount)
        : target_(target), out_(out), siteCount_(siteCount), columnCount_(columnCount) {}

  protected:
    bool SelectItem(int section, ItemCategory category, int index) override {
        if (!OutputDocDatabaseSingleCol::SelectItem(section, category, index)) return false;
        // The item list runs sites, column totals, summaries, so the index within a category is
        // shifted past the groups before it. With 5 sites and 2 columns, column total 1 is
        // position 6 and summary 1 is 1 + 5 + 2 = 8.
        int position = index;
        if (category != ItemCategory::Site) position += siteCount_;
        if (category == ItemCategory::Summary) position += columnCount_;
        position_ = position;
        return true;
    }
    void BeginItem() override {
        OutputDocDatabaseSingleCol::BeginItem();
        // Uses the position SelectItem stored last; at() throws if it lies beyond the item list.
        target_.series = &out_.items.at(static_cast<std::size_t>(position_));
    }

  private:
    ValueTarget& target_;
    OutputSeries& out_;
    int siteCount_;
    int columnCount_;
    int position_ = 0;
};

long long DaysSinceEpoch(int year, int month, int day) {
    using namespace std::chrono;
    // Month and day count from 1 here: 1970-01-01 gives 0 and 1970-02-01 gives 31.
    const sys_days date = std::chrono::year(year) /
                          std::chrono::month(static_cast<unsigned>(month)) /
                          std::chrono::day(static_cast<unsigned>(day));
    return date.time_since_epoch().count();
}

// The steps' first days in the order the writer walks them.
std::vector<long long> StepStarts(const Project& project, bool daily) {
    const YearType type = project.viewYearMode;
    std::vector<long long> starts;
    for (const int label : OutputYearLabels(project)) {
        for (int month = 0; month < 12; ++month) {
            // The loop's month is an index in year-type order, so the calendar year can differ
            // from the label when the year does not start in January.
            const int year = CalendarYearOfMonth(month, label, type);
            const int calendarMonth = CalendarMonth(month, type) + 1;
            if (!daily) {
                starts.push_back(DaysSinceEpoch(year, calendarMonth, 1));
                continue;
            }
            // The first day that does not exist ends the month, so a 30-day month adds 30 entries.
            for (int day = 0; day < 31 && DayExists(month, day, label, type); ++day)
                starts.push_back(DaysSinceEpoch(year, calendarMonth, day + 1));
        }
    }
    return starts;
}

}  // namespace

OutputSeries ReadOutputSeries(Project& project, int section, bool daily) {
    OutputSeries out;
    out.stepStarts = StepStarts(project, daily);
    const std::vector<std::string> names = OutputItemNames(project);
    // Sized before the writer starts, because growing the outer vector later would invalidate the
    // series pointer held by the target.
    out.items.resize(names.size());

    OutputOptions options;
    options.daily = daily;
    options.decimalPlaces = -1;
    options.showDiversionRecharge = section == 0;
    options.showDepletionAccretion = section == 1;
    // A missing step must still produce a value cell, or its series would come out shorter than
    // the dates.
    options.markMissing = true;

    ValueTarget target;
    SeriesWriter writer(target, out, static_cast<int>(ListedSites(project).size()),
                        project.customOutputs.ActiveCount());
    writer.AttachTarget(target);
    writer.Configure(project, options);
    std::vector<int> years(OutputYearLabels(project).size());
    // Years and items are selected by position, so 0 to n-1 takes the whole of each list.
    std::iota(years.begin(), years.end(), 0);
    writer.SelectYears(years);
    std::vector<int> positions(names.size());
    std::iota(positions.begin(), positions.end(), 0);
    writer.Write(positions);

    for (const std::vector<double>& series : out.items) {
        // An empty series is an item the section does not show. Any other must have one value per
        // step, for example 36 for three years by month.
        if (!series.empty() && series.size() != out.stepStarts.size()) {
            throw std::logic_error("ReadOutputSeries: an item's steps differ from the dates");
        }
    }
    return out;
}

}  // namespace ruvola
