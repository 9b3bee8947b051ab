#include "project/output_window.h"

#include <cstdint>

#include "project/project_file_format.h"

namespace ruvola {

void FitOutputsToRunWindow(Project& project) {
    const int first = project.RunStartCalendar().year;
    const int last = project.runEndYear;
    if (first <= 0 || last < first) return;
    // A window typed far beyond the period must not size daily series for
    // thousands of years.
    if (static_cast<std::int64_t>(last) - first >= kMaxPeriodYears) return;
    for (Site& site : project.sites)
        site.output.Forecast(YearType::Calendar, first, last);
}

}  // namespace ruvola
