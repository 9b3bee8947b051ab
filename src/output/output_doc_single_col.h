#pragma once

#include "output/output_doc.h"

namespace ruvola {

// "Single Column": one value per row. Each section has its title line and
// each item its label line (none at all with "Compact"); then one row per
// month ("M/Y", the value or "---") or per existing day ("M/D/C" with the
// calendar year, the value or "---"), followed by the cumulative total when
// totals are shown. The header row "Date", "Value" ["Cumulative Total"] is
// written to files too.
class OutputDocSingleCol : public OutputDoc {
  public:
    void WriteColumnHeaders() override;

  protected:
    void WriteSectionTitle() override;
    void WriteItemLabel() override;
    void WriteYearLabel(int year) override;
    void WriteMonthLabel(int year, int month) override;
    bool IncludeDay(int year, int month, int day) override;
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
