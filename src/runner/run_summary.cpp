/*
 * Turns results already held in a Project into fixed-width text. WriteRunSummary picks the report
 * by display mode: the last cumulative depletion of each site, or yearly sums of one summary item
 * with their total. For the sums, NetImpactByYear walks the flat value list in calendar order and
 * files each value under the label YearLabel gives its month. The model output must be loaded into
 * the project beforehand.
 */
#include "runner/run_summary.h"

#include <cstdio>
#include <map>
#include <vector>

#include "project/item_values.h"
#include "timeseries/calendar.h"
#include "timeseries/stored_series.h"
#include "timeseries/unit_constants.h"

namespace ruvola::runner {

namespace {

std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%14.2f", value);
    return text;
}

// Net impact per year label, summed over the stored values of item 6.
std::map<int, double> NetImpactByYear(const Project& project) {
    const SummaryOutputDataTD& summary = project.summary;
    const int item = SummaryOutputDataTD::kNetImpact;
    std::map<int, double> years;
    // An absent item gives an empty map, which the report then prints as zeros.
    if (summary.ItemCount() <= item) return years;
    const std::vector<double> values = ItemValues(summary, item);
    const bool daily = summary.GetTimeType(item) == TimeType::Daily;
    // Runs on through the years without a reset, so the counts per month must match the stored
    // layout from the first year on.
    std::size_t i = 0;
    for (int year = summary.FirstYear(); year <= summary.LastYear(); ++year) {
        for (int month = 0; month < 12; ++month) {
            const int count = daily ? DaysInMonth(month, year, YearType::Calendar) : 1;
            for (int k = 0; k < count && i < values.size(); ++k, ++i) {
                // A missing value still uses up its place: continue runs ++i, so later values keep
                // their month.
                if (values[i] == kMissingValue) continue;
                years[YearLabel(year, month, project.viewYearMode)] += values[i];
            }
        }
    }
    return years;
}

}  // namespace

int YearLabel(int calendarYear, int calendarMonth, YearType yearType) {
    // Months are 0-based: November 2001 (10) gets label 2002, October 2001 (9) stays 2001.
    if (yearType == YearType::Irrigation && calendarMonth >= 10) return calendarYear + 1;
    if (yearType == YearType::USGS && calendarMonth >= 9) return calendarYear + 1;
    return calendarYear;
}

void WriteRunSummary(const Project& project, std::ostream& out) {
    if (project.displayMode != DisplayMode::Modified) {
        out << "Final cumulative stream depletion per site (acre-feet):\n";
        for (const Site& site : project.sites) {
            if (site.depletion.empty()) continue;
            out << Fixed(site.depletion.back().volume) << "  " << site.name << '\n';
        }
        return;
    }
    const std::map<int, double> years = NetImpactByYear(project);
    out << "Net impact on the stream by " << YearTypeName(project.viewYearMode)
        << " year (acre-feet; negative: the stream loses water):\n";
    double total = 0.0;
    // Labels outside the run are left out of the total as well.
    for (int label = project.DisplayRunStartYear(); label <= project.runEndYear; ++label) {
        const auto found = years.find(label);
        const double value = found == years.end() ? 0.0 : found->second;
        total += value;
        out << "  " << label << Fixed(value) << '\n';
    }
    out << "  Total" << Fixed(total) << '\n';
}

}  // namespace ruvola::runner
