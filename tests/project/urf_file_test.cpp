/*
 * Tests the text file that keeps the sites' unit response functions beside the project file. It is
 * written and read back, then damaged in several ways to see which lists stay, what reason is
 * given and from which site on nothing was read. That site index is what the warning text starts
 * from. Older versions of the format, with one list per site, are read as well.
 */
#include "project/urf_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace ruvola {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Holds an empty list and a value with no exact decimal form, the two cases where writing and
// reading could go wrong.
Project TwoUrfSites() {
    Project p;
    p.AddSite("North", "");
    p.AddSite("South", "");
    p.sites[0].monthlyUrf = {0.5, 0.25};
    p.sites[0].dailyUrf = {1.0 / 3};
    p.sites[1].monthlyUrf = {};
    p.sites[1].dailyUrf = {0.1, 0.2, 0.3};
    return p;
}

TEST(UrfFile, WrittenBesideTheProjectFileAndReadBack) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    EXPECT_EQ(UrfFilePath(path), folder.Path("p.dsu"));
    ASSERT_TRUE(WriteUrfFile(TwoUrfSites(), path));
    // Per site come the name, the monthly list and the daily list, each list led by its count, so
    // an empty one is "0". Numbers get six digits, which is why 1/3 comes back as 0.333333.
    EXPECT_EQ(ReadFile(folder.Path("p.dsu")),
              "North\n2 0.5 0.25\n1 0.333333\nSouth\n0\n3 0.1 0.2 0.3\n");

    Project p = TwoUrfSites();
    // Replaces the lists first, so that what is found afterwards can come only from the file.
    for (Site& s : p.sites) {
        s.monthlyUrf = {9};
        s.dailyUrf.clear();
    }
    EXPECT_TRUE(ReadUrfFile(p, path, 2.9f));
    EXPECT_EQ(p.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.25}));
    EXPECT_EQ(p.sites[0].dailyUrf, std::vector<double>{0.333333});
    EXPECT_TRUE(p.sites[1].monthlyUrf.empty());
    EXPECT_EQ(p.sites[1].dailyUrf, (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST(UrfFile, ANameThatDoesNotMatchStopsTheReading) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    WriteFile(folder.Path("p.dsu"), "North\r\n1 0.5\r\n0\r\nElsewhere\n1 1\n1 1\n");
    Project p = TwoUrfSites();
    EXPECT_FALSE(ReadUrfFile(p, path, 2.9f));
    // The first site matched and keeps what was read, including its empty daily list; the reading
    // stops at the second name.
    EXPECT_EQ(p.sites[0].monthlyUrf, std::vector<double>{0.5});
    EXPECT_TRUE(p.sites[0].dailyUrf.empty());
    EXPECT_EQ(p.sites[1].dailyUrf, (std::vector<double>{0.1, 0.2, 0.3}));  // unchanged
}

TEST(UrfFile, BadListsAndMissingFilesLeaveTheListsAlone) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    Project p = TwoUrfSites();
    EXPECT_FALSE(ReadUrfFile(p, path, 2.9f));  // no file
    // A negative count, a value that is no number and a count far beyond the values present. In
    // the second text 0.5 is read before the bad value, yet the site's list is not touched in
    // part.
    for (const char* text : {"North\n-1\n", "North\n3 0.5 x 1\n", "North\n999999999 1\n"}) {
        WriteFile(folder.Path("p.dsu"), text);
        EXPECT_FALSE(ReadUrfFile(p, path, 2.9f)) << text;
        EXPECT_EQ(p.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.25})) << text;
    }
}

// A URF file that cannot be read whole says why and from which site on the
// lists were not read.
TEST(UrfFile, AFileNotReadWholeSaysWhyAndWhere) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    struct Case {
        const char* text;  // nullptr: no file
        std::string reason;
        // Index of the first site whose lists were not read whole; the sites before it have theirs
        // from the file.
        std::size_t firstUnread;
    };
    const Case cases[] = {
        {nullptr, "No such file or directory", 0},
        {"North\n2 0.5 0.25\n1 0.3\nElsewhere\n1 1\n1 1\n", "damaged at line 4", 1},
        {"North\n2 0.5 0.25\n1 0.3\nSouth\n3 0.1 x\n", "damaged at line 5", 1},
        {"North\r\n-1\r\n", "damaged at line 2", 0},
        {"North\n2 0.5 0.25\n1 0.3\n", "damaged at line 4", 1},  // cut short
        {"", "damaged at line 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // The cases share one folder, so the last case's file must go before one that expects
        // none.
        std::filesystem::remove(folder.Path("p.dsu"));
        if (c.text) WriteFile(folder.Path("p.dsu"), c.text);
        Project p = TwoUrfSites();
        UrfReadProblem problem;
        EXPECT_FALSE(ReadUrfFile(p, path, 2.9f, TimeUnits::NotSet, &problem));
        EXPECT_EQ(problem.reason, c.reason);
        EXPECT_EQ(problem.firstUnreadSite, c.firstUnread);
    }
}

// The warning names the file, the reason and the sites that use unit
// response functions and were left without them; sites of other conditions
// need none, and with none of those left there is nothing to say.
TEST(UrfFile, TheWarningNamesTheFileTheReasonAndTheSitesLeftWithout) {
    Project p;
    for (const char* name : {"Urf A", "Plain", "Urf B", "Urf C"})
        p.AddSite(name, "");
    p.sites[1].boundaryCondition = BoundaryCondition::InfiniteAquifer;
    for (const std::size_t k : {0u, 2u, 3u})
        p.sites[k].boundaryCondition = BoundaryCondition::Urf;
    EXPECT_EQ(UrfWarning(p, "w.dsu", {"No such file or directory", 0}),
              "Warning: unable to read the URF file w.dsu (No such file or directory); these "
              "sites that use unit response functions have none and get no depletion: Urf A, "
              "Urf B, Urf C.");
    // Starting from index 3 leaves out "Urf A" and "Urf B", although their lists are empty here
    // too: sites before the index count as read.
    EXPECT_EQ(UrfWarning(p, "w.dsu", {"damaged at line 9", 3}),
              "Warning: unable to read the URF file w.dsu (damaged at line 9); these sites that "
              "use unit response functions have none and get no depletion: Urf C.");
    p.sites[3].boundaryCondition = BoundaryCondition::NoFlow;
    EXPECT_EQ(UrfWarning(p, "w.dsu", {"damaged at line 9", 3}), "");
}

TEST(UrfFile, Before28OneListOfTheProjectTimeUnits) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    // Two lines per site, the name and a single list.
    WriteFile(folder.Path("p.dsu"), "North\n2 0.5 0.5\nSouth\n1 1\n");
    Project monthly = TwoUrfSites();
    monthly.timeUnits = TimeUnits::Months;
    EXPECT_TRUE(ReadUrfFile(monthly, path, 2.7f));
    EXPECT_EQ(monthly.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.5}));
    // The daily list is not in the file and keeps its old value, the full 1/3 and not six digits
    // of it.
    EXPECT_EQ(monthly.sites[0].dailyUrf, std::vector<double>{1.0 / 3});
    EXPECT_EQ(monthly.sites[1].monthlyUrf, std::vector<double>{1});

    // A project without a time scale of its own takes the file's header.
    Project original = TwoUrfSites();
    // The last argument supplies the unit, so the same file now fills the daily lists and leaves
    // the monthly ones alone.
    EXPECT_TRUE(ReadUrfFile(original, path, 2.7f, TimeUnits::Days));
    EXPECT_EQ(original.sites[0].dailyUrf, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(original.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.25}));
}

}  // namespace
}  // namespace ruvola
