#include "project/import/set_year_type.h"

namespace ruvola {

void SetYearType(Project& project, YearType yearType) {
    project.viewYearMode = yearType;
    for (Site& site : project.sites) {
        for (TimeData* series :
             {static_cast<TimeData*>(&site.pumpingRecords),
              static_cast<TimeData*>(&site.recordMeta), static_cast<TimeData*>(&site.wellRecords),
              static_cast<TimeData*>(&site.rechargeRecords)}) {
            try {
                series->BlankOutsideYearType(yearType);
            } catch (const GenericError&) {
                // A series without a calendar scale has no months to blank.
            }
        }
    }
}

}  // namespace ruvola
