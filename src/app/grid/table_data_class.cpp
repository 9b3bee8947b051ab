/*
 * Fills a grid from one item of a time series and writes edited cells back. Both public update
 * calls settle which years to show and meet in Update, which stores the binding, sizes the grid,
 * writes the headings and hands the year span to Fill. CommitCellEdit later inverts Fill's row and
 * column layout using the stored mode, year type and range, so the two must change together.
 */
#include "grid/table_data_class.h"

#include <QString>

#include "common/user_interface.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "timeseries/errors.h"
#include "timeseries/time_data.h"

namespace quarnet {

namespace {

// Ends a bulk update of the grid however the fill ends (series errors may
// leave it by an exception).
class BulkUpdate {
  public:
    explicit BulkUpdate(GridWidget& grid) : grid_(grid) { grid_.BeginBulkUpdate(); }
    ~BulkUpdate() { grid_.EndBulkUpdate(); }
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

  private:
    GridWidget& grid_;
};

QString Number(double value) {
    return QString::fromStdString(GeneralNumberText(value));
}

}  // namespace

TableDataClass::TableDataClass(GridWidget& grid, int historicalStart, int historicalEnd)
    : grid_(grid), historicalStart_(historicalStart), historicalEnd_(historicalEnd) {}

TableDataClass::~TableDataClass() = default;

void TableDataClass::SetHistoricalRange(int start, int end) {
    historicalStart_ = start;
    historicalEnd_ = end;
}

bool TableDataClass::UpdateTableForYears(int timeMode, ruvola::YearType yearType,
                                         ruvola::TimeData* series, int item, int first, int last) {
    // The range is kept in members because CommitCellEdit needs first_ later to turn a row back
    // into a series year.
    useRange_ = true;
    first_ = first;
    last_ = last;
    return Update(timeMode, yearType, series, item);
}

bool TableDataClass::UpdateTable(int timeMode, ruvola::YearType yearType, ruvola::TimeData* series,
                                 int item) {
    // The series' own years, whatever range an earlier call showed.
    useRange_ = false;
    return Update(timeMode, yearType, series, item);
}

bool TableDataClass::Update(int timeMode, ruvola::YearType yearType, ruvola::TimeData* series,
                            int item) {
    timeMode_ = timeMode;
    yearType_ = yearType;
    series_ = series;
    item_ = item;
    grid_.EndEditing();
    bool illegalMode = false;
    {
        BulkUpdate bulk(grid_);
        grid_.SetFixedRowCount(1);
        grid_.SetFixedColumnCount(1);
        // Without a series the mode is not checked, so even an unknown one returns true.
        if (!series) {
            grid_.DeleteNonFixedRows();
        } else {
            const int y0 = useRange_ ? first_ : series->FirstYear();
            const int y1 = useRange_ ? last_ : series->LastYear();
            // A last year before the first gives 0 years and so just the heading row. The years
            // 1990 to 1994 give 5, hence 61 rows by day and 6 otherwise.
            const int years = std::max(y1 - y0 + 1, 0);
            grid_.SetRowCount(timeMode == kDaily ? 12 * years + 1 : years + 1);
            switch (timeMode) {
                case kAnnual:
                    grid_.SetColumnCount(2);
                    grid_.SetCellText(0, 1, QStringLiteral("Annual"));
                    break;
                case kMonthly:
                    grid_.SetColumnCount(13);
                    for (int m = 0; m < 12; ++m) {
                        grid_.SetCellText(
                            0, m + 1, QString::fromLatin1(ruvola::MonthAbbreviation(m, yearType)));
                    }
                    break;
                case kDaily:
                    grid_.SetColumnCount(32);
                    for (int d = 1; d <= 31; ++d)
                        grid_.SetCellText(0, d, QString::number(d));
                    break;
                default:
                    illegalMode = true;
                    break;
            }
            if (!illegalMode) Fill(y0, y1);
        }
    }
    // Shown after the bulk update has ended: a message box runs the event
    // loop, which must not see the table half way through its reset.
    if (illegalMode) {
        ruvola::Ui().ShowMessage("Illegal timemode for UpdateTable");
        return false;
    }
    grid_.AutoSizeColumns();
    grid_.Redraw();
    return true;
}

void TableDataClass::Fill(int y0, int y1) {
    const QColor white(Qt::white);
    const double missing = series_->MissingValue();
    // One cell: "---" for a missing value or one the series cannot supply.
    const auto value = [&](ruvola::ValueKind kind, int year, int m, int d) {
        // Only DataError is turned into dashes. Another exception leaves Fill, and BulkUpdate's
        // destructor ends the update on the way out.
        try {
            const double v = series_->GetValue(yearType_, kind, item_, year, m, d);
            return v == missing ? QStringLiteral("---") : Number(v);
        } catch (const ruvola::DataError&) {
            return QStringLiteral("---");
        }
    };
    // Clears the read-only mark too, since the cell may have lain past a month's end in an earlier
    // daily layout.
    const auto put = [&](int row, int col, const QString& text) {
        grid_.SetCellText(row, col, text);
        grid_.SetCellAlignment(row, col, CellAlign::Right);
        grid_.SetCellReadOnly(row, col, false);
    };
    const int columns = grid_.ColumnCount();

    for (int year = y0; year <= y1; ++year) {
        // With a historical period of 1960 to 2000, the years 1959 and 2001 are coloured. An end
        // of 0 sets no upper limit, so 2001 would then stay white.
        const bool forecast =
            (historicalEnd_ > 0 && year > historicalEnd_) || year < historicalStart_;
        const QColor colour = forecast ? forecastColour_ : white;
        const auto paintRow = [&](int row) {
            for (int c = 1; c < columns; ++c)
                grid_.SetCellColour(row, c, colour);
        };
        if (timeMode_ != kDaily) {
            const int row = year - y0 + 1;
            grid_.SetCellText(row, 0, QString::number(year));
            paintRow(row);
            if (timeMode_ == kAnnual) {
                put(row, 1, value(ruvola::ValueKind::Year, year, -1, -1));
            } else {
                for (int m = 0; m < 12; ++m)
                    put(row, m + 1, value(ruvola::ValueKind::Month, year, m, -1));
            }
            continue;
        }
        for (int m = 0; m < 12; ++m) {
            // Each year takes twelve rows below the heading: with y0 1990, year 1992 and m 3 land
            // on row 2 * 12 + 3 + 1 = 28.
            const int row = (year - y0) * 12 + m + 1;
            grid_.SetCellText(row, 0,
                              QString::fromLatin1(ruvola::MonthAbbreviation(m, yearType_)) +
                                  QLatin1Char('/') +
                                  QString::number(ruvola::CalendarYearOfMonth(m, year, yearType_)));
            paintRow(row);
            const int days = ruvola::DaysInMonth(m, year, yearType_);
            for (int d = 0; d < days; ++d)
                put(row, d + 1, value(ruvola::ValueKind::Day, year, m, d));
            // Days past the month's end hold nothing and take no input: a
            // shorter month must not show what a longer one left there.
            for (int d = days; d < 31; ++d) {
                grid_.SetCellText(row, d + 1, QString());
                grid_.SetCellReadOnly(row, d + 1, true);
            }
        }
    }
}

void TableDataClass::CommitCellEdit(int row, int col) {
    // Text with no leading number counts as 0, and that 0 goes into the series as well. The cell
    // shows six digits but the series is given the full value: 1234567 reads 1.23457e+06 and is
    // passed on as 1234567.
    const double value = LeadingNumber(grid_.CellText(row, col).toStdString());
    grid_.SetCellText(row, col, Number(value));
    grid_.AutoSizeColumn(col);
    grid_.Redraw();
    if (!series_) return;

    int yearIndex = row - 1;
    int month = -1;
    int day = -1;
    if (timeMode_ == kMonthly) {
        month = col - 1;
    } else if (timeMode_ == kDaily) {
        // Inverse of Fill's row formula: row 28 gives 27 / 12 = 2 for the year and 27 % 12 = 3 for
        // the month. Column 0 is the label, so column 1 is day 0.
        yearIndex = (row - 1) / 12;
        month = (row - 1) % 12;
        day = col - 1;
    }
    // The table may start at another year than the series.
    if (useRange_) yearIndex += first_ - series_->FirstYear();
    // yearIndex now counts from the series' first year: in an annual table from 1995 over a series
    // from 1990, row 3 is sent as 2 + 5 = 7. Month and day are 0-based, or -1 where the layout has
    // none.
    series_->SetValueDate(yearType_, item_, value, yearIndex, month, day);
    // Reached only when SetValueDate did not throw.
    modified_ = true;
}

}  // namespace quarnet
