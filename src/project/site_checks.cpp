/*
 * Checks a site's aquifer parameters, schedule and pumping rates, and returns the first problem as
 * a sentence naming the site, or an empty string. The three checks are independent and only read
 * the site. The display mode decides whether period lengths matter and whether a bad rate is
 * reported by period number or by date.
 */
#include "project/site_checks.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "common/boundary_conditions.h"
#include "project/item_values.h"
#include "project/site_parameter_field.h"
#include "timeseries/calendar.h"

namespace ruvola {

std::string CheckSiteParameters(const Site& site) {
    // Tested first, because the loop below asks which parameters this condition uses.
    if (FindBoundaryCondition(site.boundaryCondition) == nullptr) {
        return "Error in " + site.name + ": boundary condition " +
               std::to_string(static_cast<int>(site.boundaryCondition)) + " is unknown.";
    }
    // The cast relies on the SiteParameter values running from 0 without gaps.
    for (int k = 0; k < kSiteParameterCount; ++k) {
        const auto parameter = static_cast<SiteParameter>(k);
        if (!UsesParameter(site.boundaryCondition, parameter)) continue;
        if (parameter == SiteParameter::B && !site.useStreamSegment) continue;
        const std::string problem =
            SiteParameterProblem(parameter, site.*SiteParameterField(parameter));
        if (!problem.empty()) return "Error in " + site.name + ": " + problem + ".";
    }
    return {};
}

std::string CheckSiteSchedule(const Site& site, DisplayMode mode) {
    // Turns a problem text into the full message, or stays empty when the value is fine. A
    // non-empty `which` is the number of a pumping period.
    auto fail = [&](ScheduleParameter parameter, double value,
                    const std::string& which = {}) -> std::string {
        std::string problem = ScheduleParameterProblem(parameter, value);
        if (problem.empty()) return {};
        if (!which.empty()) {
            // "length of the pumping period" -> "length of pumping period 2"
            problem.replace(0, ScheduleParameterName(parameter).size(),
                            "length of pumping period " + which);
        }
        return "Error in " + site.name + ": the " + problem + ".";
    };
    if (std::string problem = fail(ScheduleParameter::PrintoutInterval, site.printoutInterval);
        !problem.empty()) {
        return problem;
    }
    if (std::string problem = fail(ScheduleParameter::CycleCount, site.cycleCount);
        !problem.empty()) {
        return problem;
    }
    if (mode != DisplayMode::Original) return {};
    const std::vector<double> lengths = ItemValues(site.pumpingRecords, PumpingRecTD::kDelt);
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (std::string problem =
                fail(ScheduleParameter::PeriodLength, lengths[k], std::to_string(k + 1));
            !problem.empty()) {
            return problem;
        }
    }
    return {};
}

namespace {

// The date of the flat record `index` of a Modified site's pumping: a month
// ("Mar 2001") or a day ("Mar  1, 2001").
std::string RecordDate(const Site& site, std::size_t index) {
    const TimeData& records = site.pumpingRecords;
    // Counts the records of the years already passed. With monthly records from 2000, index 14
    // skips the 12 of 2000 and leaves at = 2, the third month of 2001.
    std::size_t before = 0;
    for (int y = 0; y < records.YearCount(); ++y) {
        const std::size_t count = static_cast<std::size_t>(records.ValueCount(PumpingRecTD::kQ, y));
        const int year = records.FirstYear() + y;
        if (index < before + count) {
            const int at = static_cast<int>(index - before);
            // Twelve values in a year mark monthly records; any other count is read as days.
            if (count == 12)
                return std::string(MonthAbbreviation(at, YearType::Calendar)) + " " +
                       std::to_string(year);
            return DateFromDayIndex(at, year);
        }
        before += count;
    }
    // Reached only when the index lies past the last year's records.
    return "record " + std::to_string(index + 1);
}

}  // namespace

std::string CheckPumpingRates(const Site& site, DisplayMode mode) {
    const std::vector<double> rates = ItemValues(site.pumpingRecords, PumpingRecTD::kQ);
    for (std::size_t k = 0; k < rates.size(); ++k) {
        // Refuses NaN as well as both infinities.
        if (std::isfinite(rates[k])) continue;
        const std::string when = mode == DisplayMode::Original
                                     ? "pumping period " + std::to_string(k + 1)
                                     : RecordDate(site, k);
        return "Error in " + site.name + ": the pumping rate of " + when +
               " is not a finite number.";
    }
    return {};
}

}  // namespace ruvola
