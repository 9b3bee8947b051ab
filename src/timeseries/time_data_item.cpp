/*
 * Stores one series item as a row of floats per calendar year and reads, writes, converts, resizes
 * and averages those rows. Date reads enter through GetByIndex, which turns a year-type month into
 * a calendar month and year index and passes on to the year, month or day reader; date writes take
 * the same shift in SetByIndex and end in WriteRaw. Rows are contiguous from firstYear, so a
 * calendar year sits at its label minus firstYear. The index just past the last row means the
 * cached average row, so code that changes a stored row must set dirty. The time type must be set
 * before rows are laid out, because it decides their length.
 */
#include "timeseries/time_data_item.h"

#include <algorithm>
#include <string>

#include "common/user_interface.h"
#include "timeseries/errors.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

std::string OutOfBounds(int position) {
    return "request " + std::to_string(position) + " out of bounds";
}

std::string YearOutOfBounds(int yearIndex) {
    return "GetValue request for year " + std::to_string(yearIndex) + " out of bounds";
}

std::string MonthOutOfBounds(int m) {
    return "Month index " + std::to_string(m) + " is out of bounds";
}

// Takes a signed position so that a negative one is caught before the cast to size_t. A month read
// of an annual item also ends here: calendar month 5 against a row of one value raises ItemError.
double ReadPosition(const std::vector<float>& row, int position) {
    if (position < 0 || position >= static_cast<int>(row.size())) {
        throw ItemError(OutOfBounds(position));
    }
    return row[static_cast<size_t>(position)];
}

int CalendarMonthDays(int calendarMonth, int year) {
    // The month has already been shifted to calendar order, so the Calendar type is passed to keep
    // it from being shifted a second time.
    return DaysInMonth(calendarMonth, year, YearType::Calendar);
}

// Applies the year type's month shift to a month index in year-type order:
// returns the calendar month and moves the year index back when the month
// lies in the calendar year before the label. -1 stays -1 (no month).
int ShiftMonth(YearType yearType, int m, int& yearIndex) {
    // With a shift of -3, month 0 becomes -3, then 9 (October) with the year index moved back by
    // one, while month 3 becomes 0 (January) of the same index. Index 0 can thus become -1, which
    // callers must treat as outside the stored years.
    if (m == -1) return -1;
    int cm = m + MonthShift(yearType);
    if (cm < 0) {
        cm += 12;
        --yearIndex;
    }
    return cm;
}

}  // namespace

ValueKind KindOf(TimeType timeType) {
    switch (timeType) {
        case TimeType::Daily:
            return ValueKind::Day;
        case TimeType::Monthly:
            return ValueKind::Month;
        default:
            return ValueKind::Year;
    }
}

int TimeDataItem::ValuesPerYear(int year) const {
    switch (timeType) {
        case TimeType::Daily:
            return DaysInYear(year);
        case TimeType::Monthly:
            return 12;
        case TimeType::Annual:
            return 1;
        default:
            return -1;
    }
}

int TimeDataItem::AverageRowLength() const {
    switch (timeType) {
        case TimeType::Daily:
            // The average row has no 29 February, so its length is 365 even when leap years are
            // stored.
            return 365;
        case TimeType::Monthly:
            return 12;
        case TimeType::Annual:
            return 1;
        default:
            return 0;
    }
}

int TimeDataItem::CalendarYearOfIndex(int yearIndex) const {
    // The average row belongs to no year, so its day positions are worked out in a common template
    // year. Indexes out of range still give a label here; callers check the range themselves.
    return yearIndex == YearCount() ? kTemplateDayIndexYear : firstYear + yearIndex;
}

const std::vector<float>* TimeDataItem::Row(int yearIndex) const {
    const int count = YearCount();
    if (yearIndex < 0 || yearIndex > count) return nullptr;
    // The rebuild happens on demand, so even a const read may rewrite the mutable cache. The
    // pointer refers to the item's own storage and should not be kept across a change to the
    // years.
    if (yearIndex == count) {
        if (dirty) RebuildAverage();
        return &averageRow;
    }
    return &years[static_cast<size_t>(yearIndex)];
}

bool TimeDataItem::MonthValue(int yearIndex, int cm, double& out) const {
    const std::vector<float>* row = Row(yearIndex);
    if (!row) return false;
    if (timeType != TimeType::Daily) {
        out = ReadPosition(*row, cm);
        return true;
    }
    const bool average = yearIndex == YearCount();
    const int year = CalendarYearOfIndex(yearIndex);
    // For the average row, February must count 28 days to match its 365 positions.
    const int days = CalendarMonthDays(cm, average ? kTemplateMonthYear : year);
    const int first = DayIndex(1, cm + 1, year, year);
    // Only the last day counts, even when it is missing. For February of a common year, first is
    // 31 and days is 28, so position 58 is read.
    if (aggregation == Aggregation::EndOfPeriod) {
        out = ReadPosition(*row, first + days - 1);
        return true;
    }
    // Checked once here because the loop below indexes the row without a bounds check.
    if (first + days > static_cast<int>(row->size()))
        throw ItemError(OutOfBounds(first + days - 1));
    double sum = 0.0;
    int present = 0;
    for (int k = 0; k < days; ++k) {
        const float v = (*row)[static_cast<size_t>(first + k)];
        if (IsMissing(v)) continue;
        sum += v;
        ++present;
    }
    // A month without a single present day yields the missing value rather than 0, which also
    // avoids dividing by zero. Days of 10, missing and 20 give 30 as a sum and 15 as an average.
    if (present == 0) {
        out = missingValue;
    } else {
        out = aggregation == Aggregation::Sum ? sum : sum / present;
    }
    return true;
}

double TimeDataItem::YearValue(YearType yearType, int yearIndex) const {
    // These cases need no combining: the annual value is at position 0, and the end of period is
    // the row's last value, position 11 for a monthly item and 364 or 365 for a daily one.
    if (timeType == TimeType::Annual || aggregation == Aggregation::EndOfPeriod) {
        const std::vector<float>* row = Row(yearIndex);
        if (!row) throw DataError("");
        if (timeType == TimeType::Annual) return ReadPosition(*row, 0);
        return ReadPosition(*row, static_cast<int>(row->size()) - 1);
    }
    // The months of the year in year-type order; a month outside the stored
    // years has no value.
    double sum = 0.0;
    int present = 0;
    for (int m = 0; m < 12; ++m) {
        int index = yearIndex;
        const int cm = ShiftMonth(yearType, m, index);
        double v = 0.0;
        // The opening months of a shifted year can fall before the first stored row; they are
        // skipped, so the result then covers only the remaining months. The cast matches the float
        // precision in which missing values are stored.
        if (index < 0 || !MonthValue(index, cm, v) || IsMissing(static_cast<float>(v))) continue;
        sum += v;
        ++present;
    }
    if (present == 0) return missingValue;
    // The average is taken over month values, not days, so each present month weighs the same: a
    // January mean of 10 and a February mean of 20 give 15 despite their different lengths.
    return aggregation == Aggregation::Sum ? sum : sum / present;
}

double TimeDataItem::DayValue(int yearIndex, int cm, int d) const {
    if (timeType == TimeType::Monthly) Ui().ShowMessage("Illegal time request.");
    if (d == -1) throw ItemError("No day specified.");
    if (cm == -1) throw ItemError("No month specified.");
    const int count = YearCount();
    if (yearIndex < 0 || yearIndex > count) throw DataError("");
    const int year = CalendarYearOfIndex(yearIndex);
    const int position = DayIndex(d + 1, cm + 1, year, year);
    // A negative position marks a date the year does not have. The average row answers with the
    // missing value, a stored year with DataError, which the forecast's gatherer skips as no
    // value.
    if (position < 0) {
        if (yearIndex == count) return missingValue;
        throw DataError("");
    }
    return ReadPosition(*Row(yearIndex), position);
}

double TimeDataItem::GetByIndex(YearType yearType, ValueKind kind, int yearIndex, int m,
                                int d) const {
    // Tested before the month shift, so a negative index from the caller reads as missing, while
    // an index of 0 that the shift moves to -1 raises DataError in the month and day readers.
    if (yearIndex < 0) return missingValue;
    if (!IsKnownYearType(yearType)) {
        Ui().ShowMessage("Year type is unset");
        throw ItemError("Year type is unset");
    }
    if (m < -1 || m > 11) throw ItemError(MonthOutOfBounds(m));
    const int cm = ShiftMonth(yearType, m, yearIndex);
    // The order of these two tests matters: a Day request with neither day nor month first becomes
    // Month and then Year.
    if (kind == ValueKind::Day && d == -1) kind = ValueKind::Month;
    if (kind == ValueKind::Month && m == -1) kind = ValueKind::Year;
    if (timeType == TimeType::Unset) throw GenericError("No data time scale set.");
    switch (kind) {
        case ValueKind::Year:
            return YearValue(yearType, yearIndex);
        case ValueKind::Month: {
            double v = 0.0;
            if (!MonthValue(yearIndex, cm, v)) throw DataError("");
            return v;
        }
        default:
            return DayValue(yearIndex, cm, d);
    }
}

void TimeDataItem::SetByIndex(YearType yearType, double value, int yearIndex, int m, int d) {
    if (!IsKnownYearType(yearType)) throw ItemError("Year type is unset");
    if (m < -1 || m > 11) throw ItemError(MonthOutOfBounds(m));
    const int cm = ShiftMonth(yearType, m, yearIndex);
    const int count = YearCount();
    // Taken after the shift, since the shifted index is the row that is written. The upper bound
    // includes the average row.
    const bool inRange = yearIndex >= 0 && yearIndex <= count;
    switch (timeType) {
        case TimeType::Daily: {
            // A daily item needs the month: a whole-year write has no
            // defined spread over the days.
            if (cm == -1) throw ItemError("No month specified.");
            const int year = CalendarYearOfIndex(yearIndex);
            if (d == -1) {
                if (!inRange) throw DataError("");
                const bool average = yearIndex == count;
                const int days = CalendarMonthDays(cm, average ? kTemplateMonthYear : year);
                const int first = DayIndex(1, cm + 1, year, year);
                // A missing month stays missing on every day; a sum is shared
                // out over the days, any other aggregation repeats the value.
                double dayValue = value;
                if (!IsMissing(static_cast<float>(value)) && aggregation == Aggregation::Sum) {
                    // A total of 62 over a 31-day month stores 2 per day, which MonthValue adds
                    // back up to 62.
                    dayValue = value / days;
                }
                for (int k = 0; k < days; ++k)
                    WriteRaw(yearIndex, first + k, dayValue);
                return;
            }
            const int position = DayIndex(d + 1, cm + 1, year, year);
            if (position < 0) throw DataError("Illegal date");
            if (!inRange) throw DataError("");
            WriteRaw(yearIndex, position, value);
            return;
        }
        case TimeType::Monthly:
            if (cm == -1) throw ItemError("No month specified.");
            if (!inRange) throw DataError("");
            WriteRaw(yearIndex, cm, value);
            return;
        case TimeType::Annual:
            if (yearIndex == -1) throw ItemError("No month specified.");
            if (!inRange) throw DataError("");
            WriteRaw(yearIndex, 0, value);
            return;
        default:
            throw GenericError("No data time scale set.");
    }
}

bool TimeDataItem::WriteRaw(int yearIndex, int position, double value) {
    const int count = YearCount();
    if (yearIndex < 0 || yearIndex > count) throw DataError(YearOutOfBounds(yearIndex));
    if (yearIndex == count) {
        // Bring the cache up to date first, so the written value is not lost
        // to a later rebuild.
        if (dirty) RebuildAverage();
        if (position < 0 || position >= static_cast<int>(averageRow.size())) {
            throw ItemError(OutOfBounds(position));
        }
        // Dirty stays false, so this value stands until the next change to a stored year causes a
        // rebuild. The writeOnlyIfMissing flag is not consulted for the average row.
        averageRow[static_cast<size_t>(position)] = static_cast<float>(value);
        return true;
    }
    std::vector<float>& row = years[static_cast<size_t>(yearIndex)];
    if (position < 0 || position >= static_cast<int>(row.size())) {
        throw ItemError(OutOfBounds(position));
    }
    float& slot = row[static_cast<size_t>(position)];
    if (writeOnlyIfMissing && !IsMissing(slot)) return false;
    slot = static_cast<float>(value);
    dirty = true;
    return true;
}

double TimeDataItem::ReadRaw(int yearIndex, int position) const {
    const std::vector<float>* row = Row(yearIndex);
    if (!row) throw DataError(YearOutOfBounds(yearIndex));
    return ReadPosition(*row, position);
}

void TimeDataItem::Dimension(int count, int first) {
    if (count < 0) count = 0;
    // Must be read before the resize, as it decides below whether rows are filled afresh or keep
    // their contents.
    const bool hadYears = !years.empty();
    years.resize(static_cast<size_t>(count));
    firstYear = first;
    dirty = true;
    if (timeType == TimeType::Unset) {
        if (count > 0) {
            Ui().ShowMessage(std::to_string(static_cast<int>(timeType)));
            Ui().ShowMessage("Time type is not set.");
        }
        return;
    }
    averageRow.resize(static_cast<size_t>(AverageRowLength()), 0.0f);
    const float missing = static_cast<float>(missingValue);
    for (int k = 0; k < count; ++k) {
        std::vector<float>& row = years[static_cast<size_t>(k)];
        const size_t length = static_cast<size_t>(ValuesPerYear(first + k));
        if (!hadYears) {
            row.assign(length, missing);
        } else {
            // Existing rows keep their values by position in the deque, not by calendar year, and
            // added positions get 0. Use Resize when values must stay with their calendar year.
            row.resize(length, 0.0f);
        }
    }
}

void TimeDataItem::ChangeTimeType(TimeType newType, Aggregation newAggregation) {
    if (newType == timeType) {
        // The average row does not depend on the aggregation, so it needs no rebuild here.
        aggregation = newAggregation;
        return;
    }
    // The conversion below reads from this copy, because the item itself is laid out anew before
    // any value is carried over.
    const TimeDataItem old = *this;
    timeType = newType;
    aggregation = newAggregation;
    // Clearing first makes Dimension treat the item as new and fill each row with the missing
    // value instead of keeping old values at positions that now mean something else.
    years.clear();
    Dimension(old.YearCount(), old.firstYear);
    const int count = YearCount();
    if (old.timeType == TimeType::Monthly && newType == TimeType::Daily) {
        for (int index = 0; index < count; ++index) {
            const int year = firstYear + index;
            const std::vector<float>& from = old.years[static_cast<size_t>(index)];
            std::vector<float>& to = years[static_cast<size_t>(index)];
            for (int cm = 0; cm < 12 && cm < static_cast<int>(from.size()); ++cm) {
                const float v = from[static_cast<size_t>(cm)];
                if (old.IsMissing(v)) continue;
                const int days = CalendarMonthDays(cm, year);
                // The new aggregation decides the split: a monthly 300 in a 30-day month becomes
                // 10 per day as a sum, but 300 on each day otherwise.
                const double dayValue = aggregation == Aggregation::Sum ? double(v) / days : v;
                const int first = DayIndex(1, cm + 1, year, year);
                for (int k = 0; k < days; ++k) {
                    to[static_cast<size_t>(first + k)] = static_cast<float>(dayValue);
                }
            }
        }
    } else if (old.timeType == TimeType::Daily && newType == TimeType::Monthly) {
        // Months combine their days by the aggregation the days were kept with.
        for (int index = 0; index < count; ++index) {
            std::vector<float>& to = years[static_cast<size_t>(index)];
            for (int cm = 0; cm < 12; ++cm) {
                double v = missingValue;
                if (old.MonthValue(index, cm, v))
                    to[static_cast<size_t>(cm)] = static_cast<float>(v);
            }
        }
    }
}

void TimeDataItem::AddYear(int calendarYear) {
    const float missing = static_cast<float>(missingValue);
    if (years.empty()) {
        firstYear = calendarYear;
        // An unset time type gives -1 values per year, which would become a huge length when cast
        // to size_t; the clamp makes it an empty row.
        years.emplace_back(static_cast<size_t>(std::max(0, ValuesPerYear(calendarYear))), missing);
    } else if (calendarYear < firstYear) {
        // Only the adjacent year is added, however far away the requested one is: with 2000 to
        // 2002 stored, asking for 1990 adds 1999, and asking for 2010 adds 2003. Resize therefore
        // steps one year at a time.
        --firstYear;
        years.emplace_front(static_cast<size_t>(std::max(0, ValuesPerYear(firstYear))), missing);
    } else {
        const int year = firstYear + YearCount();
        years.emplace_back(static_cast<size_t>(std::max(0, ValuesPerYear(year))), missing);
    }
    if (static_cast<int>(averageRow.size()) != AverageRowLength()) {
        averageRow.assign(static_cast<size_t>(AverageRowLength()), 0.0f);
    }
    dirty = true;
}

bool TimeDataItem::RemoveYear(int calendarYear) {
    const int index = calendarYear - firstYear;
    if (index < 0 || index >= YearCount()) {
        Ui().ShowMessage("TimeData::RemoveYear failed.\n");
        return false;
    }
    years.erase(years.begin() + index);
    // Moving the label on keeps the remaining rows at their own calendar years.
    if (index == 0) ++firstYear;
    dirty = true;
    return true;
}

void TimeDataItem::Resize(int first, int last) {
    if (last < first) {
        years.clear();
        firstYear = first;
        dirty = true;
        return;
    }
    // Trimming comes before growing. Going from 1990-1995 to 2000-2002 empties the item here, so
    // it restarts at 2000 instead of bridging the gap; going from 2000-2005 to 2003-2008 keeps
    // 2003-2005 and appends three years.
    while (!years.empty() && firstYear < first)
        RemoveYear(firstYear);
    while (!years.empty() && firstYear + YearCount() - 1 > last) {
        RemoveYear(firstYear + YearCount() - 1);
    }
    if (years.empty()) AddYear(first);
    while (firstYear > first)
        AddYear(firstYear - 1);
    while (firstYear + YearCount() - 1 < last)
        AddYear(firstYear + YearCount());
}

void TimeDataItem::FillCalendarRange(double value, int startYear, int startMonth, int endYear,
                                     int endMonth, bool onlyMissing) {
    if (startMonth < 0 || startMonth > 11) throw ItemError(MonthOutOfBounds(startMonth));
    if (endMonth < 0 || endMonth > 11) throw ItemError(MonthOutOfBounds(endMonth));
    const int from = std::max(startYear, firstYear);
    const int to = std::min(endYear, firstYear + YearCount() - 1);
    if (from > to) return;
    // Only whole years have a meaning for an annual item.
    if (timeType == TimeType::Annual &&
        ((from == startYear && startMonth != 0) || (to == endYear && endMonth != 11))) {
        throw ItemError("Part of a year cannot be filled in an annual item.");
    }
    const float stored = static_cast<float>(value);
    for (int year = from; year <= to; ++year) {
        // The start and end months apply only in their own years. March 2001 to February 2003
        // covers months 2 to 11, then 0 to 11, then 0 to 1. If the start year lies before the
        // stored years, filling begins in January of the first stored one.
        const int m0 = year == startYear ? startMonth : 0;
        const int m1 = year == endYear ? endMonth : 11;
        if (m0 > m1) continue;
        std::vector<float>& row = years[static_cast<size_t>(year - firstYear)];
        int p0 = 0;
        int p1 = static_cast<int>(row.size()) - 1;
        // A whole year takes the full row, which is why an annual item never reaches the branches
        // below.
        if (m0 != 0 || m1 != 11) {
            if (timeType == TimeType::Daily) {
                p0 = DayIndex(1, m0 + 1, year, year);
                p1 = DayIndex(CalendarMonthDays(m1, year), m1 + 1, year, year);
            } else if (timeType == TimeType::Monthly) {
                p0 = m0;
                p1 = m1;
            } else {
                throw GenericError("No data time scale set.");
            }
            p1 = std::min(p1, static_cast<int>(row.size()) - 1);
        }
        for (int p = p0; p <= p1; ++p) {
            float& slot = row[static_cast<size_t>(p)];
            // Writes straight to the row rather than through WriteRaw, so onlyMissing decides here
            // and writeOnlyIfMissing has no effect; dirty has to be set by hand afterwards.
            if (!onlyMissing || IsMissing(slot)) slot = stored;
        }
        dirty = true;
    }
}

void TimeDataItem::RebuildAverage(const std::vector<int>* yearIndexes) const {
    // After a rebuild from listed years, that partial average stays in the cache until a stored
    // value changes.
    dirty = false;
    const int length = AverageRowLength();
    std::vector<double> sum(static_cast<size_t>(length), 0.0);
    std::vector<int> taking;
    if (yearIndexes) {
        for (int index : *yearIndexes) {
            // Indexes outside the stored years are dropped, but a repeated index counts twice, in
            // the sum as well as in n.
            if (index >= 0 && index < YearCount()) taking.push_back(index);
        }
    } else {
        for (int index = 0; index < YearCount(); ++index)
            taking.push_back(index);
    }
    const double n = static_cast<double>(taking.size());
    const float missing = static_cast<float>(missingValue);
    for (int index : taking) {
        const std::vector<float>& row = years[static_cast<size_t>(index)];
        auto take = [&](int from, int to) {
            if (from >= 0 && from < static_cast<int>(row.size()) &&
                row[static_cast<size_t>(from)] > missing) {
                // The divisor is the number of years taken, so a year missing at this position
                // adds nothing yet still counts: 6, missing and 3 give 3. With no years taken the
                // loop does not run and the row is all zeros.
                sum[static_cast<size_t>(to)] += row[static_cast<size_t>(from)] / n;
            }
        };
        if (timeType == TimeType::Annual) {
            take(0, 0);
        } else if (timeType == TimeType::Monthly) {
            for (int cm = 0; cm < 12; ++cm)
                take(cm, cm);
        } else if (timeType == TimeType::Daily) {
            // The average row has the template year's 365 days: 29 February
            // is never taken.
            const int year = firstYear + index;
            for (int cm = 0; cm < 12; ++cm) {
                const int days = CalendarMonthDays(cm, kTemplateMonthYear);
                for (int k = 1; k <= days; ++k) {
                    // Source and target positions differ after February in leap years: 1 March is
                    // position 60 there but 59 in the average row.
                    take(DayIndex(k, cm + 1, year, year),
                         DayIndex(k, cm + 1, kTemplateDayIndexYear, kTemplateDayIndexYear));
                }
            }
        }
    }
    averageRow.assign(sum.begin(), sum.end());
}

}  // namespace ruvola
