/*
 * Adds the sites' per-step results up into project-wide series and into one pair of series per
 * active output column. SummarizeRun first sizes the target series to the run window, because
 * their value count fixes the length of the working vectors. It then accumulates site by site in
 * double and stores the series at the end. In the project series, water pumped by wells or lost by
 * the stream is negative and recharge is positive.
 */
#include "project/summarize_run.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "project/item_values.h"
#include "timeseries/stored_series.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// One site's per-step results over the window: what it pumped (or
// recharged) and what it took from the stream, acre-feet, 0 past its end.
struct SiteSteps {
    std::vector<double> pumped;
    std::vector<double> depleted;
};

SiteSteps StepsOf(const Site& site, std::size_t positions) {
    SiteSteps steps{std::vector<double>(positions, 0.0), std::vector<double>(positions, 0.0)};
    const std::vector<double> pumped = ItemValues(site.output, OutputDataTD::kVolumePumped);
    for (std::size_t k = 0; k < positions && k < pumped.size(); ++k) {
        // A missing value keeps the initial 0, so the marker itself does not enter the sums.
        if (pumped[k] != kMissingValue) steps.pumped[k] = pumped[k];
    }
    for (std::size_t k = 0; k < positions && k < site.depletion.size(); ++k)
        steps.depleted[k] = site.depletion[k].volumeThisStep;
    return steps;
}

// Gives every item of a total series the project's time type and the window.
void Dimension(TimeData& totals, TimeType type, int years, int firstYear) {
    // Changes the time type alone: the item's own aggregation is read and handed back.
    for (int item = 0; item < totals.ItemCount(); ++item)
        totals.SetTimeType(item, type, totals.GetAggregation(item));
    totals.SetYears(years, firstYear);
}

}  // namespace

void SummarizeRun(Project& project) {
    if (project.displayMode != DisplayMode::Modified || project.sites.empty()) return;
    // Both end years count: 2001 to 2003 gives 3. An end before the start gives 0 years instead of
    // a negative number.
    const int years = std::max(0, project.runEndYear - project.runStartYear + 1);
    const TimeType type = TimeTypeOfUnits(project.timeUnits);

    SummaryOutputDataTD& summary = project.summary;
    Dimension(summary, type, years, project.runStartYear);
    // Must follow Dimension, which sets the type and years this count is taken for.
    const std::size_t positions =
        static_cast<std::size_t>(summary.TotalValueCount(SummaryOutputDataTD::kWellPumped));

    const int columns = project.customOutputs.ActiveCount();
    // Entry i belongs to the i-th active column, so inactive columns leave no gaps.
    project.customSummaries.resize(static_cast<std::size_t>(columns));
    for (SummaryCustomOutputDataTD& column : project.customSummaries)
        Dimension(column, type, years, project.runStartYear);

    // Totals are summed in double and stored once: the series hold floats.
    using Totals = std::vector<double>;
    Totals wellPumped(positions), wellDepletion(positions), rechargeVolume(positions),
        rechargeDepletion(positions), netImpact(positions);
    std::vector<Totals> columnPumped(static_cast<std::size_t>(columns), Totals(positions));
    std::vector<Totals> columnDepletion(static_cast<std::size_t>(columns), Totals(positions));

    for (const Site& site : project.sites) {
        if (!project.customOutputs.IsShownInOutput(site)) continue;
        const SiteSteps steps = StepsOf(site, positions);
        const bool recharge = site.pumpingType == PumpingType::Recharge;
        for (std::size_t k = 0; k < positions; ++k) {
            if (recharge) {
                rechargeVolume[k] += steps.pumped[k];
                rechargeDepletion[k] -= steps.depleted[k];
            } else {
                wellPumped[k] -= steps.pumped[k];
                wellDepletion[k] -= steps.depleted[k];
            }
            // Runs for wells and recharge sites alike: a well that depletes 5 adds -5, a recharge
            // site with a depletion of -5 adds 5.
            netImpact[k] -= steps.depleted[k];
        }
        // The columns count a recharge site's volume with the sign reversed.
        const double pumpedSign = recharge ? -1.0 : 1.0;
        // The flag number c and the ordinal differ once a column is inactive: with columns 1 and 4
        // active, c runs 1, 4 while ordinal runs 0, 1.
        int ordinal = 0;
        for (int c = project.customOutputs.NextActive(-1); c >= 0;
             c = project.customOutputs.NextActive(c), ++ordinal) {
            const std::size_t flag = static_cast<std::size_t>(c);
            // A site's flag list may be shorter than the column number; a column without a flag
            // does not count the site.
            if (flag >= site.showInOutput.size() || !site.showInOutput[flag]) continue;
            Totals& pumped = columnPumped[static_cast<std::size_t>(ordinal)];
            Totals& depleted = columnDepletion[static_cast<std::size_t>(ordinal)];
            for (std::size_t k = 0; k < positions; ++k) {
                // Wells are positive here, unlike in wellPumped: a well's 10 adds 10, a recharge
                // site's 10 adds -10.
                pumped[k] += pumpedSign * steps.pumped[k];
                depleted[k] -= steps.depleted[k];
            }
        }
    }

    WriteItemValues(summary, SummaryOutputDataTD::kWellPumped, wellPumped);
    WriteItemValues(summary, SummaryOutputDataTD::kWellDepletion, wellDepletion);
    WriteItemValues(summary, SummaryOutputDataTD::kRechargeVolume, rechargeVolume);
    WriteItemValues(summary, SummaryOutputDataTD::kRechargeDepletion, rechargeDepletion);
    WriteItemValues(summary, SummaryOutputDataTD::kNetImpact, netImpact);
    for (std::size_t c = 0; c < project.customSummaries.size(); ++c) {
        SummaryCustomOutputDataTD& column = project.customSummaries[c];
        WriteItemValues(column, SummaryCustomOutputDataTD::kPumpedVolume, columnPumped[c]);
        WriteItemValues(column, SummaryCustomOutputDataTD::kDepletionVolume, columnDepletion[c]);
    }
}

}  // namespace ruvola
