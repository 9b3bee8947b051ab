#include "engine/original_schedule.h"

#include <cstddef>

#include "engine/run_site.h"
#include "project/item_values.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

PumpingSchedule ExpandSchedule(const Site& site) {
    const std::vector<double> q = ItemValues(site.pumpingRecords, PumpingRecTD::kQ);
    const std::vector<double> delt = ItemValues(site.pumpingRecords, PumpingRecTD::kDelt);
    PumpingSchedule schedule;
    schedule.storedCount = static_cast<int>(q.size());
    const std::size_t cycles = site.cycleCount > 0 ? static_cast<std::size_t>(site.cycleCount) : 0;
    schedule.rates.reserve(q.size() * cycles);
    schedule.lengths.reserve(q.size() * cycles);
    for (std::size_t c = 0; c < cycles; ++c) {
        for (std::size_t r = 0; r < q.size(); ++r) {
            schedule.rates.push_back(q[r] == kMissingValue ? 0.0 : q[r]);
            const double length = r < delt.size() ? delt[r] : kMissingValue;
            // Written as "not at least 1" so that a NaN length also counts as 1.
            schedule.lengths.push_back(!(length >= 1) ? 1.0 : length);
        }
    }
    return schedule;
}

void RunOriginalSite(Site& site, ErfcPair kernel) {
    // Average days per month or not makes no difference here: an Original site
    // never has actual month lengths.
    RunSite(site, true, kernel, DisplayMode::Original);
}

}  // namespace ruvola
