/*
 * Rebuilds a site's depletion rows and pumping schedule at the other calendar scale, folding days
 * into months or spreading months over days. Both functions walk the window's calendar months
 * once, fill new vectors from the old ones and move them into the site at the end. Rows are
 * matched to dates by position alone, the first row being taken as the start of January of
 * firstYear. The site's time units and output series are left as they were; ComputeModelSite
 * updates them afterwards from the converted rows.
 */
#include "engine/result_scale.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "timeseries/calendar.h"

namespace ruvola {

namespace {

// Running sums of the cumulative columns, carried from row to row.
struct Running {
    // Summed afresh from the per-step values; the cumulative columns of the source rows are not
    // read.
    double depletion = 0.0;
    double pumped = 0.0;
    double time = 0.0;
};

}  // namespace

void FoldDailyResultsIntoMonths(Site& site, int firstYear, int lastYear) {
    std::vector<DepletionStep> rows;
    std::vector<PumpingScheduleStep> schedule;
    // The two lists have separate cursors, so one may end before the other without shifting its
    // dates.
    std::size_t day = 0;       // next daily depletion row
    std::size_t dayEntry = 0;  // next daily schedule entry
    Running run;
    double month = 0.0;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int m = 0; m < 12; ++m) {
            const std::size_t n =
                static_cast<std::size_t>(DaysInMonth(m, year, YearType::Calendar));
            month += 1.0;
            if (day < site.depletion.size()) {
                // Clipped to the rows that exist: 40 daily rows give January 31 and February 9,
                // and February's rate is then divided by 9. The check above keeps end past day, so
                // the divisor is never 0.
                const std::size_t end = std::min(day + n, site.depletion.size());
                double rate = 0.0, volume = 0.0;
                for (std::size_t i = day; i < end; ++i) {
                    rate += site.depletion[i].rate;
                    volume += site.depletion[i].volumeThisStep;
                }
                DepletionStep row;
                row.time = month;
                row.rate = rate / static_cast<double>(end - day);
                row.volumeThisStep = volume;
                run.depletion += volume;
                row.volume = run.depletion;
                rows.push_back(row);
                day = end;
            }
            if (dayEntry < site.schedule.size()) {
                const std::size_t end = std::min(dayEntry + n, site.schedule.size());
                double q = 0.0, volume = 0.0;
                for (std::size_t i = dayEntry; i < end; ++i) {
                    q += site.schedule[i].q;
                    volume += site.schedule[i].volumePumped;
                }
                PumpingScheduleStep entry;
                entry.q = q / static_cast<double>(end - dayEntry);
                // One day's length stands for the whole month, so with daily lengths of 1 the
                // cumulative time after three months is 3, not 90.
                entry.length = site.schedule[end - 1].length;
                run.time += entry.length;
                entry.cumulativeTime = run.time;
                entry.volumePumped = volume;
                run.pumped += volume;
                entry.cumulativeVolumePumped = run.pumped;
                schedule.push_back(entry);
                dayEntry = end;
            }
        }
    }
    site.depletion = std::move(rows);
    site.schedule = std::move(schedule);
}

void SplitMonthlyResultsIntoDays(Site& site, int firstYear, int lastYear) {
    std::vector<DepletionStep> rows;
    std::vector<PumpingScheduleStep> schedule;
    std::size_t month = 0;
    Running run;
    double dayNumber = 0.0;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int m = 0; m < 12; ++m, ++month) {
            const int n = DaysInMonth(m, year, YearType::Calendar);
            if (month < site.depletion.size()) {
                const DepletionStep& source = site.depletion[month];
                for (int d = 0; d < n; ++d) {
                    DepletionStep row;
                    // Moves on only with depletion rows; the schedule's days are counted apart in
                    // run.time.
                    dayNumber += 1.0;
                    row.time = dayNumber;
                    row.rate = source.rate;
                    // A January volume of 62 becomes 2 on each of 31 days, so the days add up to
                    // the month again, to rounding.
                    row.volumeThisStep = source.volumeThisStep / n;
                    run.depletion += row.volumeThisStep;
                    row.volume = run.depletion;
                    rows.push_back(row);
                }
            }
            if (month < site.schedule.size()) {
                const PumpingScheduleStep& source = site.schedule[month];
                for (int d = 0; d < n; ++d) {
                    PumpingScheduleStep entry;
                    entry.q = source.q;
                    entry.length = 1.0;
                    run.time += 1.0;
                    entry.cumulativeTime = run.time;
                    entry.volumePumped = source.volumePumped / n;
                    run.pumped += entry.volumePumped;
                    entry.cumulativeVolumePumped = run.pumped;
                    schedule.push_back(entry);
                }
            }
        }
    }
    // Replaced only now, because `source` refers into the old vectors during the walk.
    site.depletion = std::move(rows);
    site.schedule = std::move(schedule);
}

}  // namespace ruvola
