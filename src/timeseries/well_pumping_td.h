#pragma once

#include "timeseries/time_data.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

// A well's records: q in the process-wide well units (WellUnits: CFS, GPM or
// Ac-Ft), the monthly application efficiency (0 to 1) and "is on" (shown
// "Days On"). The computed item kConsumptiveUse is the consumptive use of
// ground water in acre-feet.
class WellPumpingTD : public TimeData {
  public:
    enum : int {
        kQ = 0,
        kAppEfficiency = 1,
        kIsOn = 2,
        kConsumptiveUse = 4,  // computed
    };

    WellPumpingTD() : TimeData(3, kMissingValue) {}

    // Consumptive use of a month or day: factor x efficiency x q x on, where
    // factor converts q over the request's days to acre-feet (1 for Ac-Ft),
    // on is "is on" when above 0 (1 otherwise, and always 1 in Ac-Ft), and a
    // negative (or missing) efficiency gives 0. A missing q gives the missing
    // value. A year request sums its months.
    double GetValue(YearType yearType, ValueKind kind, int item, int year, int m = -1,
                    int d = -1) const override;

  private:
    double ConsumptiveUse(YearType yearType, ValueKind kind, int year, int m, int d) const;
};

}  // namespace ruvola
