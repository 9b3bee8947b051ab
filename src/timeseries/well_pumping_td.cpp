/*
 * Adds consumptive use to a pumping series as a value computed on each read from the pumping rate,
 * the on value and the efficiency, while other items go to TimeData unchanged. A year is the sum
 * of its twelve months, each worked out by ConsumptiveUse.
 */
#include "timeseries/well_pumping_td.h"

#include "common/well_units.h"

namespace ruvola {

double WellPumpingTD::GetValue(YearType yearType, ValueKind kind, int item, int year, int m,
                               int d) const {
    if (item != kConsumptiveUse) return TimeData::GetValue(yearType, kind, item, year, m, d);
    if (kind == ValueKind::Day && d == -1) kind = ValueKind::Month;
    if (kind == ValueKind::Month && m == -1) kind = ValueKind::Year;
    if (kind != ValueKind::Year) return ConsumptiveUse(yearType, kind, year, m, d);
    double sum = 0.0;
    int present = 0;
    for (int month = 0; month < 12; ++month) {
        double v = kMissingValue;
        try {
            v = ConsumptiveUse(yearType, ValueKind::Month, year, month, -1);
        } catch (const DataError&) {
            continue;  // a month outside the stored years
        }
        if (v == kMissingValue) continue;
        sum += v;
        ++present;
    }
    // Missing months are left out of the total, and only a year without any present month is
    // itself missing.
    return present > 0 ? sum : kMissingValue;
}

double WellPumpingTD::ConsumptiveUse(YearType yearType, ValueKind kind, int year, int m,
                                     int d) const {
    const int units = WellUnits();
    // Values up to 1000 are taken as year indexes: with a first year of 1990, 5 means 1995.
    const int calendarYear = year > 1000 ? year : FirstYear() + year;
    const double days = kind == ValueKind::Day ? 1.0 : DaysInMonth(m, calendarYear, yearType);
    // q over `days` in acre-feet. GPM is converted at its own rate: the
    // CFS-day factor would overstate a GPM well 449 times.
    double factor = 1.0;
    if (units == static_cast<int>(WellUnit::Cfs)) {
        factor = days * kAcreFeetPerCfsDay;
    } else if (units == static_cast<int>(WellUnit::Gpm)) {
        factor = days * kAcreFeetPerDayPerGpm;
    }
    double on = TimeData::GetValue(yearType, kind, kIsOn, year, m, d);
    // A missing on value of -999 must not scale the result, so anything not above 0 counts as 1.
    if (!(on > 0.0) || units == static_cast<int>(WellUnit::AcFt)) on = 1.0;
    const double efficiency =
        TimeData::GetValue(yearType, ValueKind::Month, kAppEfficiency, year, m, -1);
    if (efficiency < 0.0) return 0.0;
    const double q = TimeData::GetValue(yearType, kind, kQ, year, m, d);
    if (q == kMissingValue) return kMissingValue;
    // For 1000 GPM over 30 days at efficiency 0.5 with on at 1, this gives about 66.3 acre-feet.
    return factor * efficiency * q * on;
}

}  // namespace ruvola
