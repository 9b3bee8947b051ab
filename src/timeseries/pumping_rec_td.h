#pragma once

#include "timeseries/time_data.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

// A site's pumping records, the series the model runs on. Item q is the rate
// in gallons per minute, item delt the length of the record in time units.
// The computed item kVolume reads (and writes) q as acre-feet: by position
// the record's volume q x delt, by date the acre-feet of an average month or
// of one day at that rate.
class PumpingRecTD : public TimeData {
  public:
    enum : int {
        kQ = 0,
        kDelt = 1,
        kVolume = 3,  // computed
    };

    PumpingRecTD() : TimeData(2, kMissingValue) {}

    double GetValueAt(int item, int index) const override;
    double GetValueByPosition(int item, int yearIndex, int position) const override;
    void SetValueAt(int item, int index, double value) override;
    int SetValueByPosition(int item, int year, int position, double value) override;
    double GetValue(YearType yearType, ValueKind kind, int item, int year, int m = -1,
                    int d = -1) const override;
    void SetValueDate(YearType yearType, int item, double value, int year, int m = -1,
                      int d = -1) override;

    // With q monthly: every month's q becomes the acre-feet of an average
    // month at that rate (ToMonthlyVolumes), or back (ToMonthlyRates).
    // Missing values stay. Nothing happens when q is not monthly.
    void ToMonthlyVolumes();
    void ToMonthlyRates();
};

}  // namespace ruvola
