/*
 * Lays daily values out with days down and months across, by replacing the base class's year loop
 * with one that runs over day numbers first. Monthly output is handed back to the base class for
 * both headings and values.
 */
#include "output/output_doc_month_major.h"

namespace ruvola {

void OutputDocMonthMajor::WriteColumnHeaders() {
    if (!TargetHasHeaderRow()) return;
    if (!Daily()) {
        OutputDoc::WriteColumnHeaders();
        return;
    }
    if (Compact()) WriteCell("Site");
    WriteCell("Year");
    WriteCell("Day");
    for (int month = 0; month < 12; ++month)
        WriteCell(MonthAbbreviation(month, YearTypeOf()));
    WriteTotalsHeaderCells();
    NewLine();
}

double OutputDocMonthMajor::WriteYear(int index, int summaryOffset, int year, int section,
                                      ItemCategory category, double cumulative) {
    if (!Daily()) {
        return OutputDoc::WriteYear(index, summaryOffset, year, section, category, cumulative);
    }
    // WriteValue updates all three sums by reference, but `cumulative` is this method's own copy,
    // so the caller learns of the year through the returned total alone.
    double yearTotal = 0.0;
    for (int day = 0; day < 31; ++day) {
        if (Compact()) WriteItemLabel();
        WriteNumber(year);
        WriteNumber(day + 1);
        // Restarts for each day number, while the other sums run on. With 10 carried in and a
        // first row of 1 and 2, the row total is 3 and the cumulative total 13.
        double rowSum = 0.0;
        for (int month = 0; month < 12; ++month) {
            WriteValue(index, summaryOffset, year, section, category, month, day, rowSum, yearTotal,
                       cumulative);
        }
        DayRunningTotal(rowSum);
        DayCumulative(cumulative);
        EndDay();
    }
    return yearTotal;
}

// Empty because the heading row names the months across the columns.
void OutputDocMonthMajor::WriteMonthLabel(int, int) {}

void OutputDocMonthMajor::EndMonth() {}

void OutputDocMonthMajor::EndDay() {
    if (Daily()) NewLine();
}

void OutputDocMonthMajor::DayRunningTotal(double monthSum) {
    if (ShowTotals() && Daily()) WriteVolume(monthSum);
}

void OutputDocMonthMajor::DayCumulative(double cumulative) {
    if (ShowTotals() && Daily()) WriteVolume(cumulative);
}

}  // namespace ruvola
