#pragma once

#include <array>
#include <vector>

#include "common/enums.h"
#include "timeseries/calendar.h"
#include "timeseries/errors.h"
#include "timeseries/time_data_item.h"

// The one container of every dated quantity: a fixed number of items
// (parallel series such as a pumping rate and its days on), each stored by
// calendar year at its own time type. Values are addressed by position (year
// index and position inside the year, or a flat index across all years) or by
// date in any year type; date reads convert between time types on the fly.
//
// Year arguments: a year index counts from the item's first stored year; a
// year index equal to the number of stored years is the average row. Date
// operations take a year above 1000 as a calendar year (or year label).
// Month indexes of the date operations are in year-type order, day indexes
// 0-based days of the month; -1 means "not given".
//
// Reads may rebuild the cached average row, so a series must never be shared
// between threads, even by readers.

namespace ruvola {

class TimeData {
  public:
    // `itemCount` items, all with `missingValue` as their missing value.
    TimeData(int itemCount, double missingValue);
    virtual ~TimeData() = default;
    TimeData(const TimeData&) = default;
    TimeData& operator=(const TimeData&) = default;
    TimeData(TimeData&&) = default;
    TimeData& operator=(TimeData&&) = default;

    // ---- Virtual operations (subclasses add computed items through them).

    // The value at flat `index`, counted across all stored years in order.
    // ItemError for an index outside the stored values.
    virtual double GetValueAt(int item, int index) const;
    // The stored value at (year index, position). DataError outside the
    // stored years (the average row is allowed), ItemError for a position
    // outside the year.
    virtual double GetValueByPosition(int item, int yearIndex, int position) const;
    // Stores through SetValueByPosition.
    virtual void SetValueAt(int item, int index, double value);
    // `year` is a year index, or a calendar year when above 1800 (taken
    // against FirstYear()). Returns 1 when written, 0 when writeOnlyIfMissing
    // kept the stored value.
    virtual int SetValueByPosition(int item, int year, int position, double value);
    // Adds to the stored value; a stored missing value counts as 0.
    virtual void AddValueByPosition(int item, int yearIndex, int position, double value);
    // The value of a day, month or year (see `kind`). A negative year index
    // gives the missing value; a year outside the stored years raises
    // DataError. A day request without a day answers the month, a month
    // request without a month answers the year.
    virtual double GetValue(YearType yearType, ValueKind kind, int item, int year, int m = -1,
                            int d = -1) const;
    // Writes a date. On a daily item a month without a day spreads the value
    // over the month's days (shared out for a sum, repeated otherwise).
    virtual void SetValueDate(YearType yearType, int item, double value, int year, int m = -1,
                              int d = -1);
    // Adds to the value read at the item's own scale (missing counts as 0).
    virtual void AddValueDate(YearType yearType, int item, double value, int year, int m = -1,
                              int d = -1);

    // ---- Shape. Series-level answers come from item 0.

    int ItemCount() const { return static_cast<int>(items_.size()); }
    int YearCount() const;
    int FirstYear() const;  // 0 when there are no items
    int LastYear() const { return FirstYear() + YearCount() - 1; }
    double MissingValue() const { return missingValue_; }

    // Values of year index `yearIndex` (the average row's length when it is
    // the year count). GenericError "Data is uninitialized." beyond that.
    int ValueCount(int item, int yearIndex) const;
    // Values of all stored years of the item.
    int TotalValueCount(int item) const;
    bool IsMonthly(int item) const;
    TimeType GetTimeType(int item) const;
    Aggregation GetAggregation(int item) const;

    // Direct access to an item; GenericError "Invalid item." for a bad one.
    const TimeDataItem& Item(int item) const;
    TimeDataItem& Item(int item);

    // ---- Whole-series operations.

    // Gives every item `count` stored years from calendar year `firstYear`.
    // Items that had no years get missing values; existing years keep their
    // values (added positions hold 0).
    void SetYears(int count, int firstYear);
    // Per item (as many as the lists hold): changes the time type, converting
    // the values (monthly to daily shares out or repeats a month; daily to
    // monthly combines the days), then sets the aggregation.
    void SetTimeTypes(const std::vector<TimeType>& timeTypes,
                      const std::vector<Aggregation>& aggregations);
    void SetTimeType(int item, TimeType timeType, Aggregation aggregation);
    void SetWriteOnlyIfMissing(int item, bool on);

    // Writes `value` into every position of the whole years first..last
    // (negative: FirstYear / LastYear; above 1000: calendar years; else year
    // indexes). Years outside the stored ones are skipped.
    void FillYears(int item, double value, int firstYear = -1, int lastYear = -1,
                   bool onlyMissing = false);
    // Writes from the first day of calendar month `startMonth` of `startYear`
    // to the last day of `endMonth` of `endYear`; an end month of -1 means
    // December of the year before `endYear`. Years as in FillYears. A part of
    // a year on an annual item is refused (ItemError).
    void FillRange(int item, double value, int startYear, int startMonth, int endYear, int endMonth,
                   bool onlyMissing = false);
    // Replaces every stored missing value of the item by `value`.
    void ReplaceMissing(int item, double value);

    // For Irrigation and USGS, writes the missing value into the calendar
    // months of the first and last stored years that lie outside the span of
    // water years. Calendar and unset items are left alone.
    void BlankOutsideYearType(YearType yearType);
    // For every item and every year both series store, copies the other's
    // non-missing values into this series.
    void CopyOverlap(const TimeData& other);

    // Resizes every item to the calendar years firstYear..lastYear and, when
    // `sources` is given, fills the added years by `mode` from the source
    // years (post-end values multiplied by `multipliers`, January first;
    // rounded to `precision` decimals when it is 0 or more). A series with no
    // stored years is only dimensioned. ItemError "Year type is unset" for an
    // unknown year type.
    void Forecast(YearType yearType, int firstYear, int lastYear,
                  ForecastMode mode = ForecastMode::None, const std::vector<int>* sources = nullptr,
                  const std::array<double, 12>* multipliers = nullptr, int precision = -1);

    // Recomputes an item's average row over all stored years or over the
    // listed year indexes.
    void RebuildAverage(int item, const std::vector<int>* yearIndexes = nullptr) const;

    // ---- A series used as one list of records (the Original-mode schedule).

    // Makes every item one stored year of n values (existing values kept,
    // added ones missing).
    void SetSingleYearLength(int n);
    // Inserts a record before `position` (appends when the position is
    // outside the list): `value` in item 0 and the missing value in every
    // other item, so the items stay aligned. Creates the one stored year of an
    // empty series.
    void InsertValue(int position, double value);
    // Removes the listed records (positions in the list as it was before the
    // call) from every item.
    void RemovePositions(const std::vector<int>& positions);

  protected:
    // ItemError "<operation> item <n> is out of bounds" for a bad item.
    void CheckItem(int item, const char* operation) const;
    // Flat index -> (year index, position); ItemError outside the values.
    void Locate(int item, int index, int& yearIndex, int& position) const;
    // A year above 1000 taken as a calendar year of the item.
    int YearIndexOf(int item, int year) const;

  private:
    std::vector<TimeDataItem> items_;
    double missingValue_;
};

}  // namespace ruvola
