/*
 * Puts the section title and item label in front of the inherited row label, so that every row can
 * be read without the rows above it. The pair goes in at the year step for monthly rows and at the
 * month step for daily rows.
 */
#include "output/output_doc_database.h"

namespace ruvola {

void OutputDocDatabase::WriteColumnHeaders() {
    if (!TargetHasHeaderRow()) return;
    WriteCell("Parameter");
    WriteCell("Site");
    WriteStandardHeaderCells();
    WriteTotalsHeaderCells();
    NewLine();
}

// Empty because the title is repeated inside the rows instead.
void OutputDocDatabase::WriteSectionTitle() {}

void OutputDocDatabase::WriteItemLabel() {}

void OutputDocDatabase::WriteYearLabel(int year) {
    if (Daily()) return;
    WriteCell(SectionTitleText());
    WriteCell(ItemLabel());
    OutputDoc::WriteYearLabel(year);
}

void OutputDocDatabase::WriteMonthLabel(int year, int month) {
    if (!Daily()) return;
    WriteCell(SectionTitleText());
    WriteCell(ItemLabel());
    OutputDoc::WriteMonthLabel(year, month);
}

}  // namespace ruvola
