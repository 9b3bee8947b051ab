/*
 * Moves a project to a new span of years. ChangePeriod picks the sites and hands each to
 * ChangeSitePeriod, which forecasts pumping, then the site's record metadata, then its well or
 * recharge series, with the same years, mode and sources so that they stay aligned. The project's
 * own years are set last.
 */
#include "project/change_period.h"

namespace ruvola {

namespace {

void ChangeSitePeriod(Project& project, Site& site, int firstYear, int lastYear, ForecastMode mode,
                      const std::vector<int>* sources, int precision) {
    const YearType yearType = project.viewYearMode;
    const std::array<double, 12>* multipliers = &project.projectedDataMultipliers;

    // Monthly rates are forecast as volumes, so an average of months weighs
    // what was pumped.
    PumpingRecTD& pumping = site.pumpingRecords;
    pumping.ToMonthlyVolumes();
    pumping.Forecast(yearType, firstYear, lastYear, mode, sources, multipliers, precision);
    // Months count from 0, so a USGS year, which starts in October, leaves months 0 to 8 outside.
    if (yearType == YearType::Irrigation || yearType == YearType::USGS) {
        // No pumping in the months of the first stored year before the first
        // water year.
        const int lastOutside = yearType == YearType::Irrigation ? 9 : 8;
        const int first = pumping.FirstYear();
        pumping.FillRange(PumpingRecTD::kQ, 0.0, first, 0, first, lastOutside);
    }
    // Runs after the forecast, so that gaps in the added years become zero pumping too.
    pumping.ReplaceMissing(PumpingRecTD::kQ, 0.0);
    pumping.FillYears(PumpingRecTD::kDelt, 1.0);
    pumping.ToMonthlyRates();

    site.recordMeta.Forecast(yearType, firstYear, lastYear, mode, sources, multipliers, precision);

    // Only the series that matches the site's pumping type is changed; the other keeps its old
    // years. The cast gives both branches a common type, so this refers to the site's own records.
    TimeData& records = site.pumpingType == PumpingType::Recharge
                            ? static_cast<TimeData&>(site.rechargeRecords)
                            : site.wellRecords;
    records.Forecast(yearType, firstYear, lastYear, mode, sources, multipliers, precision);
    for (int item = 0; item < records.ItemCount(); ++item)
        records.ReplaceMissing(item, 0.0);
}

}  // namespace

void ChangePeriod(Project& project, int firstYear, int lastYear, int siteIndex, ForecastMode mode,
                  const std::vector<int>* sources, int precision) {
    if (firstYear != 0 && lastYear != 0) {
        const int count = static_cast<int>(project.sites.size());
        for (int k = 0; k < count; ++k) {
            if (siteIndex != -1 && k != siteIndex) continue;
            ChangeSitePeriod(project, project.sites[static_cast<size_t>(k)], firstYear, lastYear,
                             mode, sources, precision);
        }
    }
    // The run window is widened to the whole period, so a narrower one set earlier is lost.
    project.startYear = firstYear;
    project.runStartYear = firstYear;
    project.endYear = lastYear;
    project.runEndYear = lastYear;
}

}  // namespace ruvola
