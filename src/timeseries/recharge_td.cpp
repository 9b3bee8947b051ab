/*
 * Computes net recharge on request from six stored inputs and leaves other items to the base
 * class. A month or day goes straight to the balance. A year is the sum of the months whose
 * balance could be worked out, so one missing month does not void it.
 */
#include "timeseries/recharge_td.h"

namespace ruvola {

double RechargeTD::GetValue(YearType yearType, ValueKind kind, int item, int year, int m,
                            int d) const {
    if (item != kNetRecharge) return TimeData::GetValue(yearType, kind, item, year, m, d);
    // The order matters: a day request with neither day nor month falls to month and then to year.
    if (kind == ValueKind::Day && d == -1) kind = ValueKind::Month;
    if (kind == ValueKind::Month && m == -1) kind = ValueKind::Year;
    if (kind != ValueKind::Year) return NetRecharge(yearType, kind, year, m, d);
    double sum = 0.0;
    int present = 0;
    for (int month = 0; month < 12; ++month) {
        double v = kMissingValue;
        try {
            v = NetRecharge(yearType, ValueKind::Month, year, month, -1);
        } catch (const DataError&) {
            continue;  // a month outside the stored years
        }
        if (v == kMissingValue) continue;
        sum += v;
        ++present;
    }
    return present > 0 ? sum : kMissingValue;
}

double RechargeTD::NetRecharge(YearType yearType, ValueKind kind, int year, int m, int d) const {
    auto month = [&](int item, int monthIndex) {
        return TimeData::GetValue(yearType, ValueKind::Month, item, year, monthIndex, -1);
    };
    // Month index -1 would mean "no month given" to the base read, so month 0 cannot look up its
    // predecessor that way.
    const double prior = m <= 0 ? initialStorage : month(kEomStorage, m - 1);
    // Written as a negation so that a NaN also counts as missing.
    if (!(prior >= 0.0)) return kMissingValue;
    const double inflows = TimeData::GetValue(yearType, kind, kInflows, year, m, d);
    const double outflows = TimeData::GetValue(yearType, kind, kOutflows, year, m, d);
    const double storage = month(kEomStorage, m);
    const double acres = month(kAcres, m);
    const double pondEvap = month(kPondEvap, m);
    const double daysEvap = month(kDaysEvap, m);
    // A missing input would otherwise enter the balance as -999 acre-feet.
    for (double v : {inflows, outflows, storage, acres, pondEvap, daysEvap}) {
        if (v == kMissingValue) return kMissingValue;
    }
    const double net = (inflows - outflows) - (storage - prior);
    if (net < 0.0) return kMissingValue;
    const int calendarYear = year > 1000 ? year : FirstYear() + year;
    // With 10 acres, 6 inches and 15 days in a 30-day month: 10 x 6 / 12 = 5 acre-feet, of which
    // half, 2.5, evaporates.
    const double evaporation =
        acres * pondEvap / 12.0 * daysEvap / DaysInMonth(m, calendarYear, yearType);
    if (evaporation < 0.0) return kMissingValue;
    return net - evaporation;
}

}  // namespace ruvola
