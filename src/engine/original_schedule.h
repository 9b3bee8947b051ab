#pragma once

#include <vector>

#include "engine/erfc_pair.h"
#include "project/site.h"

// A site's pumping schedule as the computation sees it. In the Original mode
// the stored records are the user's pumping periods (a rate held for a length
// in the site's time units), repeated for a number of cycles; in the Modified
// mode every record is one day or one month and there is one cycle.

namespace ruvola {

struct PumpingSchedule {
    // One entry per expanded record: the stored records repeated cycleCount
    // times in order (none when cycleCount is below 1).
    std::vector<double> rates;    // q, gallons per minute; a missing rate is 0
    std::vector<double> lengths;  // time units; a length below 1 (or missing) is 1
    int storedCount = 0;          // m, records stored in the site
};

// Reads the site's pumping records (items q and delt) into the expanded
// schedule. A record without a stored length counts as length 1.
PumpingSchedule ExpandSchedule(const Site& site);

// Computes an Original-mode site: nominal time-unit lengths, no run window,
// and `output` made one stored year of one value per step.
void RunOriginalSite(Site& site, ErfcPair kernel);

}  // namespace ruvola
