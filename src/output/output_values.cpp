#include "output/output_values.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "timeseries/errors.h"
#include "timeseries/number_format.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr int kSummaries = 4;

// Reads `item` at the scale of the series' first item, so that a day of -1
// on a daily series gives the month's total.
double Read(const TimeData& series, YearType yearType, int item, int year, int month, int day) {
    if (series.ItemCount() == 0) return kMissingValue;
    return series.GetValue(yearType, KindOf(series.GetTimeType(0)), item, year, month, day);
}

// RoundToDigits with its power of ten from a table: the same numbers (10^d
// is exact in a double up to d = 22), without a pow per value of a large
// table.
double Rounded(double value, int decimals) {
    static constexpr double kScales[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals < 0) return value;
    if (decimals >= static_cast<int>(std::size(kScales))) return RoundToDigits(value, decimals);
    const double scale = kScales[decimals];
    return std::floor(scale * value + 0.5) / scale;
}

// Signs and rounds a value read; the missing value passes unchanged.
double Shown(double value, double sign, int decimals) {
    if (value == kMissingValue) return value;
    value = Rounded(value * sign, decimals);
    return value + 0.0;  // -0 becomes +0
}

}  // namespace

double SiteValue(const Site& site, YearType yearType, int section, int decimals, int year,
                 int month, int day) {
    if (section == 0) {
        const double sign = site.pumpingType == PumpingType::Recharge ? 1.0 : -1.0;
        return Shown(Read(site.output, yearType, OutputDataTD::kVolumePumped, year, month, day),
                     sign, decimals);
    }
    return Shown(Read(site.output, yearType, OutputDataTD::kDepletionVolume, year, month, day),
                 -1.0, decimals);
}

double OutputColumnValue(const Project& project, int column, int section, int decimals, int year,
                         int month, int day) {
    if (column < 0 || column >= static_cast<int>(project.customSummaries.size()))
        return kMissingValue;
    const SummaryCustomOutputDataTD& totals = project.customSummaries[static_cast<size_t>(column)];
    if (section == 0) {
        return Shown(Read(totals, project.viewYearMode, SummaryCustomOutputDataTD::kPumpedVolume,
                          year, month, day),
                     -1.0, decimals);
    }
    return Shown(Read(totals, project.viewYearMode, SummaryCustomOutputDataTD::kDepletionVolume,
                      year, month, day),
                 1.0, decimals);
}

double SummaryValue(const Project& project, int index, int section, int decimals, int year,
                    int month, int day) {
    // The summary item read for (index, section); -1: none.
    static const int kItems[kSummaries][2] = {
        {SummaryOutputDataTD::kSelectionPumped, SummaryOutputDataTD::kSelectionDepletion},
        {SummaryOutputDataTD::kRechargeVolume, SummaryOutputDataTD::kRechargeDepletion},
        {SummaryOutputDataTD::kWellPumped, SummaryOutputDataTD::kWellDepletion},
        {-1, SummaryOutputDataTD::kNetImpact},
    };
    if (index < 0 || index >= kSummaries || section < 0 || section > 1) return kMissingValue;
    const int item = kItems[index][section];
    if (item < 0) return kMissingValue;
    return Shown(Read(project.summary, project.viewYearMode, item, year, month, day), 1.0,
                 decimals);
}

double ReadItemValue(const Project& project, const std::vector<int>& listedSites, OutputItem item,
                     int section, int decimals, int year, int month, int day) {
    try {
        switch (item.category) {
            case ItemCategory::Site:
                if (item.index < 0 || item.index >= static_cast<int>(listedSites.size()))
                    return kMissingValue;
                return SiteValue(project.sites[static_cast<size_t>(listedSites[item.index])],
                                 project.viewYearMode, section, decimals, year, month, day);
            case ItemCategory::ColumnTotal:
                return OutputColumnValue(project, item.index, section, decimals, year, month, day);
            case ItemCategory::Summary:
                return SummaryValue(project, item.index, section, decimals, year, month, day);
        }
    } catch (const GenericError&) {
        // A date the series cannot supply is missing.
    }
    return kMissingValue;
}

void PrepareSelectionTotals(Project& project, bool daily) {
    SummaryOutputDataTD& summary = project.summary;
    const int items = summary.ItemCount();
    std::vector<TimeType> types;
    for (int item = 0; item < items; ++item)
        types.push_back(summary.GetTimeType(item));
    if (project.timeUnits == TimeUnits::Months && !daily) {
        for (TimeType& type : types)
            type = TimeType::Monthly;
    } else if (project.timeUnits == TimeUnits::Days) {
        const TimeType selection = daily ? TimeType::Daily : TimeType::Monthly;
        types[SummaryOutputDataTD::kSelectionPumped] = selection;
        types[SummaryOutputDataTD::kSelectionDepletion] = selection;
    }
    summary.SetTimeTypes(types, std::vector<Aggregation>(types.size(), Aggregation::Sum));
    // Items without a time scale cannot hold years (a project that has no
    // scale yet has no results either).
    for (TimeType type : types) {
        if (type == TimeType::Unset) return;
    }
    summary.SetYears(project.runEndYear - project.runStartYear + 1, project.runStartYear);
}

}  // namespace ruvola
