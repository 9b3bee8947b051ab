/*
 * Writes a long, narrow table in which title, label and date open a row, the value follows and a
 * cumulative total may close it. Monthly output is driven by the month steps and daily output by
 * the day steps; each override tests Daily() so that just one set writes cells and line breaks.
 */
#include "output/output_doc_database_single_col.h"

#include "output/output_dates.h"

namespace ruvola {

void OutputDocDatabaseSingleCol::WriteColumnHeaders() {
    WriteCell("Parameter");
    WriteCell("Site");
    WriteCell("Date");
    WriteCell("Value");
    if (ShowTotals()) WriteCell("Cumulative Total");
    NewLine();
}

void OutputDocDatabaseSingleCol::WriteYearLabel(int) {}

void OutputDocDatabaseSingleCol::WriteMonthLabel(int year, int month) {
    if (Daily()) return;
    WriteCell(SectionTitleText());
    WriteCell(ItemLabel());
    WriteCell(MonthDateText(month, year, YearTypeOf()));
}

// The existence test must come before the cells: a rejected day then leaves no half-filled row
// behind. Monthly output accepts the call without writing, since WriteMonthLabel has already
// placed the date.
bool OutputDocDatabaseSingleCol::IncludeDay(int year, int month, int day) {
    if (!Daily()) return true;
    if (!DayExists(month, day, year, YearTypeOf())) return false;
    WriteCell(SectionTitleText());
    WriteCell(ItemLabel());
    WriteCell(DayDateText(month, day, year, YearTypeOf()));
    return true;
}

void OutputDocDatabaseSingleCol::EndYear() {}

void OutputDocDatabaseSingleCol::EndMonth() {
    if (!Daily()) NewLine();
}

void OutputDocDatabaseSingleCol::EndDay() {
    if (Daily()) NewLine();
}

void OutputDocDatabaseSingleCol::DayRunningTotal(double) {}

void OutputDocDatabaseSingleCol::DayCumulative(double cumulative) {
    if (ShowTotals() && Daily()) WriteVolume(cumulative);
}

void OutputDocDatabaseSingleCol::MonthTotal(double) {}

void OutputDocDatabaseSingleCol::MonthCumulative(double cumulative) {
    if (ShowTotals() && !Daily()) WriteVolume(cumulative);
}

void OutputDocDatabaseSingleCol::YearTotal(double) {}
void OutputDocDatabaseSingleCol::YearCumulative(double) {}

}  // namespace ruvola
