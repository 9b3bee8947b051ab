/*
 * Checks how a site record from a database enters a project. AddDatabaseSite looks for a site the
 * record's name matches and updates it, or else appends a new site; either way it returns the
 * site's index. The tests take the name matching first, then the values an existing site accepts,
 * then the values and boundary condition of a new site.
 */
#include "project/import/add_database_site.h"

#include <gtest/gtest.h>

#include "import_fixture.h"

namespace ruvola {
namespace {

// The sites get positive values that all differ, so a test can tell a kept value from one taken
// from the record.
Project WithSites(const std::vector<std::string>& names) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2000, 2001);
    for (const std::string& name : names) {
        Site& site = p.sites[static_cast<size_t>(p.AddSite(name, "kept"))];
        site.distanceToParallelBoundary = 11;
        site.distanceToPerpendicularBoundary = 22;
        site.effectiveSdf = 33;
        site.specificYield = 0.2;
        site.transmissivity = 44000;
        site.distanceToStream = 55;
    }
    return p;
}

DatabaseSiteRecord Named(const std::string& name) {
    DatabaseSiteRecord record;
    record.name = name;
    return record;
}

TEST(AddDatabaseSite, FindsTheSiteByTrimmedNameThenByTheNumberOfItsFirstPart) {
    // The stored names are trimmed too, so " Beta " is found by " Beta\t". "0012, North" counts as
    // number 12, while "0.5, Half" truncates to 0 and can't be found by number.
    const std::vector<std::string> names = {"Alpha", " Beta ",    "0012, North",
                                            "7",     "0.5, Half", "Gamma, 3"};
    const struct {
        const char* name;
        int index;  // -1: a new site
    } cases[] = {
        {"Alpha", 0},  {" Beta\t", 1}, {"12", 2},  // the number of the first part
        {"12.7", 2},                               // both truncated
        {"12abc", 2},                              // read as far as it is a number
        {"0012", 2},   {"007", 3},                 // a name without a comma is its own first part
        {"0", -1},                                 // numbers below 1 match nothing
        {"0.5", -1},   {"Gamma", -1},              // only exact names and numbers match
        {"North", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh project, because a name that isn't found appends a site that
        // later cases could match.
        Project p = WithSites(names);
        const int index = AddDatabaseSite(p, Named(c.name));
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index) << '"' << c.name << '"';
            EXPECT_EQ(p.sites.size(), names.size()) << '"' << c.name << '"';
        } else {
            // The new site goes after the six existing ones, so its index is 6. It keeps the
            // record's name as given, even an empty one.
            EXPECT_EQ(index, static_cast<int>(names.size())) << '"' << c.name << '"';
            EXPECT_EQ(p.sites.back().name, c.name);
        }
    }
}

// Zero and negative values both leave the stored value alone here, unlike for a new site, which
// stores them.
TEST(AddDatabaseSite, AFoundSiteTakesOnlyPositiveValuesAndADescription) {
    Project p = WithSites({"W1"});
    DatabaseSiteRecord record = Named("W1");
    record.distanceToParallelBoundary = 0;        // not positive: kept
    record.distanceToPerpendicularBoundary = -1;  // skipped: kept
    record.effectiveSdf = 120;
    record.specificYield = 0.15;
    record.transmissivity = 5000;
    record.distanceToStream = -3;
    ASSERT_EQ(AddDatabaseSite(p, record), 0);
    const Site& site = p.sites[0];
    EXPECT_EQ(site.description, "kept");  // an empty description changes nothing
    EXPECT_EQ(site.distanceToParallelBoundary, 11);
    EXPECT_EQ(site.distanceToPerpendicularBoundary, 22);
    EXPECT_EQ(site.effectiveSdf, 120);
    EXPECT_EQ(site.specificYield, 0.15);
    EXPECT_EQ(site.transmissivity, 5000);
    EXPECT_EQ(site.distanceToStream, 55);

    // The same record again, now with a description: only a text that isn't empty replaces the old
    // one.
    record.description = "from the table";
    AddDatabaseSite(p, record);
    EXPECT_EQ(p.sites[0].description, "from the table");
}

TEST(AddDatabaseSite, ANewSiteTakesEveryValueAndTheBoundaryConditionItDescribes) {
    // The first value that is not negative decides, in the order SDF, distance to stream, parallel
    // boundary. The first row has all three and still gives EffectiveSdf; the second has a stream
    // distance of 0 and a boundary at 200 and gives InfiniteAquifer. With none of them the site
    // becomes NoFlow.
    const struct {
        double sdf, x, w;
        BoundaryCondition boundary;
    } cases[] = {
        {0, 100, 200, BoundaryCondition::EffectiveSdf},  // an SDF of 0 is a value
        {-1, 0, 200, BoundaryCondition::InfiniteAquifer},
        {-1, -1, 200, BoundaryCondition::AlluvialAquifer},
        {-1, -1, -1, BoundaryCondition::NoFlow},
    };
    for (const auto& c : cases) {
        Project p = WithSites({"Old"});
        DatabaseSiteRecord record = Named("New");
        record.description = "not used for a new site";
        record.effectiveSdf = c.sdf;
        record.distanceToStream = c.x;
        record.distanceToParallelBoundary = c.w;
        record.transmissivity = 5000;
        ASSERT_EQ(AddDatabaseSite(p, record), 1);
        const Site& site = p.sites[1];
        EXPECT_EQ(site.name, "New");
        // A new site gets this fixed text in place of the record's description.
        EXPECT_EQ(site.description, "imported from DB");
        EXPECT_EQ(site.boundaryCondition, c.boundary) << c.sdf << ' ' << c.x << ' ' << c.w;
        EXPECT_EQ(site.effectiveSdf, c.sdf);
        EXPECT_EQ(site.distanceToStream, c.x);
        EXPECT_EQ(site.distanceToParallelBoundary, c.w);
        EXPECT_EQ(site.distanceToPerpendicularBoundary, -1);  // stored as it is
        // The test never sets the specific yield, so the record's initial -1 reaches the site
        // unchanged.
        EXPECT_EQ(site.specificYield, -1);
        EXPECT_EQ(site.transmissivity, 5000);
        // A site of the project: its period and one flag per output column.
        EXPECT_EQ(site.pumpingRecords.FirstYear(), 2000);
        EXPECT_EQ(static_cast<int>(site.showInOutput.size()), p.customOutputs.Count());
    }
}

}  // namespace
}  // namespace ruvola
