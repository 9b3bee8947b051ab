#pragma once

#include "timeseries/time_data.h"
#include "timeseries/unit_constants.h"

// The record series without computed items.

namespace ruvola {

// One integer per pumping record, stored with it.
class MetaDataTD : public TimeData {
  public:
    enum : int { kMeta = 0 };
    MetaDataTD() : TimeData(1, kMissingValue) {}
};

// A site's results of the last run, per step, in acre-feet.
class OutputDataTD : public TimeData {
  public:
    enum : int {
        kVolumePumped = 0,
        kDepletionVolume = 1,
    };
    OutputDataTD() : TimeData(2, kMissingValue) {}
};

// Project totals: items 0 and 1 are the output writers' selection totals,
// items 2 to 6 the run totals.
class SummaryOutputDataTD : public TimeData {
  public:
    enum : int {
        kSelectionPumped = 0,
        kSelectionDepletion = 1,
        kWellPumped = 2,         // minus the volume pumped by wells
        kWellDepletion = 3,      // minus the depletion volume of wells
        kRechargeVolume = 4,     // the volume of recharge sites
        kRechargeDepletion = 5,  // minus the depletion volume of recharge sites
        kNetImpact = 6,          // minus the depletion volume of all sites
    };
    SummaryOutputDataTD() : TimeData(7, kMissingValue) {}
};

// Totals of one output column: the pumped volume and minus the depletion
// volume of the sites counted in it.
class SummaryCustomOutputDataTD : public TimeData {
  public:
    enum : int {
        kPumpedVolume = 0,
        kDepletionVolume = 1,
    };
    SummaryCustomOutputDataTD() : TimeData(2, kMissingValue) {}
};

}  // namespace ruvola
