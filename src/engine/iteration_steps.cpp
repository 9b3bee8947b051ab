#include "engine/iteration_steps.h"

namespace ruvola {

std::vector<IterationStep> IterationSteps(const Project& project) {
    std::vector<IterationStep> steps;
    const bool daily = project.timeUnits == TimeUnits::Days;
    if (!daily && project.timeUnits != TimeUnits::Months) return steps;
    const YearType type =
        IsKnownYearType(project.viewYearMode) ? project.viewYearMode : YearType::Calendar;
    // A water year is labelled by the calendar year it ends in; the first
    // stored calendar year only opens the first one.
    const int firstLabel = project.startYear + (type == YearType::Calendar ? 0 : 1);
    for (int label = firstLabel; label <= project.endYear; ++label) {
        for (int m = 0; m < 12; ++m) {
            const int year = CalendarYearOfMonth(m, label, type);
            const int month = CalendarMonth(m, type);
            if (!daily) {
                steps.push_back({year, month, -1});
                continue;
            }
            const int days = DaysInMonth(month, year, YearType::Calendar);
            for (int d = 0; d < days; ++d)
                steps.push_back({year, month, d});
        }
    }
    return steps;
}

}  // namespace ruvola
