#pragma once

#include <QColor>

#include "timeseries/calendar.h"

namespace ruvola {
class TimeData;
}

namespace quarnet {

class GridWidget;

// Binds one table to one item of a series and shows it by day, month or
// year: one row per month (daily) or per year (monthly, annual), a heading
// row and a heading column, years outside the historical period coloured.
// A value typed into a cell is taken back into the series by CommitCellEdit.
//
// Holds the grid and the series by pointer without owning them; both must
// outlive their use here (the series until the next UpdateTable).
class TableDataClass {
  public:
    // Layouts (the "time mode").
    static constexpr int kDaily = 0;
    static constexpr int kMonthly = 1;
    static constexpr int kAnnual = 2;

    TableDataClass(GridWidget& grid, int historicalStart, int historicalEnd);
    virtual ~TableDataClass();

    // Rows of years before `start`, or after `end` when `end` is above 0,
    // are coloured from the next UpdateTable on.
    void SetHistoricalRange(int start, int end);

    // Fills the table from the series' own years. No series empties the table below its heading
    // row. An unknown time mode shows "Illegal timemode for UpdateTable" and
    // returns false. Errors of the series other than a value that cannot be
    // read (shown "---") are not caught: ruvola::GenericError and its kin
    // reach the caller.
    bool UpdateTable(int timeMode, ruvola::YearType yearType, ruvola::TimeData* series, int item);
    // As UpdateTable, showing the year labels first..last.
    bool UpdateTableForYears(int timeMode, ruvola::YearType yearType, ruvola::TimeData* series,
                             int item, int first, int last);

    // Called when the edit of cell (row, col) has ended: reads the cell's
    // leading number (0 when none), shows it again in "%g" form and writes it
    // into the series at the cell's date; sets the modified flag. Errors of
    // the series (a date it does not store) reach the caller.
    void CommitCellEdit(int row, int col);

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    ruvola::TimeData* Series() const { return series_; }
    int Item() const { return item_; }
    int TimeMode() const { return timeMode_; }
    ruvola::YearType YearTypeShown() const { return yearType_; }
    QColor ForecastColour() const { return forecastColour_; }
    void SetForecastColour(const QColor& colour) { forecastColour_ = colour; }

  private:
    bool Update(int timeMode, ruvola::YearType yearType, ruvola::TimeData* series, int item);
    void Fill(int y0, int y1);

    GridWidget& grid_;
    ruvola::TimeData* series_ = nullptr;
    int item_ = -1;
    bool modified_ = false;
    int timeMode_ = kMonthly;
    ruvola::YearType yearType_ = ruvola::YearType::Calendar;
    int historicalStart_;
    int historicalEnd_;
    bool useRange_ = false;
    int first_ = -1;
    int last_ = -1;
    QColor forecastColour_{200, 255, 0};
};

}  // namespace quarnet
