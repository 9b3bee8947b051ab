#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/cell_target.h"
#include "output/output_grid.h"
#include "output/output_items.h"
#include "project/project.h"

// The output writers. One writer object fills the output page's table or
// writes an export file from a project's run results: it walks the selected
// items (sites, output column totals, summaries) and years section by
// section and writes their values cell by cell. Six layouts share the walk
// and differ in where they break lines, which label cells they add and which
// totals they print; each is a subclass that overrides some of the steps
// below (the standard layout is OutputDoc itself).
//
// Use: construct, attach one target (AttachGrid, AttachStream or
// AttachTarget), Configure, SelectYears, WriteColumnHeaders, Write.
//
// Sections: 0 "Diversions/Recharge (ac-ft)" (volumes taken from the aquifer,
// negative, or put into it, positive), 1 "Depletions/Accretions (ac-ft)"
// (the stream's loss, negative, or gain, positive). Values are rounded to the
// chosen decimal places; a missing value is written "---" (Single Row leaves
// it out) and counts in no total. "Depletions are Positive" writes value
// cells as absolute values; totals always sum the signed values.
//
// The writer uses items 0 and 1 of the project's `summary` as the "Total of
// Selection" accumulators: every pass resets them and adds each value it
// writes for a site or a column total into them.

namespace ruvola {

// The choices of the output page that drive a writer. The defaults are the
// page's initial ones.
struct OutputOptions {
    bool daily = false;                  // daily values (else monthly)
    bool depletionsPositive = false;     // "Depletions are Positive"
    int decimalPlaces = 2;               // negative: no rounding
    bool showDiversionRecharge = true;   // section 0
    bool showDepletionAccretion = true;  // section 1
    bool showTotals = false;             // "Display Totals"
    bool showHeaders = false;            // "Show Headers": exchange-format blocks
    bool compact = false;                // item label inside the data rows
    bool trimId = false;                 // "Trim ID to 1st Group"
    bool markMissing = true;             // "---" for a missing value
};

class OutputDoc {
  public:
    OutputDoc() = default;
    virtual ~OutputDoc();
    OutputDoc(const OutputDoc&) = delete;
    OutputDoc& operator=(const OutputDoc&) = delete;

    // ---- Set-up, in this order.

    // The page's table; the grid must outlive the writer.
    void AttachGrid(OutputGrid& grid);
    // An open text stream (tab-separated, CR LF); it must outlive the writer.
    // A stream in a failed state takes nothing.
    void AttachStream(std::ostream& stream);
    // Any target, not owned.
    void AttachTarget(CellTarget& target);

    // Stores the options and takes the item list's shape from the project,
    // which must outlive the writer. Position 0, 0 and white cells.
    void Configure(Project& project, const OutputOptions& options);
    // Zero-based positions of the selected years in the year list.
    void SelectYears(std::vector<int> yearIndexes);

    // ---- The virtual steps. 0 and 1 are the calls of the page.

    // The column headings (some layouts write them only to a table).
    virtual void WriteColumnHeaders();
    // The write pass over the selected list positions (ascending).
    virtual void Write(const std::vector<int>& positions);

    const OutputOptions& Options() const { return options_; }

  protected:
    // One year of values of an item; returns the year's total. `index` is
    // the item's index in its category, `summaryOffset` its position minus
    // the sites and column totals (negative for sites and column totals).
    // `cumulative` is the item's total before this year.
    virtual double WriteYear(int index, int summaryOffset, int year, int section,
                             ItemCategory category, double cumulative);
    virtual void Finish();
    virtual void WriteSectionTitle();
    virtual void WriteItemLabel();
    virtual void SetSection(int section);
    // Sets the item label; false when it is empty (the item is skipped).
    virtual bool SelectItem(int section, ItemCategory category, int index);
    virtual void WriteProjectBlock(int firstYear, int lastYear);
    virtual void WriteItemBlock(int section, ItemCategory category, int index);
    virtual void BeginItem();
    virtual void WriteYearLabel(int year);
    virtual void WriteMonthLabel(int year, int month);
    virtual bool IncludeDay(int year, int month, int day);
    virtual void EndItem(double total);
    virtual void EndYear();
    virtual void EndMonth();
    virtual void EndDay();
    virtual void DayRunningTotal(double monthSum);
    virtual void DayCumulative(double cumulative);
    virtual void MonthTotal(double total);
    virtual void MonthCumulative(double cumulative);
    virtual void YearTotal(double total);
    virtual void YearCumulative(double cumulative);

    // ---- Cells.

    void WriteCell(std::string_view text);
    // A label number (a year, a month or day number) and a volume (a value
    // or a total), each in general notation with six significant digits.
    void WriteNumber(double value);
    void WriteVolume(double value);
    void NewLine();
    void WriteLine(std::string_view text);
    // Empties the table of an earlier pass (a text target has none).
    void ClearGrid();

    // Reads, writes and adds up one value (the cell of one day or month of
    // an item): a missing value writes "---" when marked and adds nothing;
    // any other value is added to `sum`, `yearTotal` and `cumulative`,
    // written (as its absolute value with "Depletions are Positive") and,
    // for a site or a column total, added into the selection totals.
    void WriteValue(int index, int summaryOffset, int year, int section, ItemCategory category,
                    int month, int day, double& sum, double& yearTotal, double& cumulative);

    // Header cells shared by several layouts: [compact: "Site"], "Year", then
    // the month abbreviations (monthly) or "Month" and 1..31 (daily).
    void WriteStandardHeaderCells();
    // "Total", "Cumulative Total" when totals are shown.
    void WriteTotalsHeaderCells();

    bool Daily() const { return options_.daily; }
    bool Compact() const { return options_.compact; }
    bool ShowTotals() const { return options_.showTotals; }
    bool ShowHeaders() const { return options_.showHeaders; }
    YearType YearTypeOf() const { return project_->viewYearMode; }
    const std::string& SectionTitleText() const { return sectionTitle_; }
    const std::string& ItemLabel() const { return itemLabel_; }
    const std::vector<int>& YearIndexes() const { return years_; }
    // The year label of a position in the year list.
    int YearLabel(int yearIndex) const;
    bool TargetHasHeaderRow() const { return target_ && target_->HasHeaderRow(); }

    // Layouts that cannot show "Compact" (the database ones) clear it.
    void RefuseCompact() { compactRefused_ = true; }

  private:
    Project* project_ = nullptr;
    CellTarget* target_ = nullptr;
    std::unique_ptr<CellTarget> ownedTarget_;
    OutputOptions options_;
    bool compactRefused_ = false;
    std::vector<int> listedSites_;  // indexes into project.sites
    int siteCount_ = 0;
    int columnCount_ = 0;
    std::vector<int> years_;
    std::uint32_t colour_ = kWhiteCell;
    std::string sectionTitle_;
    std::string itemLabel_;
};

}  // namespace ruvola
