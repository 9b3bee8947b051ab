#pragma once

#include "output/output_doc_month_major.h"

namespace ruvola {

// "Single Row": one row per item holding every value of every selected year
// in time order (missing values are left out, never "---"), after the item's
// label and, when totals are shown, followed by the item's total over all
// selected years. The header row, written to files too, holds "Period" and
// one date per month ("M/Y") or per existing day ("M/D/Y") of every selected
// year, and "Total" when totals are shown.
//
// With "Compact" the header row begins "Site", "Period": each row then holds
// the label under "Site" and an empty cell under "Period", so that values
// stay under their dates.
//
// Configure it with `markMissing` false, as the page does.
class OutputDocSingleRow : public OutputDocMonthMajor {
  public:
    void WriteColumnHeaders() override;

  protected:
    double WriteYear(int index, int summaryOffset, int year, int section, ItemCategory category,
                     double cumulative) override;
    void WriteItemLabel() override;
    void BeginItem() override;
    void WriteYearLabel(int year) override;
    void WriteMonthLabel(int year, int month) override;
    void EndItem(double total) override;
    void EndYear() override;
    void EndMonth() override;
    void EndDay() override;
    void DayRunningTotal(double monthSum) override;
    void DayCumulative(double cumulative) override;
    void MonthTotal(double total) override;
    void MonthCumulative(double cumulative) override;
    void YearTotal(double total) override;
    void YearCumulative(double cumulative) override;
};

}  // namespace ruvola
