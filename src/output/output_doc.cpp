/*
 * Writes an output table by walking sections, items, years, months and days, and sends each cell
 * to the attached target. Write drives the pass and calls small steps (labels, totals, line ends)
 * at fixed points; each step decides from the daily, compact and totals settings whether it writes
 * anything. The steps share the current item label, section title and cell colour, so SetSection
 * and SelectItem must run before the steps that print them. A target, Configure and SelectYears
 * come before the pass, since Configure rewinds the target and caches the site list and counts.
 */
#include "output/output_doc.h"

#include <cmath>
#include <utility>

#include "output/exchange_blocks.h"
#include "output/grid_cell_target.h"
#include "output/number_cell.h"
#include "output/output_dates.h"
#include "output/output_values.h"
#include "output/text_stream_target.h"
#include "timeseries/errors.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr int kMonths = 12;
constexpr int kDaysInLongestMonth = 31;

// Years before the displayed historical start and after the historical end
// (when there is one) are forecast years.
bool IsForecastYear(const Project& project, int year) {
    // With a historical end of 2010, 2010 is historical and 2011 is forecast. An end year of 0 or
    // less switches that test off, and only the start year counts.
    return (project.historicalEndYear > 0 && year > project.historicalEndYear) ||
           year < project.DisplayHistoricalStartYear();
}

}  // namespace

OutputDoc::~OutputDoc() = default;

// ---- Set-up.

void OutputDoc::AttachGrid(OutputGrid& grid) {
    ownedTarget_ = std::make_unique<GridCellTarget>(grid);
    target_ = ownedTarget_.get();
    target_->Attach();
}

void OutputDoc::AttachStream(std::ostream& stream) {
    ownedTarget_ = std::make_unique<TextStreamTarget>(stream);
    target_ = ownedTarget_.get();
    target_->Attach();
}

void OutputDoc::AttachTarget(CellTarget& target) {
    // The caller keeps ownership here, so the target must outlive its use by this object; a target
    // made by an earlier attach is freed.
    ownedTarget_.reset();
    target_ = &target;
    target_->Attach();
}

void OutputDoc::Configure(Project& project, const OutputOptions& options) {
    // Only the address is kept, so the project must stay alive through the pass. The site list and
    // counts below are copies: call Configure again after sites or active columns change.
    project_ = &project;
    options_ = options;
    // A refused compact mode overrides the option, so the later Compact() checks need not know
    // about the refusal.
    if (compactRefused_) options_.compact = false;
    if (target_) target_->ResetPosition();
    listedSites_ = ListedSites(project);
    siteCount_ = static_cast<int>(listedSites_.size());
    columnCount_ = project.customOutputs.ActiveCount();
    colour_ = kWhiteCell;
}

// These are offsets from the display run start year: with a start of 1990, index 3 is the year
// 1993. Keep them in ascending order, because Write takes the first and last as the range of the
// project line.
void OutputDoc::SelectYears(std::vector<int> yearIndexes) {
    years_ = std::move(yearIndexes);
}

int OutputDoc::YearLabel(int yearIndex) const {
    return project_->DisplayRunStartYear() + yearIndex;
}

// ---- Cells.

void OutputDoc::WriteCell(std::string_view text) {
    if (target_) target_->WriteCell(text, colour_);
}

void OutputDoc::WriteNumber(double value) {
    if (target_) target_->WriteNumber(value, NumberRole::Label, colour_);
}

void OutputDoc::WriteVolume(double value) {
    if (target_) target_->WriteNumber(value, NumberRole::Volume, colour_);
}

void OutputDoc::NewLine() {
    if (target_) target_->NewLine();
}

void OutputDoc::WriteLine(std::string_view text) {
    WriteCell(text);
    NewLine();
}

void OutputDoc::ClearGrid() {
    // The last pass may have ended on a forecast year, whose colour would otherwise carry over to
    // the first lines of this one.
    colour_ = kWhiteCell;
    if (target_) target_->Clear();
}

// ---- Column headers.

void OutputDoc::WriteStandardHeaderCells() {
    // The headings must follow the cell order of WriteYearLabel and WriteMonthLabel: the label in
    // compact mode, the year, then the month number in daily tables.
    if (Compact()) WriteCell("Site");
    WriteCell("Year");
    if (Daily()) {
        WriteCell("Month");
        for (int day = 1; day <= kDaysInLongestMonth; ++day)
            WriteNumber(day);
    } else {
        for (int month = 0; month < kMonths; ++month)
            WriteCell(MonthAbbreviation(month, YearTypeOf()));
    }
}

void OutputDoc::WriteTotalsHeaderCells() {
    if (!ShowTotals()) return;
    WriteCell("Total");
    WriteCell("Cumulative Total");
}

void OutputDoc::WriteColumnHeaders() {
    // The headings are the table's header row; an export file has none.
    if (!TargetHasHeaderRow()) return;
    WriteStandardHeaderCells();
    WriteTotalsHeaderCells();
    NewLine();
}

// ---- The write pass.

void OutputDoc::Write(const std::vector<int>& positions) {
    ClearGrid();
    if (ShowHeaders() && !years_.empty()) {
        WriteProjectBlock(YearLabel(years_.front()), YearLabel(years_.back()));
    }
    // WriteValue adds to the selection totals as it goes, so they start each pass at zero;
    // otherwise a second pass would add the same volumes again.
    PrepareSelectionTotals(*project_, Daily());
    project_->summary.FillYears(SummaryOutputDataTD::kSelectionPumped, 0.0);
    project_->summary.FillYears(SummaryOutputDataTD::kSelectionDepletion, 0.0);

    for (int section = 0; section < 2; ++section) {
        if (section == 0) {
            if (!options_.showDiversionRecharge) continue;
            // In compact mode the first section has no title line.
            SetSection(0);
            if (!Compact()) WriteSectionTitle();
        } else {
            if (!options_.showDepletionAccretion) continue;
            SetSection(1);
            WriteSectionTitle();
        }
        for (int position : positions) {
            const OutputItem item = LocateItem(position, siteCount_, columnCount_);
            // SelectItem also sets the label that the block and label steps below print, so it
            // must come first. An item without a label in this section is skipped whole.
            if (!SelectItem(section, item.category, item.index)) continue;
            if (ShowHeaders()) WriteItemBlock(section, item.category, item.index);
            BeginItem();
            double cumulative = 0.0;
            // Negative for sites and column totals, 0 for the first summary row. With 5 sites and
            // 2 active columns, position 6 gives -1 and position 7 gives 0.
            const int summaryOffset = position - siteCount_ - columnCount_;
            for (int yearIndex : years_) {
                const int year = YearLabel(yearIndex);
                // The colour is not reset between items: a label line
                // written before an item's first year takes the colour of
                // the year written last.
                colour_ = IsForecastYear(*project_, year) ? kForecastCell : kWhiteCell;
                WriteYearLabel(year);
                // WriteYear gets the running total by value and advances its own copy, so the year
                // is added here once: 100 before a year of 12 becomes 112.
                const double total =
                    WriteYear(item.index, summaryOffset, year, section, item.category, cumulative);
                cumulative += total;
                YearTotal(total);
                YearCumulative(cumulative);
                EndYear();
            }
            EndItem(cumulative);
        }
    }
    Finish();
}

void OutputDoc::WriteValue(int index, int summaryOffset, int year, int section,
                           ItemCategory category, int month, int day, double& sum,
                           double& yearTotal, double& cumulative) {
    // Starting as missing lets a day that does not exist take the same path as a value the series
    // lacks: it adds to none of the sums.
    double v = kMissingValue;
    // A day past the month's end has no value; asking the series would only
    // raise the error that says so, at a cost a large table feels.
    if (day < 0 || DayExists(month, day, year, YearTypeOf())) {
        v = ReadItemValue(*project_, listedSites_, {category, index}, section,
                          options_.decimalPlaces, year, month, day);
    }
    if (v == kMissingValue) {
        if (options_.markMissing) WriteCell("---");
        return;
    }
    sum += v;
    yearTotal += v;
    cumulative += v;
    WriteVolume(options_.depletionsPositive ? std::fabs(v) : v);
    // Summary rows are left out, since their values are totals already and would be counted again.
    if (summaryOffset < 0) {
        try {
            project_->summary.AddValueDate(YearTypeOf(), section, v, year, month, day);
        } catch (const GenericError&) {
            // A date outside the totals' years adds to no total.
        }
    }
}

double OutputDoc::WriteYear(int index, int summaryOffset, int year, int section,
                            ItemCategory category, double cumulative) {
    double yearTotal = 0.0;
    for (int month = 0; month < kMonths; ++month) {
        WriteMonthLabel(year, month);
        double monthSum = 0.0;
        // A monthly table runs the day loop once with day -1, which stands for the whole month; a
        // daily table runs it from 0 to 30.
        const int firstDay = Daily() ? 0 : -1;
        const int lastDay = Daily() ? kDaysInLongestMonth - 1 : -1;
        for (int day = firstDay; day <= lastDay; ++day) {
            // A day left out here is not read, adds to no total and gets none of the day steps.
            if (!IncludeDay(year, month, day)) continue;
            WriteValue(index, summaryOffset, year, section, category, month, day, monthSum,
                       yearTotal, cumulative);
            DayRunningTotal(monthSum);
            DayCumulative(cumulative);
            EndDay();
        }
        // The totals come before EndMonth because in a daily table that step ends the line they
        // belong to.
        MonthTotal(monthSum);
        MonthCumulative(cumulative);
        EndMonth();
    }
    return yearTotal;
}

// ---- The standard behaviour of the steps.

void OutputDoc::Finish() {
    // A table of exchange blocks keeps its column widths.
    if (target_) target_->Finish(!ShowHeaders());
}

void OutputDoc::WriteSectionTitle() {
    if (!sectionTitle_.empty()) WriteLine(sectionTitle_);
}

// In compact mode the label is the first cell of a data line and is repeated on each one;
// otherwise it stands on a line of its own.
void OutputDoc::WriteItemLabel() {
    if (itemLabel_.empty()) return;
    if (Compact()) {
        WriteCell(itemLabel_);
    } else if (!ShowHeaders()) {
        // With the exchange blocks the item's block names it.
        WriteLine(itemLabel_);
    }
}

void OutputDoc::SetSection(int section) {
    sectionTitle_ = SectionTitle(section);
}

bool OutputDoc::SelectItem(int section, ItemCategory category, int index) {
    switch (category) {
        case ItemCategory::Site:
            itemLabel_ =
                index >= 0 && index < siteCount_
                    ? ItemLabelText(project_->sites[static_cast<size_t>(listedSites_[index])].name,
                                    options_.trimId)
                    : std::string();
            break;
        case ItemCategory::ColumnTotal: {
            // The index counts active columns and is not a column number: with columns 0 and 3
            // active, index 1 names column 3.
            const std::vector<int> active = ActiveColumns(*project_);
            itemLabel_ = index >= 0 && index < static_cast<int>(active.size())
                             ? "Total of " + project_->customOutputs.Label(active[index])
                             : std::string();
            break;
        }
        case ItemCategory::Summary: {
            const std::string label = SummaryLabel(section, index);
            // An empty label must stay empty, without the unit, because the return below uses it
            // to skip the item.
            itemLabel_ = label.empty() ? label : label + " (ac-ft)";
            break;
        }
    }
    return !itemLabel_.empty();
}

void OutputDoc::WriteProjectBlock(int firstYear, int lastYear) {
    for (const std::string& cell : ProjectLineCells(*project_, firstYear, lastYear, Daily()))
        WriteCell(cell);
    NewLine();
}

void OutputDoc::WriteItemBlock(int, ItemCategory category, int index) {
    // Only a site has parameters to export; a column total or summary row gets just its label
    // line.
    if (category != ItemCategory::Site) {
        WriteLine(itemLabel_);
        return;
    }
    const Site& site = project_->sites[static_cast<size_t>(listedSites_[index])];
    for (const std::string& cell : SiteLineCells(*project_, site, itemLabel_))
        WriteCell(cell);
    NewLine();
}

void OutputDoc::BeginItem() {
    if (!Compact()) WriteItemLabel();
}

void OutputDoc::WriteYearLabel(int year) {
    // A daily table has one line per month, so WriteMonthLabel starts its lines instead.
    if (Daily()) return;
    if (Compact()) WriteItemLabel();
    WriteNumber(year);
}

void OutputDoc::WriteMonthLabel(int year, int month) {
    if (!Daily()) return;
    if (Compact()) WriteItemLabel();
    // The calendar year is written, not the year label: the first month of Irrigation year 2001
    // gives 2000 and 11.
    WriteNumber(CalendarYearOfMonth(month, year, YearTypeOf()));
    WriteNumber(CalendarMonth(month, YearTypeOf()) + 1);
}

bool OutputDoc::IncludeDay(int, int, int) {
    return true;
}

void OutputDoc::EndItem(double) {}

void OutputDoc::EndYear() {
    if (!Daily()) NewLine();
}

void OutputDoc::EndMonth() {
    if (Daily()) NewLine();
}

void OutputDoc::EndDay() {}

void OutputDoc::DayRunningTotal(double) {}

void OutputDoc::DayCumulative(double) {}

void OutputDoc::MonthTotal(double total) {
    // Month totals belong to daily tables, where a line is a month. Monthly tables use YearTotal
    // and YearCumulative, as their line is a year.
    if (ShowTotals() && Daily()) WriteVolume(total);
}

void OutputDoc::MonthCumulative(double cumulative) {
    if (ShowTotals() && Daily()) WriteVolume(cumulative);
}

void OutputDoc::YearTotal(double total) {
    // In a daily table the last month has already ended its line, so a year total would start a
    // stray one.
    if (ShowTotals() && !Daily()) WriteVolume(total);
}

void OutputDoc::YearCumulative(double cumulative) {
    if (ShowTotals() && !Daily()) WriteVolume(cumulative);
}

}  // namespace ruvola
