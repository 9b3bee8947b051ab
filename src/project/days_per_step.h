#pragma once

#include <cstddef>
#include <span>

// How many days one time unit lasts at step (or record) i of a site's run: the
// fixed length of the site's time unit (1, 7.019231, 30.41667 or 365 days), or,
// for a monthly site run on the real calendar, the actual length of each month.

namespace ruvola {

struct DaysPerStep {
    double unitDays = 1.0;  // days in one time unit when no month lengths are given
    // Actual month lengths in days, entry i for step i; empty when the site runs
    // on its fixed unit length. Not owned: it must outlive this value. Steps past
    // its end fall back to unitDays.
    std::span<const double> monthLengths;

    double operator()(std::size_t i) const {
        return i < monthLengths.size() ? monthLengths[i] : unitDays;
    }
};

}  // namespace ruvola
