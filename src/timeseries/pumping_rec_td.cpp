/*
 * Adds a computed volume item on top of stored rates and record lengths. Requests for that item
 * are translated into requests for the rate and handed to the base class; other items go straight
 * through. Access by position scales by the record's length, access by date by fixed acre-foot
 * factors. The two conversion methods overwrite the monthly rates in place, so the rate item then
 * holds volumes until converted back.
 */
#include "timeseries/pumping_rec_td.h"

namespace ruvola {

namespace {

// Acre-feet of an average month at 1 gallon per minute.
constexpr double kAcreFeetPerAverageMonthPerGpm = kDaysPerAverageMonth * kAcreFeetPerDayPerGpm;

// A record shorter than one time unit counts as one unit, both ways, so a
// volume written reads back the same and a zero length never divides.
double RecordLength(double delt) {
    return delt < 1.0 ? 1.0 : delt;
}

}  // namespace

double PumpingRecTD::GetValueAt(int item, int index) const {
    if (item != kVolume) return TimeData::GetValueAt(item, index);
    const double q = TimeData::GetValueAt(kQ, index);
    // Scaling the marker by a length of 30 would give a number that no longer equals it.
    if (q <= kMissingValue) return kMissingValue;
    return q * RecordLength(TimeData::GetValueAt(kDelt, index));
}

double PumpingRecTD::GetValueByPosition(int item, int yearIndex, int position) const {
    if (item != kVolume) return TimeData::GetValueByPosition(item, yearIndex, position);
    const double q = TimeData::GetValueByPosition(kQ, yearIndex, position);
    if (q <= kMissingValue) return kMissingValue;
    return q * RecordLength(TimeData::GetValueByPosition(kDelt, yearIndex, position));
}

void PumpingRecTD::SetValueAt(int item, int index, double value) {
    if (item != kVolume) {
        TimeData::SetValueAt(item, index, value);
        return;
    }
    // Divides by the length stored at this moment, so delt has to be set before the volume: 60
    // over a delt of 30 stores a rate of 2.
    if (value != kMissingValue) value /= RecordLength(TimeData::GetValueAt(kDelt, index));
    TimeData::SetValueAt(kQ, index, value);
}

int PumpingRecTD::SetValueByPosition(int item, int year, int position, double value) {
    if (item != kVolume) return TimeData::SetValueByPosition(item, year, position, value);
    // The read of delt takes a year index, so a calendar year is converted first; the same index
    // then serves the write.
    const int yearIndex = year > 1800 ? year - FirstYear() : year;
    if (value != kMissingValue) {
        value /= RecordLength(TimeData::GetValueByPosition(kDelt, yearIndex, position));
    }
    return TimeData::SetValueByPosition(kQ, yearIndex, position, value);
}

double PumpingRecTD::GetValue(YearType yearType, ValueKind kind, int item, int year, int m,
                              int d) const {
    if (item != kVolume) return TimeData::GetValue(yearType, kind, item, year, m, d);
    const double rate = TimeData::GetValue(yearType, kind, kQ, year, m, d);
    if (rate <= kMissingValue) return rate;
    // A day request without a day is answered with the month by the base class, so it takes the
    // monthly factor.
    const bool oneDay = kind == ValueKind::Day && d != -1;
    return rate * (oneDay ? kAcreFeetPerDayPerGpm : kAcreFeetPerAverageMonthPerGpm);
}

void PumpingRecTD::SetValueDate(YearType yearType, int item, double value, int year, int m, int d) {
    if (item != kVolume) {
        TimeData::SetValueDate(yearType, item, value, year, m, d);
        return;
    }
    // Without a day the value is a month's volume and is first brought down to one day; the next
    // line turns a day's acre-feet into a rate.
    if (d == -1 && value != kMissingValue) value /= kDaysPerAverageMonth;
    if (value != kMissingValue) value /= kAcreFeetPerDayPerGpm;
    TimeData::SetValueDate(yearType, kQ, value, year, m, d);
}

void PumpingRecTD::ToMonthlyVolumes() {
    if (!IsMonthly(kQ)) return;
    TimeDataItem& q = Item(kQ);
    for (std::vector<float>& row : q.years) {
        for (float& v : row) {
            if (v > kMissingValue) v = static_cast<float>(v * kAcreFeetPerAverageMonthPerGpm);
        }
    }
    q.dirty = true;
}

void PumpingRecTD::ToMonthlyRates() {
    if (!IsMonthly(kQ)) return;
    TimeDataItem& q = Item(kQ);
    for (std::vector<float>& row : q.years) {
        for (float& v : row) {
            if (v > kMissingValue)
                v = static_cast<float>(v / kDaysPerAverageMonth / kAcreFeetPerDayPerGpm);
        }
    }
    q.dirty = true;
}

}  // namespace ruvola
