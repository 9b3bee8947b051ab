#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "common/enums.h"
#include "project/days_per_step.h"
#include "project/site.h"

// The time grid of one site's computation: how long a step is, how many steps
// the run has, and how many days one time unit lasts at each step.

namespace ruvola {

struct StepGrid {
    int stepLength = 1;  // L, whole time units per step (at least 1)
    int stepCount = 0;   // n, output steps (0 when nothing is scheduled)
};

// The whole number of time units in `x`, truncated toward 0. Clamped to
// +-1e15, so absurd lengths stay well-defined integers.
inline long long WholeUnits(double x) {
    constexpr double kLimit = 1e15;
    if (std::isnan(x)) return 0;
    return static_cast<long long>(std::clamp(std::trunc(x), -kLimit, kLimit));
}

// The grid of a schedule of m stored records with lengths `lengths` (time
// units; a whole part below 1 counts as 1, a missing length too) repeated
// `cycleCount` times. L is `printoutInterval` when it is at least 1, else the
// shortest record's whole length. When a record's whole length is not a
// multiple of L, L is reduced by 1 at the first such record, and only once, so
// a schedule whose lengths share no divisor with the printout interval keeps
// a step that does not divide every record. n = cycleCount x (sum of the whole
// lengths) / L, integer division, never below 0.
StepGrid StepCount(std::span<const double> lengths, int printoutInterval, int cycleCount);

// The grid of a site: its pumping records' lengths (item delt, one per rate of
// item q), its printout interval and cycle count.
StepGrid StepCount(const Site& site);

// Length in days of every calendar month from January of the first stored
// year of the site's pumping records to December of the last (February 29 in
// leap years), entry i for month i. Only a monthly site of a Modified project
// runs on actual month lengths; for any other the list is empty.
std::vector<double> ActualMonthLengths(const Site& site, DisplayMode mode);

// Days of one time unit at step or record i of a site's run: the actual month
// length when the site has them and the run does not use average days per
// month, otherwise the nominal length of the site's time unit (1, 7.019231,
// 30.41667 or 365 days).
class StepDays {
  public:
    StepDays(const Site& site, bool useAverage, DisplayMode mode);

    double operator()(std::size_t i) const { return View()(i); }

    // A non-owning view for the kernels; valid while this object lives.
    DaysPerStep View() const {
        return DaysPerStep{unitDays_, std::span<const double>(monthLengths_)};
    }

  private:
    double unitDays_ = 1.0;
    std::vector<double> monthLengths_;  // empty when the nominal length applies
};

}  // namespace ruvola
