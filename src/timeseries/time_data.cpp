/*
 * Stores parallel series by calendar year and gives access by position, by flat index or by date.
 * The access methods check the item number, turn the year or index into a place in that item's
 * rows and leave time-scale conversion to TimeDataItem. Where whole-series methods edit rows
 * directly, they also set the item's dirty flag. The record-list methods treat the first stored
 * year as a list and apply the same change across the items, so that one position keeps meaning
 * one record.
 */
#include "timeseries/time_data.h"

#include <algorithm>
#include <functional>
#include <string>

namespace ruvola {

namespace {

std::string ItemOutOfBounds(const char* operation, int item) {
    return std::string(operation) + " item " + std::to_string(item) + " is out of bounds";
}

}  // namespace

TimeData::TimeData(int itemCount, double missingValue) : missingValue_(missingValue) {
    // A negative count becomes 0 here; cast directly to size_t it would ask for a huge vector.
    items_.resize(static_cast<size_t>(std::max(0, itemCount)));
    for (TimeDataItem& item : items_)
        item.missingValue = missingValue;
}

void TimeData::CheckItem(int item, const char* operation) const {
    if (item < 0 || item >= ItemCount()) throw ItemError(ItemOutOfBounds(operation, item));
}

const TimeDataItem& TimeData::Item(int item) const {
    if (item < 0 || item >= ItemCount()) throw GenericError("Invalid item.");
    return items_[static_cast<size_t>(item)];
}

TimeDataItem& TimeData::Item(int item) {
    if (item < 0 || item >= ItemCount()) throw GenericError("Invalid item.");
    return items_[static_cast<size_t>(item)];
}

int TimeData::YearCount() const {
    return items_.empty() ? 0 : items_.front().YearCount();
}

int TimeData::FirstYear() const {
    return items_.empty() ? 0 : items_.front().firstYear;
}

int TimeData::YearIndexOf(int item, int year) const {
    // The item number is not checked here, so CheckItem has to run first. With a first year of
    // 1950, both 1953 and 3 give index 3.
    return year > 1000 ? year - items_[static_cast<size_t>(item)].firstYear : year;
}

void TimeData::Locate(int item, int index, int& yearIndex, int& position) const {
    const TimeDataItem& it = items_[static_cast<size_t>(item)];
    if (index >= 0) {
        // Walks the years, taking off the length of each one passed: with rows of 12 values, index
        // 14 leaves 2 after the first year and lands on year index 1, position 2. Rows are counted
        // by their real size, so they may differ in length.
        int rest = index;
        for (int y = 0; y < it.YearCount(); ++y) {
            const int size = static_cast<int>(it.years[static_cast<size_t>(y)].size());
            if (rest < size) {
                yearIndex = y;
                position = rest;
                return;
            }
            rest -= size;
        }
    }
    // Negative indexes and those past the last value both end up here.
    throw ItemError("request " + std::to_string(index) + " out of bounds");
}

// ---- Virtual operations.

double TimeData::GetValueAt(int item, int index) const {
    CheckItem(item, "GetValueAt");
    int yearIndex = 0;
    int position = 0;
    Locate(item, index, yearIndex, position);
    return items_[static_cast<size_t>(item)]
        .years[static_cast<size_t>(yearIndex)][static_cast<size_t>(position)];
}

double TimeData::GetValueByPosition(int item, int yearIndex, int position) const {
    CheckItem(item, "GetValueByPosition");
    return items_[static_cast<size_t>(item)].ReadRaw(yearIndex, position);
}

void TimeData::SetValueAt(int item, int index, double value) {
    CheckItem(item, "SetValueAt");
    int yearIndex = 0;
    int position = 0;
    Locate(item, index, yearIndex, position);
    // A virtual call, so a subclass's own SetValueByPosition also sees writes made by flat index.
    SetValueByPosition(item, yearIndex, position, value);
}

int TimeData::SetValueByPosition(int item, int year, int position, double value) {
    CheckItem(item, "SetValueByPosition");
    // Calendar years are measured from item 0's first year, not from that of the item being
    // written.
    const int yearIndex = year > 1800 ? year - FirstYear() : year;
    return items_[static_cast<size_t>(item)].WriteRaw(yearIndex, position, value) ? 1 : 0;
}

void TimeData::AddValueByPosition(int item, int yearIndex, int position, double value) {
    CheckItem(item, "AddValueByPosition");
    TimeDataItem& it = items_[static_cast<size_t>(item)];
    double old = it.ReadRaw(yearIndex, position);
    // Without this, adding 5 to an empty slot would store the marker plus 5, which no longer reads
    // as missing.
    if (it.IsMissing(static_cast<float>(old))) old = 0.0;
    it.WriteRaw(yearIndex, position, old + value);
}

double TimeData::GetValue(YearType yearType, ValueKind kind, int item, int year, int m,
                          int d) const {
    CheckItem(item, "GetValue");
    return items_[static_cast<size_t>(item)].GetByIndex(yearType, kind, YearIndexOf(item, year), m,
                                                        d);
}

void TimeData::SetValueDate(YearType yearType, int item, double value, int year, int m, int d) {
    CheckItem(item, "SetValueDate");
    items_[static_cast<size_t>(item)].SetByIndex(yearType, value, YearIndexOf(item, year), m, d);
}

void TimeData::AddValueDate(YearType yearType, int item, double value, int year, int m, int d) {
    CheckItem(item, "AddValueDate");
    TimeDataItem& it = items_[static_cast<size_t>(item)];
    const int yearIndex = YearIndexOf(item, year);
    // Reads at the item's own time scale, so the sum goes back to where the old value came from.
    // On a daily item without a day that is the month's value, and writing the sum spreads it anew
    // over the days.
    double old = it.GetByIndex(yearType, KindOf(it.timeType), yearIndex, m, d);
    if (it.IsMissing(static_cast<float>(old))) old = 0.0;
    it.SetByIndex(yearType, value + old, yearIndex, m, d);
}

// ---- Shape.

int TimeData::ValueCount(int item, int yearIndex) const {
    const TimeDataItem& it = Item(item);
    if (yearIndex < 0 || yearIndex > it.YearCount()) throw GenericError("Data is uninitialized.");
    if (yearIndex == it.YearCount()) return static_cast<int>(it.averageRow.size());
    return static_cast<int>(it.years[static_cast<size_t>(yearIndex)].size());
}

int TimeData::TotalValueCount(int item) const {
    int total = 0;
    for (const std::vector<float>& row : Item(item).years)
        total += static_cast<int>(row.size());
    return total;
}

bool TimeData::IsMonthly(int item) const {
    CheckItem(item, "IsMonthly");
    return items_[static_cast<size_t>(item)].timeType == TimeType::Monthly;
}

TimeType TimeData::GetTimeType(int item) const {
    return Item(item).timeType;
}

Aggregation TimeData::GetAggregation(int item) const {
    return Item(item).aggregation;
}

// ---- Whole-series operations.

void TimeData::SetYears(int count, int firstYear) {
    for (TimeDataItem& item : items_)
        item.Dimension(count, firstYear);
}

void TimeData::SetTimeTypes(const std::vector<TimeType>& timeTypes,
                            const std::vector<Aggregation>& aggregations) {
    // Stops at the shortest of the three, so items beyond either list keep their type.
    const size_t n = std::min({items_.size(), timeTypes.size(), aggregations.size()});
    for (size_t k = 0; k < n; ++k)
        items_[k].ChangeTimeType(timeTypes[k], aggregations[k]);
}

void TimeData::SetTimeType(int item, TimeType timeType, Aggregation aggregation) {
    Item(item).ChangeTimeType(timeType, aggregation);
}

void TimeData::SetWriteOnlyIfMissing(int item, bool on) {
    Item(item).writeOnlyIfMissing = on;
}

void TimeData::FillYears(int item, double value, int firstYear, int lastYear, bool onlyMissing) {
    TimeDataItem& it = Item(item);
    // With a first year of 1950, 3 becomes 1953, 1953 stays and -1 takes the fallback.
    auto calendar = [&](int year, int fallback) {
        if (year < 0) return fallback;
        return year > 1000 ? year : it.firstYear + year;
    };
    const int from = calendar(firstYear, it.firstYear);
    const int to = calendar(lastYear, it.firstYear + it.YearCount() - 1);
    // Clipped at both ends, so the subtraction below never gives an index outside the rows; a
    // reversed range writes nothing.
    for (int year = std::max(from, it.firstYear);
         year <= to && year - it.firstYear < it.YearCount(); ++year) {
        for (float& slot : it.years[static_cast<size_t>(year - it.firstYear)]) {
            if (!onlyMissing || it.IsMissing(slot)) slot = static_cast<float>(value);
        }
        it.dirty = true;
    }
}

void TimeData::FillRange(int item, double value, int startYear, int startMonth, int endYear,
                         int endMonth, bool onlyMissing) {
    TimeDataItem& it = Item(item);
    const int from = startYear > 1000 ? startYear : it.firstYear + startYear;
    int to = endYear > 1000 ? endYear : it.firstYear + endYear;
    // An end year of 2001 with no end month runs to December 2000, which lets a caller pass an
    // exclusive end year.
    if (endMonth == -1) {
        --to;
        endMonth = 11;
    }
    it.FillCalendarRange(value, from, startMonth, to, endMonth, onlyMissing);
}

void TimeData::ReplaceMissing(int item, double value) {
    TimeDataItem& it = Item(item);
    for (std::vector<float>& row : it.years) {
        for (float& slot : row) {
            if (it.IsMissing(slot)) slot = static_cast<float>(value);
        }
    }
    it.dirty = true;
}

void TimeData::BlankOutsideYearType(YearType yearType) {
    int lastOutside = 0;  // last calendar month of the first year outside the water years
    // Month numbers are 0-based: 9 blanks January to October of the first year, 8 blanks January
    // to September.
    if (yearType == YearType::Irrigation) {
        lastOutside = 9;
    } else if (yearType == YearType::USGS) {
        lastOutside = 8;
    } else {
        return;
    }
    for (TimeDataItem& item : items_) {
        if (item.timeType == TimeType::Unset || item.years.empty()) continue;
        const int first = item.firstYear;
        const int last = item.firstYear + item.YearCount() - 1;
        if (item.timeType == TimeType::Annual) {
            // An annual item has one value per year and FillCalendarRange refuses part of a year
            // for it, so the first and last values are blanked whole.
            for (std::vector<float>* row : {&item.years.front(), &item.years.back()}) {
                if (!row->empty()) row->front() = static_cast<float>(item.missingValue);
            }
            item.dirty = true;
            continue;
        }
        // The two ranges complement each other: for Irrigation, months 0 to 9 at the start and 10
        // to 11 at the end. When only one year is stored, they cover it entirely.
        item.FillCalendarRange(item.missingValue, first, 0, first, lastOutside, false);
        item.FillCalendarRange(item.missingValue, last, lastOutside + 1, last, 11, false);
    }
}

void TimeData::CopyOverlap(const TimeData& other) {
    const size_t n = std::min(items_.size(), other.items_.size());
    for (size_t k = 0; k < n; ++k) {
        TimeDataItem& to = items_[k];
        const TimeDataItem& from = other.items_[k];
        for (int y = 0; y < from.YearCount(); ++y) {
            // Lines the years up by calendar: the other's year index 2 from 1990 is 1992, which is
            // index 7 here if this series starts in 1985.
            const int index = from.firstYear + y - to.firstYear;
            if (index < 0 || index >= to.YearCount()) continue;
            const std::vector<float>& source = from.years[static_cast<size_t>(y)];
            std::vector<float>& target = to.years[static_cast<size_t>(index)];
            // The row takes the source's length; positions it gains start as missing, so gaps in
            // the source do not turn into zeros.
            target.resize(source.size(), static_cast<float>(to.missingValue));
            for (size_t p = 0; p < source.size(); ++p) {
                if (!from.IsMissing(source[p])) target[p] = source[p];
            }
            to.dirty = true;
        }
    }
}

void TimeData::RebuildAverage(int item, const std::vector<int>* yearIndexes) const {
    Item(item).RebuildAverage(yearIndexes);
}

// ---- Record lists.

void TimeData::SetSingleYearLength(int n) {
    n = std::max(0, n);
    for (TimeDataItem& item : items_) {
        if (item.years.empty()) item.years.emplace_back();
        // Any stored years after the first are dropped.
        item.years.resize(1);
        item.years.front().resize(static_cast<size_t>(n), static_cast<float>(item.missingValue));
        item.dirty = true;
    }
}

void TimeData::InsertValue(int position, double value) {
    for (size_t k = 0; k < items_.size(); ++k) {
        TimeDataItem& item = items_[k];
        if (item.years.empty()) item.years.emplace_back();
        std::vector<float>& row = item.years.front();
        const double inserted = k == 0 ? value : item.missingValue;
        // Tested against this item's own row, so the items stay aligned only while their rows are
        // equally long.
        const size_t at = (position < 0 || static_cast<size_t>(position) > row.size())
                              ? row.size()
                              : static_cast<size_t>(position);
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), static_cast<float>(inserted));
        item.dirty = true;
    }
}

void TimeData::RemovePositions(const std::vector<int>& positions) {
    std::vector<int> sorted = positions;
    // Works from the back so that an erase does not shift positions still to come: removing 1 and
    // 3 from a, b, c, d takes d and then b, leaving a and c.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    // A position listed twice would otherwise also take out the record that moved into its place.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (TimeDataItem& item : items_) {
        if (item.years.empty()) continue;
        std::vector<float>& row = item.years.front();
        for (int p : sorted) {
            // Positions outside the row are skipped without an error.
            if (p >= 0 && static_cast<size_t>(p) < row.size()) {
                row.erase(row.begin() + p);
            }
        }
        item.dirty = true;
    }
}

}  // namespace ruvola
