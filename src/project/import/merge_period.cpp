#include "project/import/merge_period.h"

#include <algorithm>

#include "common/user_interface.h"
#include "project/change_period.h"
#include "project/project_file_format.h"

namespace ruvola {

bool OfferPeriodExpansion(Project& open, const Project& imported) {
    if (imported.startYear <= 0 || imported.endYear <= 0) return false;
    const bool starts = imported.startYear < open.startYear;
    const bool ends = imported.endYear > open.endYear;
    if (!starts && !ends) return false;
    // A project without a period takes the imported one's.
    const int first =
        open.startYear > 0 ? std::min(open.startYear, imported.startYear) : imported.startYear;
    const int last = open.endYear > 0 ? std::max(open.endYear, imported.endYear) : imported.endYear;
    if (last - first >= kMaxPeriodYears) return false;
    if (Ui().AskYesNo("Expand period of record to include new project?") !=
        UserInterface::Answer::Yes) {
        return false;
    }
    ChangePeriod(open, first, last);
    if (open.synthMode == ForecastMode::None) open.historicalEndYear = open.endYear;
    if (open.presynthMode == ForecastMode::None) open.historicalStartYear = open.startYear;
    return true;
}

void AlignTimeUnits(Project& imported, const Project& open) {
    // Days, weeks, months or years alike; a project that has no units yet
    // has none to give.
    if (open.timeUnits == TimeUnits::NotSet) return;
    if (imported.timeUnits != open.timeUnits) imported.SetTimeUnits(open.timeUnits);
}

}  // namespace ruvola
