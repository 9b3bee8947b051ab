/*
 * Checks TableDataClass, which lays a TimeData series out in a GridWidget and writes edited cells
 * back into the series. Each test builds a series, fills the table for a time mode and year type,
 * and then reads cells or types into them. Typed text travels from the grid's end-edit handler to
 * CommitCellEdit, which stores the number and rewrites the cell. Rows and columns start at 1 after
 * the headings, whereas the series takes calendar or water years with months and days counted from
 * 0, so most checks translate between the two.
 */
#include "grid/table_data_class.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"
#include "grid/grid_fixture.h"
#include "timeseries/time_data.h"

namespace quarnet {
namespace {

using ruvola::Aggregation;
using ruvola::TimeData;
using ruvola::TimeType;
using ruvola::ValueKind;
using ruvola::YearType;

constexpr double kMissing = -999.0;
const QColor kForecast(200, 255, 0);
const QColor kWhite(Qt::white);

// One series of count years from first on, with nothing recorded: (Monthly, 3, 1990) covers 1990
// to 1992, and its cells show "---" until a value is set.
TimeData Series(TimeType type, int count, int first) {
    TimeData series(1, kMissing);
    series.SetTimeType(0, type, Aggregation::Sum);
    series.SetYears(count, first);
    return series;
}

// The records table as the input page wires it: every ended edit, typed
// or pasted, goes to CommitCellEdit.
struct RecordsTable {
    GridWidget grid;
    // Holds on to the grid above, so it must be declared after it. The historical years are 1991
    // to 1991, which makes 1990 and 1992 forecast years.
    TableDataClass table{grid, 1991, 1991};
    RecordsTable() {
        // The handler keeps this pointer, so a RecordsTable has to stay where it was built.
        grid.SetEndEditHandler([this](int r, int c) {
            table.CommitCellEdit(r, c);
            return true;
        });
    }
    // Pasting into a one-cell selection ends in the same handler as typing, and needs neither a
    // shown window nor an editor.
    void Type(int row, int col, const QString& text) {
        grid.SetSelectedRange({row, col, row, col});
        grid.PasteText(text);
    }
};

TEST(TableDataClass, MonthlyRowsHeadingsColoursAndValues) {
    TimeData series = Series(TimeType::Monthly, 3, 1990);
    // Month 0 of 1991 is January, so the value appears in row 2 (1990 is row 1), column 1.
    series.SetValueDate(YearType::Calendar, 0, 12.5, 1991, 0);
    series.SetValueDate(YearType::Calendar, 0, 1234567.0, 1991, 11);
    RecordsTable t;
    ASSERT_TRUE(t.table.UpdateTable(TableDataClass::kMonthly, YearType::Calendar, &series, 0));

    EXPECT_EQ(t.grid.RowCount(), 4);
    EXPECT_EQ(t.grid.ColumnCount(), 13);
    EXPECT_EQ(t.grid.FixedRowCount(), 1);
    EXPECT_EQ(t.grid.FixedColumnCount(), 1);
    EXPECT_EQ(t.grid.CellText(0, 1), "Jan");
    EXPECT_EQ(t.grid.CellText(0, 12), "Dec");
    EXPECT_EQ(t.grid.CellText(1, 0), "1990");
    EXPECT_EQ(t.grid.CellText(3, 0), "1992");
    EXPECT_EQ(t.grid.CellText(2, 1), "12.5");
    EXPECT_EQ(t.grid.CellText(2, 12), "1.23457e+06");
    EXPECT_EQ(t.grid.CellText(1, 5), "---");
    EXPECT_EQ(t.grid.CellAlignment(2, 1), CellAlign::Right);
    for (int c = 1; c < 13; ++c) {
        EXPECT_EQ(t.grid.CellColour(1, c), kForecast) << c;
        EXPECT_EQ(t.grid.CellColour(2, c), kWhite) << c;
        EXPECT_EQ(t.grid.CellColour(3, c), kForecast) << c;
    }

    // Without an end year only the years before the start are coloured.
    t.table.SetHistoricalRange(1991, 0);
    // Filled again so that the colours follow the new range: 1990 lies before 1991 and stays
    // coloured, while 1992 turns white.
    t.table.UpdateTable(TableDataClass::kMonthly, YearType::Calendar, &series, 0);
    EXPECT_EQ(t.grid.CellColour(1, 1), kForecast);
    EXPECT_EQ(t.grid.CellColour(3, 1), kWhite);
}

TEST(TableDataClass, DailyIrrigationRowsAreMonthsOfTheYearLabel) {
    TimeData series = Series(TimeType::Daily, 2, 2000);
    // The irrigation year 2001 begins in November 2000, so month 3 is February and lands in row 4;
    // day 0 lands in column 1.
    series.SetValueDate(YearType::Irrigation, 0, 4.5, 2001, 3, 0);  // 1 Feb 2001
    RecordsTable t;
    ASSERT_TRUE(t.table.UpdateTableForYears(TableDataClass::kDaily, YearType::Irrigation, &series,
                                            0, 2001, 2001));
    // Twelve months and the heading make 13 rows; the month label and 31 days make 32 columns.
    EXPECT_EQ(t.grid.RowCount(), 13);
    EXPECT_EQ(t.grid.ColumnCount(), 32);
    EXPECT_EQ(t.grid.CellText(0, 31), "31");
    EXPECT_EQ(t.grid.CellText(1, 0), "Nov/2000");
    EXPECT_EQ(t.grid.CellText(4, 0), "Feb/2001");
    EXPECT_EQ(t.grid.CellText(4, 1), "4.5");
    EXPECT_EQ(t.grid.CellText(4, 28), "---");
    // February 2001 has 28 value cells; the rest hold nothing and take nothing.
    EXPECT_EQ(t.grid.CellText(4, 29), "");
    EXPECT_FALSE(t.grid.IsCellEditable(4, 29));
    EXPECT_TRUE(t.grid.IsCellEditable(4, 28));
}

TEST(TableDataClass, AShorterMonthLeavesNoOldValuesBehind) {
    TimeData series = Series(TimeType::Daily, 2, 2000);
    series.FillYears(0, 1.0);
    RecordsTable t;
    t.table.UpdateTableForYears(TableDataClass::kDaily, YearType::Calendar, &series, 0, 2000, 2000);
    EXPECT_EQ(t.grid.CellText(2, 29), "1");  // 29 Feb 2000
    // The same cell has no day in 2001, so the second fill must clear it and not merely skip it.
    t.table.UpdateTableForYears(TableDataClass::kDaily, YearType::Calendar, &series, 0, 2001, 2001);
    EXPECT_EQ(t.grid.CellText(2, 29), "");
}

TEST(TableDataClass, TypedValuesGoIntoTheSeries) {
    TimeData series = Series(TimeType::Monthly, 3, 1990);
    RecordsTable t;
    t.table.UpdateTable(TableDataClass::kMonthly, YearType::Calendar, &series, 0);
    EXPECT_FALSE(t.table.IsModified());

    // Row 2, column 3 is March 1991, month 2 in the series. The text is replaced by the stored
    // number's own form.
    t.Type(2, 3, "1.50");  // over a missing value
    EXPECT_EQ(t.grid.CellText(2, 3), "1.5");
    EXPECT_EQ(series.GetValue(YearType::Calendar, ValueKind::Month, 0, 1991, 2), 1.5);
    EXPECT_TRUE(t.table.IsModified());

    // Text without a leading number counts as 0, which is stored as a real value and not as
    // missing.
    t.Type(3, 12, "abc");
    EXPECT_EQ(t.grid.CellText(3, 12), "0");
    EXPECT_EQ(series.GetValue(YearType::Calendar, ValueKind::Month, 0, 1992, 11), 0.0);
}

TEST(TableDataClass, EditsCountFromTheSeriesFirstYearWhenARangeIsShown) {
    TimeData daily = Series(TimeType::Daily, 3, 1990);
    RecordsTable t;
    t.table.UpdateTableForYears(TableDataClass::kDaily, YearType::Calendar, &daily, 0, 1991, 1991);
    // Row 2 is February of the displayed year 1991. Counted from the series' first year instead,
    // the edit would land in 1990.
    t.Type(2, 5, "2.25");  // 5 Feb 1991
    EXPECT_EQ(daily.GetValue(YearType::Calendar, ValueKind::Day, 0, 1991, 1, 4), 2.25);

    TimeData annual = Series(TimeType::Annual, 2, 1990);
    annual.SetValueDate(YearType::Calendar, 0, 8.0, 1990);
    // From here on the table belongs to the annual series, and the next edit must go there.
    t.table.UpdateTable(TableDataClass::kAnnual, YearType::Calendar, &annual, 0);
    EXPECT_EQ(t.grid.ColumnCount(), 2);
    EXPECT_EQ(t.grid.CellText(0, 1), "Annual");
    EXPECT_EQ(t.grid.CellText(1, 1), "8");
    t.Type(2, 1, "3");
    EXPECT_EQ(annual.GetValue(YearType::Calendar, ValueKind::Year, 0, 1991), 3.0);
}

TEST(TableDataClass, IllegalTimeModeAndNoSeries) {
    TimeData series = Series(TimeType::Monthly, 3, 1990);
    RecordsTable t;
    ruvola::test::RecordingUi ui;
    // Declared after ui, so it is destroyed first, while the recorder it refers to still exists.
    ruvola::ScopedUserInterface scope(ui);
    EXPECT_FALSE(t.table.UpdateTable(5, YearType::Calendar, &series, 0));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Illegal timemode for UpdateTable"});
    EXPECT_EQ(t.grid.RowCount(), 4);  // the rows were already set

    // No series is not an error: the call succeeds and leaves just the heading row.
    EXPECT_TRUE(t.table.UpdateTable(TableDataClass::kMonthly, YearType::Calendar, nullptr, 0));
    EXPECT_EQ(t.grid.RowCount(), 1);
}

}  // namespace
}  // namespace quarnet
