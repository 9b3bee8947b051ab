/*
 * Writes a dated list of values under separate title and label lines. The period being listed
 * decides which steps act: month steps date and end the rows of monthly output, day steps those of
 * daily output, and the other set stays silent so that a row is neither dated nor ended twice.
 */
#include "output/output_doc_single_col.h"

#include "output/output_dates.h"

namespace ruvola {

void OutputDocSingleCol::WriteColumnHeaders() {
    WriteCell("Date");
    WriteCell("Value");
    if (ShowTotals()) WriteCell("Cumulative Total");
    NewLine();
}

void OutputDocSingleCol::WriteSectionTitle() {
    WriteLine(SectionTitleText());
}

void OutputDocSingleCol::WriteItemLabel() {
    WriteLine(ItemLabel());
}

void OutputDocSingleCol::WriteYearLabel(int) {}

void OutputDocSingleCol::WriteMonthLabel(int year, int month) {
    if (!Daily()) WriteCell(MonthDateText(month, year, YearTypeOf()));
}

// Returning false before any cell is written drops days such as February 30 without leaving a
// stray date.
bool OutputDocSingleCol::IncludeDay(int year, int month, int day) {
    if (!Daily()) return true;
    if (!DayExists(month, day, year, YearTypeOf())) return false;
    WriteCell(DayDateText(month, day, year, YearTypeOf()));
    return true;
}

void OutputDocSingleCol::EndYear() {}

void OutputDocSingleCol::EndMonth() {
    if (!Daily()) NewLine();
}

void OutputDocSingleCol::EndDay() {
    if (Daily()) NewLine();
}

// A row holds a single value, so a running sum for the month or a year total has no column here.
void OutputDocSingleCol::DayRunningTotal(double) {}

void OutputDocSingleCol::DayCumulative(double cumulative) {
    if (ShowTotals() && Daily()) WriteVolume(cumulative);
}

void OutputDocSingleCol::MonthTotal(double) {}

void OutputDocSingleCol::MonthCumulative(double cumulative) {
    if (ShowTotals() && !Daily()) WriteVolume(cumulative);
}

void OutputDocSingleCol::YearTotal(double) {}
void OutputDocSingleCol::YearCumulative(double) {}

}  // namespace ruvola
