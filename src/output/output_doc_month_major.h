#pragma once

#include "output/output_doc.h"

namespace ruvola {

// "Month Major": monthly it is the standard layout. Daily, each year has one
// row per day number 1 to 31: the year label, the day number and that day of
// each of the twelve months ("---" where the month has no such day), with
// the row's total and the running cumulative total when totals are shown.
// The cumulative total therefore runs in row order: day 1 of every month,
// then day 2, and so on.
class OutputDocMonthMajor : public OutputDoc {
  public:
    void WriteColumnHeaders() override;

  protected:
    double WriteYear(int index, int summaryOffset, int year, int section, ItemCategory category,
                     double cumulative) override;
    void WriteMonthLabel(int year, int month) override;
    void EndMonth() override;
    void EndDay() override;
    void DayRunningTotal(double monthSum) override;
    void DayCumulative(double cumulative) override;
};

}  // namespace ruvola
