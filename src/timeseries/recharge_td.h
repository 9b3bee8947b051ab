#pragma once

#include "timeseries/time_data.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

// A recharge site's records (acre-feet unless noted): inflows and outflows at
// the site's time scale; monthly end-of-month storage, acres, pond
// evaporation (inches) and days of evaporation. The computed item
// kNetRecharge is the water that reached the aquifer.
class RechargeTD : public TimeData {
  public:
    enum : int {
        kInflows = 0,
        kOutflows = 1,
        kEomStorage = 2,
        kAcres = 3,
        kPondEvap = 4,
        kDaysEvap = 5,
        kNetRecharge = 7,  // computed
    };

    RechargeTD() : TimeData(6, kMissingValue) {}

    // Net recharge of a month or day: (inflows - outflows) - (storage change)
    // - pond evaporation. The missing value when the prior storage is not 0 or
    // above, when any input is missing, when the net flow is negative or the
    // evaporation negative. A year request sums its months.
    double GetValue(YearType yearType, ValueKind kind, int item, int year, int m = -1,
                    int d = -1) const override;

    // End-of-month storage before the first month of the series (acre-feet);
    // month 0 of every year compares its storage with it. No file or control
    // sets it, so it starts at 0.
    double initialStorage = 0.0;

  private:
    double NetRecharge(YearType yearType, ValueKind kind, int year, int m, int d) const;
};

}  // namespace ruvola
