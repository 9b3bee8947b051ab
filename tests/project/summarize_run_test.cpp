/*
 * Checks how a finished run is added up into the project's summary and into one summary per active
 * output column. Sites get made-up constant results, so that each total can be worked out by hand.
 * Wells and recharge sites enter with opposite signs, and the output flags decide which site
 * counts where.
 */
#include "project/summarize_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/model_run_fixtures.h"
#include "project/item_values.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

// A site of a monthly project over 2000 whose results are `pumped` and
// `depleted` acre-feet every month, as a run leaves them.
void GiveResults(Site& site, double pumped, double depleted) {
    // Sets up the records of 2000 first, which FillYears then fills; the depletion gets 12 rows,
    // one for each month.
    site.output.Forecast(YearType::Calendar, 2000, 2000);
    site.output.FillYears(OutputDataTD::kVolumePumped, pumped);
    site.output.FillYears(OutputDataTD::kDepletionVolume, depleted);
    site.depletion.assign(12, DepletionStep{});
    for (DepletionStep& row : site.depletion)
        row.volumeThisStep = depleted;
}

TEST(SummarizeRun, TotalsCarryTheSignsOfWellsAndRechargeSitesPerColumn) {
    Project project = test::ModifiedProject("p", TimeUnits::Months, 2000, 2000);
    // Columns: 0 active, 1 inactive, 2 active.
    project.customOutputs.Resize(3);
    project.customOutputs.SetActive(2, true);
    // Each of these references is used only until the next AddSite, which may move the sites in
    // memory; keep that order when adding to a site.
    Site& well = project.sites[static_cast<size_t>(project.AddSite("Well", ""))];
    GiveResults(well, 10.0, 1.0);
    well.showInOutput = {true, true, false};
    // March was never read back: a missing volume counts as nothing.
    well.output.SetValueAt(OutputDataTD::kVolumePumped, 2, kMissingValue);
    Site& pond = project.sites[static_cast<size_t>(project.AddSite("Pond", ""))];
    pond.SetPumpingType(PumpingType::Recharge);
    GiveResults(pond, 4.0, -2.0);
    pond.showInOutput = {true, false, true};
    Site& hidden = project.sites[static_cast<size_t>(project.AddSite("Hidden", ""))];
    GiveResults(hidden, 100.0, 50.0);
    hidden.showInOutput = {false, true, false};  // only in the inactive column

    SummarizeRun(project);

    const SummaryOutputDataTD& s = project.summary;
    ASSERT_EQ(s.TotalValueCount(SummaryOutputDataTD::kNetImpact), 12);
    EXPECT_EQ(s.FirstYear(), 2000);
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kWellPumped, 0), -10.0);
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kWellPumped, 2), 0.0);
    // Just the well's 1.0: the hidden site's 50 is left out because the one column that shows it
    // is inactive.
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kWellDepletion, 0), -1.0);
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kRechargeVolume, 0), 4.0);
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kRechargeDepletion, 0), 2.0);  // accretion
    // The well's depletion of -1 and the pond's accretion of 2 make 1; the pumped volumes do not
    // enter.
    EXPECT_EQ(s.GetValueAt(SummaryOutputDataTD::kNetImpact, 11), 1.0);

    // Indexed by active columns and not by all of them: entry 0 is column 0 and entry 1 is column
    // 2.
    ASSERT_EQ(project.customSummaries.size(), 2u);  // the active columns
    const SummaryCustomOutputDataTD& both = project.customSummaries[0];
    const SummaryCustomOutputDataTD& pondOnly = project.customSummaries[1];
    // Pumped volumes have the opposite sign here from the main summary: the well adds 10 and the
    // pond takes off 4. Depletion keeps the summary's signs.
    EXPECT_EQ(both.GetValueAt(SummaryCustomOutputDataTD::kPumpedVolume, 0), 10.0 - 4.0);
    EXPECT_EQ(both.GetValueAt(SummaryCustomOutputDataTD::kDepletionVolume, 0), -1.0 + 2.0);
    EXPECT_EQ(pondOnly.GetValueAt(SummaryCustomOutputDataTD::kPumpedVolume, 5), -4.0);
    EXPECT_EQ(pondOnly.GetValueAt(SummaryCustomOutputDataTD::kDepletionVolume, 5), 2.0);
    EXPECT_EQ(pondOnly.TotalValueCount(SummaryCustomOutputDataTD::kDepletionVolume), 12);
}

TEST(SummarizeRun, LeavesAnOriginalProjectAlone) {
    // A new project is in the Original mode unless told otherwise.
    Project project;
    project.AddSite("Well", "");
    SummarizeRun(project);
    EXPECT_EQ(project.summary.YearCount(), 0);
    EXPECT_TRUE(project.customSummaries.empty());
}

}  // namespace
}  // namespace ruvola
