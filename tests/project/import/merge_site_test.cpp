/*
 * Checks how one site is merged into another and how a project moves to another year type. The
 * main merge test gives target and source different periods and fills them with marker values, so
 * each rate read back shows which side it came from. Two smaller tests cover output flags of
 * unequal count and a change of pumping type. The last one looks at the months on either side of a
 * water year's two ends.
 */
#include "project/import/merge_site.h"

#include <gtest/gtest.h>

#include "import_fixture.h"
#include "project/import/set_year_type.h"

namespace ruvola {
namespace {

using test::RateAt;

TEST(MergeSite, ReplacesTheParametersAndMergesTheYearsBothHold) {
    Project open = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2000, 2005);
    open.AddSite("Open", "open site");
    Project other = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 1995, 2002);
    other.AddSite("Other", "imported");
    Site& source = other.sites[0];
    source.boundaryCondition = BoundaryCondition::Urf;
    source.effectiveSdf = 44;
    source.transmissivity = 1234;
    source.monthlyUrf = {0.5, 0.5};
    source.showInOutput = {false};
    // Each year is stored as its own rate, so a value found in the target names the source year it
    // was taken from.
    for (int year = 1995; year <= 2002; ++year)
        source.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ, year, year, 3);
    // A missing value does not overwrite.
    source.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ, kMissingValue, 2001,
                                       4);
    Site& site = open.sites[0];
    for (int year = 2000; year <= 2005; ++year) {
        // The target's own data are -1 in month 3 and 7 in month 4. Neither value occurs in the
        // source.
        site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ, -1, year, 3);
        site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ, 7, year, 4);
    }

    EXPECT_EQ(MergeSite(site, source), std::vector<std::string>{});  // every series merged
    EXPECT_EQ(site.name, "Other");
    EXPECT_EQ(site.description, "imported");
    EXPECT_EQ(site.boundaryCondition, BoundaryCondition::Urf);
    EXPECT_EQ(site.effectiveSdf, 44);
    EXPECT_EQ(site.transmissivity, 1234);
    EXPECT_EQ(site.monthlyUrf, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(site.showInOutput, std::vector<bool>{false});
    // The period stays the target's: 2000 to 2005 is 6 years, and the source's 1995 to 1999 are
    // dropped.
    EXPECT_EQ(site.pumpingRecords.FirstYear(), 2000);
    EXPECT_EQ(site.pumpingRecords.YearCount(), 6);
    EXPECT_EQ(RateAt(open, site, 2000, 3), 2000);
    EXPECT_EQ(RateAt(open, site, 2002, 3), 2002);
    // The source ends in 2002, so 2003 keeps the target's -1.
    EXPECT_EQ(RateAt(open, site, 2003, 3), -1);
    EXPECT_EQ(RateAt(open, site, 2001, 4), 7);
    // Month 4 of 2002 was never set in the source and reads 0 there. Unlike kMissingValue, 0 is a
    // value and replaces the 7.
    EXPECT_EQ(RateAt(open, site, 2002, 4), 0);
}

TEST(MergeSite, KeepsItsOwnFlagsWhenTheCountsDiffer) {
    Site site;
    site.showInOutput = {true};
    Site source;
    source.showInOutput = {false, true};
    // One flag against two: the target's list stays whole instead of being cut, extended or partly
    // copied.
    MergeSite(site, source);
    EXPECT_EQ(site.showInOutput, std::vector<bool>{true});
}

TEST(MergeSite, AWellTakesTheRechargeRecordsOfARechargeSource) {
    Project open = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2000, 2001);
    open.AddSite("Well", "");
    // The copy has the same period, so 2001 lies in both projects and the pumping type is what
    // differs.
    Project other = open;
    Site& pond = other.sites[0];
    pond.SetPumpingType(PumpingType::Recharge);
    pond.rechargeRecords.SetValueDate(YearType::Calendar, RechargeTD::kInflows, 55, 2001, 6);

    Site& site = open.sites[0];
    MergeSite(site, pond);
    EXPECT_EQ(site.pumpingType, PumpingType::Recharge);
    EXPECT_EQ(site.rechargeRecords.GetValue(YearType::Calendar, ValueKind::Month,
                                            RechargeTD::kInflows, 2001, 6),
              55);
}

TEST(SetYearType, BlanksTheMonthsOutsideTheWaterYears) {
    // The two calendar years hold one whole water year, October 2000 to September 2001. Storage
    // still counts positions from January, so the blanked months sit at both ends.
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2000, 2001);
    p.AddSite("W", "");
    SetYearType(p, YearType::USGS);
    EXPECT_EQ(p.viewYearMode, YearType::USGS);
    const PumpingRecTD& r = p.sites[0].pumpingRecords;
    EXPECT_EQ(r.GetValueByPosition(PumpingRecTD::kQ, 0, 8), kMissingValue);  // Sep 2000
    EXPECT_EQ(r.GetValueByPosition(PumpingRecTD::kQ, 0, 9), 0);              // Oct 2000
    EXPECT_EQ(r.GetValueByPosition(PumpingRecTD::kQ, 1, 8), 0);              // Sep 2001
    EXPECT_EQ(r.GetValueByPosition(PumpingRecTD::kQ, 1, 9), kMissingValue);  // Oct 2001
}

}  // namespace
}  // namespace ruvola
