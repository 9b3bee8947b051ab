#pragma once

#include "output/output_doc_database.h"

namespace ruvola {

// "Single Column" with "Database": one value per row, each row holding the
// section title, the item label, the date ("M/Y", or "M/D/C" for each
// existing day), the value or "---" and, when totals are shown, the
// cumulative total. The header row "Parameter", "Site", "Date", "Value"
// ["Cumulative Total"] is written to files too.
class OutputDocDatabaseSingleCol : public OutputDocDatabase {
  public:
    void WriteColumnHeaders() override;

  protected:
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
