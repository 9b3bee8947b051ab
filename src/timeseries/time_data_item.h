#pragma once

#include <deque>
#include <vector>

#include "timeseries/calendar.h"

// One item of a series: one kind of value (a pumping rate, the days on, ...)
// stored by calendar year as 32-bit floats. Every interface takes and returns
// doubles; the float storage keeps a site-year of daily data near 1.4 kB.

namespace ruvola {

// How a value of a longer period is formed from shorter ones.
enum class Aggregation : int {
    Average = 0,      // sum of the non-missing values / their number
    Sum = 1,          // sum of the non-missing values
    EndOfPeriod = 2,  // the last value of the period (December, the last day)
};

// What a date read asks for. The codes match TimeType (Daily, Monthly,
// Annual), so KindOf(timeType) reads an item at its own scale.
enum class ValueKind : int {
    Day = 0,
    Month = 1,
    Year = 2,
};

ValueKind KindOf(TimeType timeType);

struct TimeDataItem {
    // One vector per stored calendar year, oldest first. A daily year holds
    // DaysInYear values (position = day index from 1 January), a monthly year
    // 12 (position = calendar month), an annual year 1.
    std::deque<std::vector<float>> years;
    // The average over all stored years (365, 12 or 1 values), addressed as
    // year index == YearCount(). It is a cache: rebuilt before it is next
    // read or written after any stored value changed (`dirty`), so any number
    // of writes costs one rebuild.
    mutable std::vector<float> averageRow;
    mutable bool dirty = false;
    TimeType timeType = TimeType::Unset;
    int firstYear = 0;  // calendar year of years[0]
    Aggregation aggregation = Aggregation::Sum;
    // When set, a write to a stored year lands only where the current value
    // is the missing value.
    bool writeOnlyIfMissing = false;
    double missingValue = 0.0;

    int YearCount() const { return static_cast<int>(years.size()); }
    bool IsMissing(float v) const { return v == static_cast<float>(missingValue); }

    // Values a year of this item holds in calendar year `year`: 365/366, 12,
    // 1, or -1 for an unset time type.
    int ValuesPerYear(int year) const;
    int AverageRowLength() const;

    // Date read by year index (no calendar-year conversion): see
    // TimeData::GetValue. `m` is in year-type order, -1 for none; `d` is the
    // 0-based day of the month, -1 for none.
    double GetByIndex(YearType yearType, ValueKind kind, int yearIndex, int m, int d) const;
    // Date write by year index: see TimeData::SetValueDate.
    void SetByIndex(YearType yearType, double value, int yearIndex, int m, int d);

    // The one raw write every position write goes through (year index ==
    // YearCount() is the average row). Returns false when writeOnlyIfMissing
    // kept the current value.
    bool WriteRaw(int yearIndex, int position, double value);
    // Bounds-checked positional read (year index == YearCount() reads the
    // average row).
    double ReadRaw(int yearIndex, int position) const;

    // Gives the item `count` stored years from calendar year `first`; see
    // TimeData::SetYears.
    void Dimension(int count, int first);
    // Changes the time type, converting the stored values, and sets the
    // aggregation.
    void ChangeTimeType(TimeType newType, Aggregation newAggregation);

    // Adds one stored year of missing values: in front when `calendarYear`
    // precedes the first stored year, else after the last.
    void AddYear(int calendarYear);
    // Removes stored year `calendarYear`; false when it is not stored.
    bool RemoveYear(int calendarYear);
    // Keeps exactly the calendar years first..last: years outside are
    // dropped, missing years are added filled with the missing value. An
    // empty range (last < first) leaves no stored years.
    void Resize(int first, int last);

    // Writes `value` from the first day of calendar month `startMonth` of
    // calendar year `startYear` to the last day of `endMonth` of `endYear`
    // (years outside the stored ones are skipped). `onlyMissing` writes only
    // over missing values.
    void FillCalendarRange(double value, int startYear, int startMonth, int endYear, int endMonth,
                           bool onlyMissing);

    // Recomputes the average row over all stored years, or over the listed
    // year indexes. Missing values do not contribute.
    void RebuildAverage(const std::vector<int>* yearIndexes = nullptr) const;

  private:
    // The row of a year index (the average row when it equals YearCount(),
    // rebuilt first when dirty); nullptr outside 0..YearCount().
    const std::vector<float>* Row(int yearIndex) const;
    // The value of calendar month `cm` of year index `yearIndex`, combined
    // over the days for a daily item. False when the year index is outside
    // the stored years and the average row.
    bool MonthValue(int yearIndex, int cm, double& out) const;
    double YearValue(YearType yearType, int yearIndex) const;
    double DayValue(int yearIndex, int cm, int d) const;
    int CalendarYearOfIndex(int yearIndex) const;
};

}  // namespace ruvola
