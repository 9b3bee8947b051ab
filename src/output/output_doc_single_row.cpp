/*
 * Strings all values of an item along one line, with headings that name the date of each column.
 * Since the columns are matched to dates by position alone, the year, month and day steps are
 * silenced and the line is ended in EndItem.
 */
#include "output/output_doc_single_row.h"

#include "output/output_dates.h"

namespace ruvola {

void OutputDocSingleRow::WriteColumnHeaders() {
    if (Compact()) WriteCell("Site");
    WriteCell("Period");
    for (int yearIndex : YearIndexes()) {
        const int year = YearLabel(yearIndex);
        for (int month = 0; month < 12; ++month) {
            if (!Daily()) {
                WriteCell(MonthDateText(month, year, YearTypeOf()));
                continue;
            }
            // A February of a water year always falls in its label year.
            const int days = DaysInMonth(month, year, YearTypeOf());
            // The bound differs by month and year, so a February gives 28 or 29 headings, not 31.
            for (int day = 0; day < days; ++day)
                WriteCell(DayDateTextWithLabel(month, day, year, YearTypeOf()));
        }
    }
    if (ShowTotals()) WriteCell("Total");
    NewLine();
}

double OutputDocSingleRow::WriteYear(int index, int summaryOffset, int year, int section,
                                     ItemCategory category, double cumulative) {
    // Goes past the parent class to the base loop on purpose: the parent's daily loop takes day 1
    // of every month first, which would not match the month-by-month order of the headings.
    return OutputDoc::WriteYear(index, summaryOffset, year, section, category, cumulative);
}

void OutputDocSingleRow::WriteItemLabel() {
    if (!ItemLabel().empty()) WriteCell(ItemLabel());
}

void OutputDocSingleRow::BeginItem() {
    WriteItemLabel();
    // The compact header has a "Period" cell after "Site".
    if (Compact()) WriteCell("");
}

void OutputDocSingleRow::WriteYearLabel(int) {}
void OutputDocSingleRow::WriteMonthLabel(int, int) {}

// The total comes before the line break so that it lands in the item's own row, under the last
// heading.
void OutputDocSingleRow::EndItem(double total) {
    if (ShowTotals()) WriteVolume(total);
    NewLine();
}

void OutputDocSingleRow::EndYear() {}
void OutputDocSingleRow::EndMonth() {}
void OutputDocSingleRow::EndDay() {}
void OutputDocSingleRow::DayRunningTotal(double) {}
void OutputDocSingleRow::DayCumulative(double) {}
void OutputDocSingleRow::MonthTotal(double) {}
void OutputDocSingleRow::MonthCumulative(double) {}
void OutputDocSingleRow::YearTotal(double) {}
void OutputDocSingleRow::YearCumulative(double) {}

}  // namespace ruvola
