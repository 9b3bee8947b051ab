// The edits of sites and of the list of sites that the app's undo stack and
// the Python module share: what a site takes for a parameter, and changes
// that undo to exactly what was there and redo to what they made.
#include "project/site_edits.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "project/site_list_edits.h"

namespace ruvola {
namespace {

// A monthly project of two years with one output column. These settings are made before the sites
// are added; the tests below count on new sites having a first output flag and on records that
// span 2001 to 2002.
Project ProjectOf(const std::vector<std::string>& names) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = 2001;
    p.endYear = 2002;
    p.SetTimeUnits(TimeUnits::Months);
    p.customOutputs.Resize(1);
    for (const std::string& name : names)
        p.AddSite(name, "about " + name);
    return p;
}

// Gives the names in list order, so that one comparison checks both which sites are there and
// where they stand.
std::vector<std::string> Names(const Project& p) {
    std::vector<std::string> names;
    for (const Site& s : p.sites)
        names.push_back(s.name);
    return names;
}

TEST(SiteEdits, AParameterTakesWhatTheWellsTableTakes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BoundaryCondition condition;
        SiteParameter parameter;
        double value;
        const char* problem;  // empty: taken
    };
    // The same value can be taken or refused by condition: a sigma of 1.5 is refused for
    // LeakyAquitard, which reads it, and taken for InfiniteAquifer. NaN is refused even for a T
    // that EffectiveSdf does not read. The texts lack the "Error in" opening with the site's name
    // that the checks before a run put in front.
    const Case cases[] = {
        {BoundaryCondition::InfiniteAquifer, SiteParameter::T, 85000, ""},
        {BoundaryCondition::InfiniteAquifer, SiteParameter::T, 0,
         "transmissivity (T) must be greater than 0, not 0"},
        {BoundaryCondition::AlluvialAquifer, SiteParameter::S, 1.5,
         "specific yield (S) must be greater than 0 and at most 1, not 1.5"},
        // Kept for a later change of condition, but never a value that is
        // not a number.
        {BoundaryCondition::InfiniteAquifer, SiteParameter::W, -5000, ""},
        {BoundaryCondition::EffectiveSdf, SiteParameter::T, nan,
         "transmissivity (T) is not a number"},
        {BoundaryCondition::EffectiveSdf, SiteParameter::Sdf, 0, ""},
        // The streambed and aquitard values are checked only where read.
        {BoundaryCondition::StreambedResistance, SiteParameter::Lambda, 0,
         "streambed conductance (lambda) must be greater than 0, not 0"},
        {BoundaryCondition::LeakyAquitard, SiteParameter::Sigma, 1.5,
         "aquitard specific yield (sigma) must be greater than 0 and at most 1, not 1.5"},
        {BoundaryCondition::InfiniteAquifer, SiteParameter::Sigma, 1.5, ""},
        {BoundaryCondition::StreambedResistance, SiteParameter::StreamWidth, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.parameter) << " " << c.value);
        // A site with its condition set is enough, because the proposed value is handed over as an
        // argument and not stored first.
        Site site;
        site.boundaryCondition = c.condition;
        EXPECT_EQ(SiteParameterEditProblem(site, c.parameter, c.value), c.problem);
    }
}

TEST(SiteEdits, ChangesOfASiteUndoToWhatWasThere) {
    Project p = ProjectOf({"A", "B"});
    p.sites[1].dailyUrf = {0.5, 0.25};
    // A copy, since the changes below alter the site itself.
    const Site before = p.sites[1];

    // Each call makes its change at once and returns the object that can undo and redo it. The
    // list keeps them in the order made, which the two loops below depend on.
    ProjectChanges changes;
    changes.push_back(ChangeSiteField(p, 1, &Site::transmissivity, 777.0));
    changes.push_back(ChangeSiteField(p, 1, &Site::name, std::string("B2")));
    changes.push_back(ChangeOutputFlag(p, 1, 3, true));  // past the end of its flags
    changes.push_back(ChangePumpingType(p, 1, PumpingType::Recharge));
    changes.push_back(ChangeUrfs(p, 1, {1.0}, {}));
    // The loops below call through these pointers, so a null one must end the test here.
    for (const auto& change : changes)
        ASSERT_NE(change, nullptr);
    EXPECT_EQ(ChangeSiteField(p, 1, &Site::transmissivity, 777.0), nullptr);  // as it is

    // The reference serves through undo and redo because none of these changes adds or removes a
    // site.
    const Site& s = p.sites[1];
    EXPECT_EQ(s.name, "B2");
    // Setting flag 3 lengthens the list to four flags, indexes 0 to 3.
    EXPECT_EQ(s.showInOutput.size(), 4u);
    // Switching to recharge gives the recharge records the project's years, 2001 and 2002.
    EXPECT_EQ(s.rechargeRecords.YearCount(), 2);
    // Undone newest first, so that each change finds the site as it left it; the redo below runs
    // oldest first for the same reason.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        (*it)->Undo(p);
    EXPECT_EQ(s.transmissivity, before.transmissivity);
    EXPECT_EQ(s.name, "B");
    EXPECT_EQ(s.pumpingType, PumpingType::Irrigation);
    EXPECT_EQ(s.rechargeRecords.YearCount(), before.rechargeRecords.YearCount());
    EXPECT_EQ(s.dailyUrf, before.dailyUrf);
    EXPECT_FALSE(s.showInOutput[3]);
    for (const auto& change : changes)
        change->Redo(p);
    EXPECT_EQ(s.transmissivity, 777.0);
    EXPECT_EQ(s.pumpingType, PumpingType::Recharge);
    EXPECT_EQ(s.dailyUrf, std::vector<double>{1.0});
    EXPECT_EQ(p.sites[0].name, "A");  // the other site untouched
}

TEST(SiteListEdits, SitesComeBackInTheirPlaces) {
    Project p = ProjectOf({"S0", "S1", "S2"});
    p.sites[1].transmissivity = 42;
    auto removed = RemoveSite(p, 1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"S0", "S2"}));
    // Two sites are left, so index 2 is one past the end; the refusal is a null result and the
    // list stays as it is.
    EXPECT_EQ(RemoveSite(p, 2), nullptr);  // no such site
    auto added = AddSite(p, "new", "");
    EXPECT_EQ(Names(p), (std::vector<std::string>{"S0", "S2", "new"}));

    // The addition was made after the removal and so is undone before it.
    added->Undo(p);
    removed->Undo(p);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"S0", "S1", "S2"}));
    // The value set before the removal is back, so the change keeps the whole site and not just
    // its name.
    EXPECT_EQ(p.sites[1].transmissivity, 42);
    removed->Redo(p);
    added->Redo(p);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"S0", "S2", "new"}));
}

TEST(SiteListEdits, SortByNameIsByteOrderAndKeepsEqualNamesInTheirOrder) {
    Project p = ProjectOf({"b", "B", "a", "B", "Ab"});
    p.sites[1].description = "first B";
    auto sort = SortSitesByName(p);
    ASSERT_NE(sort, nullptr);
    // Capitals have lower byte values than small letters: A is 65, B 66, a 97 and b 98. So "Ab"
    // and both "B" come before "a".
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Ab", "B", "B", "a", "b"}));
    // The described site stood at index 1 and the other "B" at index 3; a sort that did not keep
    // equal names in order could swap them unseen by the list of names.
    EXPECT_EQ(p.sites[1].description, "first B");
    EXPECT_EQ(SortSitesByName(p), nullptr);  // in order already
    sort->Undo(p);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"b", "B", "a", "B", "Ab"}));
    sort->Redo(p);
    EXPECT_EQ(p.sites[0].name, "Ab");
}

TEST(SiteListEdits, ShowAllSetsEveryFirstFlagAndUndoGivesEachItsOwn) {
    Project p = ProjectOf({"A", "B", "C"});
    // Site A keeps its flag set and B has it cleared, so an undo that gave all sites the same
    // value would fail one of the two checks at the end.
    p.sites[1].showInOutput[0] = false;
    p.sites[2].showInOutput.clear();  // a site without flags stays without
    auto all = ShowAllSitesInOutput(p);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(p.sites[1].showInOutput[0]);
    EXPECT_TRUE(p.sites[2].showInOutput.empty());
    // Null although site C has no flag at all: a site without flags does not count as one still to
    // be shown.
    EXPECT_EQ(ShowAllSitesInOutput(p), nullptr);
    all->Undo(p);
    EXPECT_TRUE(p.sites[0].showInOutput[0]);
    EXPECT_FALSE(p.sites[1].showInOutput[0]);
}

TEST(SiteListEdits, NewOutputColumnsGiveEverySiteAFlagAndUndoGivesTheOldOnesBack) {
    Project p = ProjectOf({"A", "B"});
    p.sites[0].showInOutput = {true};
    p.sites[1].showInOutput = {false};
    // Copied before the change, which replaces the project's list.
    const CustomOutputList before = p.customOutputs;
    CustomOutputList columns;
    columns.Resize(3);
    columns.SetLabel(2, "North");
    auto change = ChangeCustomOutputs(p, columns);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(p.customOutputs.Label(2), "North");
    // The flag for column 0 is kept and the two new columns start as false.
    EXPECT_EQ(p.sites[0].showInOutput, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p.sites[1].showInOutput, (std::vector<bool>{false, false, false}));

    change->Undo(p);
    EXPECT_EQ(p.customOutputs.Count(), before.Count());
    // Undo also shortens the flags to one per site, in step with the single column that is back.
    EXPECT_EQ(p.sites[0].showInOutput, std::vector<bool>{true});
    EXPECT_EQ(p.sites[1].showInOutput, std::vector<bool>{false});
    change->Redo(p);
    EXPECT_EQ(p.customOutputs.Label(2), "North");
    EXPECT_EQ(p.sites[1].showInOutput.size(), 3u);
}

}  // namespace
}  // namespace ruvola
