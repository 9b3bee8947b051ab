#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "project/site.h"
#include "timeseries/calendar.h"

// Small sites for the site computation and report tests.

namespace ruvola::test {

// An Original-mode site whose schedule is `periods` (rate in gallons per
// minute, length in time units), repeated `cycles` times.
inline Site ScheduleSite(TimeUnits units, const std::vector<std::pair<double, double>>& periods,
                         int printoutInterval = 1, int cycles = 1) {
    Site site;
    site.SetTimeUnits(units);
    site.printoutInterval = printoutInterval;
    site.cycleCount = cycles;
    for (const auto& [q, length] : periods) {
        site.pumpingRecords.InsertValue(-1, q);
        site.pumpingRecords.SetValueAt(
            PumpingRecTD::kDelt, site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ) - 1, length);
    }
    return site;
}

// A Modified-mode site in days or months over the calendar years
// first..last, pumping rate(i) gallons per minute in record i, every record
// one time unit long, with `output` dimensioned to the same years (as the
// model run leaves a site before computing it).
inline Site RecordSite(TimeUnits units, int first, int last,
                       const std::function<double(int)>& rate) {
    Site site;
    site.SetTimeUnits(units);
    site.SetPeriod(first, last);
    site.output.Forecast(YearType::Calendar, first, last);
    const int m = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    for (int i = 0; i < m; ++i) {
        site.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, rate(i));
        site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, 1.0);
    }
    return site;
}

inline void MakeInfinite(Site& site) {
    site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
    site.transmissivity = 20000;  // gallons per day per foot
    site.specificYield = 0.2;
    site.distanceToStream = 300;  // feet
}

inline void MakeEffectiveSdf(Site& site, double sdfDays) {
    site.boundaryCondition = BoundaryCondition::EffectiveSdf;
    site.effectiveSdf = sdfDays;
}

}  // namespace ruvola::test
