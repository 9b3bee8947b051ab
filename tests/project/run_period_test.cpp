// The run period as one edit: a narrower window drops the result years
// outside it, and undo brings them back with the period; without a refit the
// results are not touched.
#include "project/run_period.h"

#include <gtest/gtest.h>

#include "project/project.h"

namespace ruvola {
namespace {

// A monthly Modified project over 2000-2002, run over the whole period, with
// results in every year: the depletion of year y is y - 1999.
Project RunProject() {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = 2000;
    p.endYear = 2002;
    p.SetTimeUnits(TimeUnits::Months);
    p.viewYearMode = YearType::Calendar;
    p.runStartYear = 2000;
    p.runEndYear = 2002;
    p.AddSite("A", "");
    p.AddSite("B", "");
    for (Site& s : p.sites) {
        s.output.Forecast(YearType::Calendar, 2000, 2002);
        for (int y = 2000; y <= 2002; ++y)
            s.output.FillYears(OutputDataTD::kDepletionVolume, y - 1999, y, y);
    }
    return p;
}

double Depletion(const Project& p, int site, int year) {
    const OutputDataTD& output = p.sites[static_cast<size_t>(site)].output;
    return output.GetValueByPosition(OutputDataTD::kDepletionVolume, year - output.FirstYear(), 6);
}

TEST(RunPeriod, ARefitDropsTheYearsOutsideAndUndoBringsThemBack) {
    Project p = RunProject();
    RunPeriod narrower = RunPeriod::Of(p);
    narrower.runStartYear = 2001;
    narrower.runEndYear = 2001;
    narrower.useRunIgnoreYear = true;
    narrower.runIgnoreYear = 2001;
    narrower.runIgnoreMonth = 8;

    auto change = ChangeRunPeriod(p, narrower, /*refit=*/true);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(RunPeriod::Of(p), narrower);
    for (const Site& s : p.sites) {
        EXPECT_EQ(s.output.FirstYear(), 2001);
        EXPECT_EQ(s.output.LastYear(), 2001);
    }
    EXPECT_EQ(Depletion(p, 1, 2001), 2.0);

    change->Undo(p);
    EXPECT_EQ(p.runStartYear, 2000);
    EXPECT_EQ(p.runEndYear, 2002);
    EXPECT_FALSE(p.useRunIgnoreYear);
    for (int site = 0; site < 2; ++site) {
        EXPECT_EQ(p.sites[static_cast<size_t>(site)].output.FirstYear(), 2000);
        for (int y = 2000; y <= 2002; ++y)
            EXPECT_EQ(Depletion(p, site, y), y - 1999) << site << " " << y;
    }
    change->Redo(p);
    EXPECT_EQ(RunPeriod::Of(p), narrower);
    EXPECT_EQ(p.sites[0].output.FirstYear(), 2001);
    EXPECT_EQ(p.sites[0].output.LastYear(), 2001);

    EXPECT_EQ(ChangeRunPeriod(p, narrower, true), nullptr);  // as it is
}

TEST(RunPeriod, WithoutARefitOnlyThePeriodChanges) {
    Project p = RunProject();
    RunPeriod later = RunPeriod::Of(p);
    later.runStartYear = 2002;
    later.runStartMonth = 3;
    auto change = ChangeRunPeriod(p, later, /*refit=*/false);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(p.runStartMonth, 3);
    EXPECT_EQ(p.sites[0].output.FirstYear(), 2000);
    EXPECT_EQ(Depletion(p, 0, 2000), 1.0);
    change->Undo(p);
    EXPECT_EQ(RunPeriod::Of(p), RunPeriod::Of(RunProject()));
}

}  // namespace
}  // namespace ruvola
