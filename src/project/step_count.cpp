/*
 * Derives a run's step length and step count from the record lengths, the printout interval and
 * the cycle count, and supplies the days a time unit lasts. The site overload of StepCount gathers
 * the inputs for the span overload, which does the arithmetic. StepDays keeps the list from
 * ActualMonthLengths, or an empty one that leaves the nominal unit length in force.
 */
#include "project/step_count.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "project/item_values.h"
#include "timeseries/calendar.h"

namespace ruvola {

StepGrid StepCount(std::span<const double> lengths, int printoutInterval, int cycleCount) {
    // Every record lasts at least one whole time unit.
    auto whole = [](double length) { return std::max(WholeUnits(length), 1LL); };

    long long step = printoutInterval;
    if (printoutInterval < 1) {
        step = 1;
        if (!lengths.empty()) {
            step = whole(lengths[0]);
            for (const double length : lengths)
                step = std::min(step, whole(length));
        }
    }
    long long sum = 0;
    for (const double length : lengths)
        sum += whole(length);
    // Every length is a multiple of 1: the common step needs no division.
    if (step > 1) {
        // Lengths 30, 31, 30 with interval 0 start at step 30; 31 % 30 leaves 1, so the step
        // becomes 29 and one cycle has 91 / 29 = 3 steps.
        for (const double length : lengths) {
            if (whole(length) % step != 0) {
                --step;  // step was above 1 here, since every length is a multiple of 1
                break;
            }
        }
    }
    const long long total = static_cast<long long>(cycleCount) * sum;
    const long long count = std::max(total / step, 0LL);

    StepGrid grid;
    // Capped before the cast, since a long long above the int range would not survive it.
    grid.stepLength = static_cast<int>(std::min<long long>(step, std::numeric_limits<int>::max()));
    grid.stepCount = static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
    return grid;
}

StepGrid StepCount(const Site& site) {
    const int m = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    std::vector<double> lengths = ItemValues(site.pumpingRecords, PumpingRecTD::kDelt);
    // Makes the list one length per rate: surplus lengths are dropped, and a padded entry is a
    // missing length, which counts as one unit.
    lengths.resize(static_cast<std::size_t>(m), kMissingValue);
    return StepCount(lengths, site.printoutInterval, site.cycleCount);
}

std::vector<double> ActualMonthLengths(const Site& site, DisplayMode mode) {
    std::vector<double> lengths;
    if (site.timeUnits != TimeUnits::Months || mode != DisplayMode::Modified) return lengths;
    const int years = site.pumpingRecords.YearCount();
    const int first = site.pumpingRecords.FirstYear();
    lengths.reserve(static_cast<std::size_t>(std::max(years, 0)) * 12);
    for (int year = first; year < first + years; ++year) {
        for (int month = 0; month < 12; ++month)
            lengths.push_back(DaysInMonth(month, year, YearType::Calendar));
    }
    return lengths;
}

StepDays::StepDays(const Site& site, bool useAverage, DisplayMode mode)
    : unitDays_(UnitLengthDays(site.timeUnits)) {
    if (!useAverage) monthLengths_ = ActualMonthLengths(site, mode);
}

}  // namespace ruvola
