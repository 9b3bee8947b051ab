#include "project/import/add_to_project.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"
#include "import_fixture.h"
#include "project/import/merge_by_position.h"
#include "project/project_file_writer.h"

namespace ruvola {
namespace {

using test::MonthlyRate;
using test::RateAt;
using test::RecordingUi;
using test::TempFolder;
using test::WriteTemp;
using Answer = UserInterface::Answer;

constexpr const char* kExpandQuestion = "Expand period of record to include new project?";

// A monthly Calendar project whose site k pumps `rate(k) + year` in every
// month of every year.
Project PumpingProject(int first, int last, const std::vector<std::string>& names, double rate,
                       YearType yearType = YearType::Calendar) {
    Project p = test::ModifiedProject(yearType, TimeUnits::Months, first, last);
    for (size_t k = 0; k < names.size(); ++k) {
        Site& s = p.sites[static_cast<size_t>(p.AddSite(names[k], "from " + names[k]))];
        s.effectiveSdf = rate + static_cast<double>(k);
        for (int year = p.DisplayStartYear(); year <= last; ++year) {
            for (int m = 0; m < 12; ++m) {
                s.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ,
                                              rate + static_cast<double>(k) * 1000 + year, year, m);
            }
        }
    }
    return p;
}

class MergeCommands : public ::testing::Test {
  protected:
    std::string Saved(Project p, const std::string& name) {
        const std::string path = folder.Path(name);
        EXPECT_EQ(WriteProject(p, path), "");
        return path;
    }

    TempFolder folder;
    RecordingUi ui;
    ScopedUserInterface scope{ui};
};

TEST_F(MergeCommands, AddToProjectExpandsThePeriodWhenTheUserAgrees) {
    const std::string path = Saved(PumpingProject(1995, 2010, {"B", "A"}, 100000), "wide.dsi");
    Project open = PumpingProject(2000, 2005, {"A"}, 0);
    ui.yesNoAnswers = {Answer::Yes};
    EXPECT_TRUE(AddToProject(open, path));
    EXPECT_EQ(ui.questions, std::vector<std::string>{kExpandQuestion});
    EXPECT_EQ(open.startYear, 1995);
    EXPECT_EQ(open.endYear, 2010);
    EXPECT_EQ(open.historicalStartYear, 1995);
    EXPECT_EQ(open.historicalEndYear, 2010);
    EXPECT_EQ(open.runStartYear, 1995);
    ASSERT_EQ(open.sites.size(), 2u);
    // A is merged by name, B added after it.
    const Site& a = open.sites[0];
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.effectiveSdf, 100001);
    EXPECT_EQ(RateAt(open, a, 1995, 0), 102995);
    EXPECT_EQ(RateAt(open, a, 2003, 6), 103003);
    EXPECT_EQ(RateAt(open, a, 2010, 11), 103010);
    EXPECT_EQ(open.sites[1].name, "B");
    EXPECT_EQ(RateAt(open, open.sites[1], 1997, 2), 101997);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MergeCommands, AddToProjectWithoutExpandingMergesTheOverlapOnly) {
    const std::string path = Saved(PumpingProject(1995, 2010, {"A"}, 100000), "wide.dsi");
    Project open = PumpingProject(2000, 2005, {"A"}, 0);
    open.synthMode = ForecastMode::Average;
    ui.yesNoAnswers = {Answer::No};
    EXPECT_TRUE(AddToProject(open, path));
    EXPECT_EQ(open.startYear, 2000);
    EXPECT_EQ(open.endYear, 2005);
    ASSERT_EQ(open.sites.size(), 1u);
    const Site& a = open.sites[0];
    EXPECT_EQ(a.pumpingRecords.FirstYear(), 2000);
    EXPECT_EQ(a.pumpingRecords.YearCount(), 6);
    EXPECT_EQ(RateAt(open, a, 2000, 0), 102000);
    EXPECT_EQ(RateAt(open, a, 2005, 11), 102005);

    // A period inside the open one asks nothing; post-end forecasting keeps
    // its historical end year on expansion.
    ui.questions.clear();
    const std::string narrow = Saved(PumpingProject(2001, 2002, {"A"}, 5), "narrow.dsi");
    EXPECT_TRUE(AddToProject(open, narrow));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(RateAt(open, open.sites[0], 2001, 0), 2006);
    EXPECT_EQ(RateAt(open, open.sites[0], 2000, 0), 102000);

    open.historicalEndYear = 2004;
    const std::string later = Saved(PumpingProject(2003, 2007, {"A"}, 5), "later.dsi");
    ui.yesNoAnswers = {Answer::Yes};
    EXPECT_TRUE(AddToProject(open, later));
    EXPECT_EQ(open.endYear, 2007);
    EXPECT_EQ(open.historicalEndYear, 2004);
    EXPECT_EQ(open.historicalStartYear, 2000);
}

TEST_F(MergeCommands, AddToProjectKeepsTheMonthsBeforeAnImportedWaterYear) {
    // Irrigation 2001..2002 is stored from 2000; January to October 2000
    // lie before its first water year.
    const std::string path =
        Saved(PumpingProject(2001, 2002, {"A"}, 50000, YearType::Irrigation), "irr.dsi");
    Project open = PumpingProject(2000, 2002, {"A"}, 0);
    EXPECT_TRUE(AddToProject(open, path));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(open.viewYearMode, YearType::Calendar);
    const Site& a = open.sites[0];
    EXPECT_EQ(RateAt(open, a, 2000, 9), 2000);    // October 2000: the open value
    EXPECT_EQ(RateAt(open, a, 2000, 10), 52001);  // November 2000: water year 2001
    EXPECT_EQ(RateAt(open, a, 2002, 9), 52002);   // October 2002
    EXPECT_EQ(RateAt(open, a, 2002, 10), 2002);   // November 2002: after the water years
}

TEST_F(MergeCommands, AddToProjectAlignsTheTimeUnits) {
    Project daily = test::ModifiedProject(YearType::Calendar, TimeUnits::Days, 2000, 2000);
    daily.AddSite("A", "");
    daily.sites[0].pumpingRecords.FillYears(PumpingRecTD::kQ, 10.0);
    const std::string path = Saved(daily, "daily.dsi");
    Project open = PumpingProject(2000, 2000, {"A"}, 0);
    EXPECT_TRUE(AddToProject(open, path));
    EXPECT_EQ(open.sites[0].timeUnits, TimeUnits::Months);
    EXPECT_TRUE(open.sites[0].pumpingRecords.IsMonthly(PumpingRecTD::kQ));
    EXPECT_NEAR(RateAt(open, open.sites[0], 2000, 1), 10.0, 1e-4);
}

// Units other than days and months are given to the imported project too;
// its series then keep their scale, and those that do not fit the open
// project's are named rather than skipped without a word.
TEST_F(MergeCommands, AddToProjectGivesAnyUnitsAndNamesTheSeriesItCouldNotMerge) {
    Project daily = test::ModifiedProject(YearType::Calendar, TimeUnits::Days, 2000, 2000);
    daily.AddSite("A", "");
    daily.sites[0].pumpingRecords.FillYears(PumpingRecTD::kQ, 10.0);
    const std::string path = Saved(daily, "daily.dsi");

    Project open = PumpingProject(2000, 2000, {"A"}, 0);
    open.SetTimeUnits(TimeUnits::Weeks);
    EXPECT_TRUE(AddToProject(open, path));
    ASSERT_EQ(open.sites.size(), 1u);
    EXPECT_EQ(open.sites[0].timeUnits, TimeUnits::Weeks);
    // A keeps its monthly records.
    EXPECT_TRUE(open.sites[0].pumpingRecords.IsMonthly(PumpingRecTD::kQ));
    EXPECT_EQ(RateAt(open, open.sites[0], 2000, 1), 2000);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "These records were not merged: their time scale or number of items differs "
                  "from the open project's.\r\nSite A: pumping records, well records, record "
                  "metadata\r\n"});

    // Add Special names the sites as they are called afterwards.
    ui.messages.clear();
    Project special = PumpingProject(2000, 2000, {"Kept"}, 0);
    special.SetTimeUnits(TimeUnits::Years);
    AddSpecial(special, path, SiteNaming::KeepOriginal);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("\r\nSite Kept: pumping records"), std::string::npos)
        << ui.messages[0];
    EXPECT_EQ(special.sites[0].timeUnits, TimeUnits::Years);
}

TEST_F(MergeCommands, AddToProjectRefusalsMergeNothing) {
    Project open = PumpingProject(2000, 2001, {"A"}, 0);
    const Project before = open;

    Project original;
    original.AddSite("Schedule", "");
    const std::string originalPath = Saved(original, "original.dsi");
    EXPECT_FALSE(AddToProject(open, originalPath));
    EXPECT_FALSE(AddToProject(open, folder.Path("missing.dsi")));
    const std::string broken = WriteTemp(folder, "broken.dsi", "version=2.9\nstart year=x\n");
    EXPECT_FALSE(AddToProject(open, broken));
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{
                  "Can't import Dravlin (original) mode datasaets.",
                  "Unable to open project file " + folder.Path("missing.dsi") +
                      " (No such file or directory)\n",
                  "Parse error looking for 'start year=' header in file " + broken + "\n"}));
    EXPECT_EQ(open.sites.size(), before.sites.size());
    EXPECT_EQ(RateAt(open, open.sites[0], 2001, 0), 2001);

    // Data-only text needs a project with a period.
    ui.messages.clear();
    Project empty;
    const std::string data = WriteTemp(folder, "data.txt", "A\t2001\t1\t2\n");
    EXPECT_FALSE(AddToProject(empty, data));
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "Error: this dataset can only be imported into an existing project."});
}

TEST_F(MergeCommands, AddToProjectReadsTextFiles) {
    Project open = PumpingProject(2000, 2001, {"A"}, 0);
    // Data only: straight into the open project, after the year-type question.
    const std::string data = WriteTemp(folder, "data.txt", "A\t2001\t1\t2\t3\n");
    EXPECT_TRUE(AddToProject(open, data));
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Year Type:"});
    EXPECT_NEAR(RateAt(open, open.sites[0], 2001, 1), MonthlyRate(2), 1e-4);
    EXPECT_EQ(open.name, folder.Path("data"));

    // A consumptive-use model file: straight in, sites by name.
    const std::string cu = WriteTemp(folder, "cu.txt",
                                     "2001\t2001\t2001\tmonthly\nA\t9\t0\n2001\t3\t3\t3\t3\t3\t3"
                                     "\t3\t3\t3\t3\t3\t3\n");
    EXPECT_TRUE(AddToProject(open, cu));
    EXPECT_EQ(open.sites.size(), 1u);
    EXPECT_EQ(open.sites[0].effectiveSdf, 9);
    EXPECT_NEAR(RateAt(open, open.sites[0], 2001, 1), MonthlyRate(3), 1e-4);

    // A full text project file: through a project of its own, by name.
    const std::string full = WriteTemp(
        folder, "full.txt",
        "1999\t2001\t1999\t2001\tMonthly\tCalendar\tTotal\tFormat is\n"
        "A\t\t5\tWell\t0\t0\t0\t0\t0\t0\t0\t0\teffective sdf\t1\tformat\n"
        "1999\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\n2000\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\n"
        "2001\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\t4\n");
    ui.yesNoAnswers = {Answer::No};
    EXPECT_TRUE(AddToProject(open, full));
    EXPECT_EQ(ui.questions.back(), kExpandQuestion);
    EXPECT_EQ(open.startYear, 2000);
    EXPECT_EQ(open.customOutputs.Label(0), "Show in Output");
    EXPECT_EQ(open.sites[0].effectiveSdf, 5);
    EXPECT_NEAR(RateAt(open, open.sites[0], 2000, 1), MonthlyRate(4), 1e-4);
}

// A text file is a full project file, read into a project of its own, when
// its first line has more than three fields, years above 1900 in the first
// three (four characters each) and an integer above 1900 in the fourth;
// anything else is read straight into the open project, which then takes
// the file's name.
TEST_F(MergeCommands, AddToProjectTellsAFullTextProjectFromDataByItsFirstLine) {
    struct Case {
        const char* firstLine;
        bool ownProject;
    };
    const Case cases[] = {
        {"2001\t2001\t2001\t2001\tMonthly\tCalendar\tTotal\tFormat is", true},
        {"2001\t2001\t2001\t2001", true},
        {"2001\t2001\t2001\t2001 Monthly", true},  // the fourth reads as a year
        {"2001\t2001\t2001\tmonthly", false},      // a consumptive-use model file
        {"2001\t2001\t2001\tx2001\tMonthly", false},
        {"2001\t2001\t1900\t2001\tMonthly", false},
        {"2001\t2001\t2001", false},
        {"A\t2001\t1\t2\t3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        Project open = PumpingProject(2001, 2001, {"A"}, 0);
        open.name = "open";
        const std::string path = WriteTemp(folder, "first.txt", std::string(c.firstLine) + "\n");
        AddToProject(open, path);
        EXPECT_EQ(open.name, c.ownProject ? "open" : folder.Path("first"));
    }
}

TEST_F(MergeCommands, AddSpecialMergesByPositionAndKeepsOrReplacesTheNames) {
    const std::string path =
        Saved(PumpingProject(2000, 2001, {"X", "Y", "Z"}, 100000), "three.dsi");
    for (SiteNaming naming : {SiteNaming::KeepOriginal, SiteNaming::UseUpdated}) {
        Project open = PumpingProject(2000, 2001, {"A", "B"}, 0);
        AddSpecial(open, path, naming);
        ASSERT_EQ(open.sites.size(), 3u);
        const bool keep = naming == SiteNaming::KeepOriginal;
        EXPECT_EQ(open.sites[0].name, keep ? "A" : "X");
        EXPECT_EQ(open.sites[0].description, keep ? "from A" : "from X");
        EXPECT_EQ(open.sites[1].name, keep ? "B" : "Y");
        EXPECT_EQ(open.sites[2].name, "Z");
        EXPECT_EQ(open.sites[1].effectiveSdf, 100001);
        EXPECT_EQ(RateAt(open, open.sites[1], 2001, 5), 103001);
        EXPECT_EQ(RateAt(open, open.sites[2], 2000, 5), 104000);
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(MergeCommands, AddSpecialReadsOtherFilesStraightIntoTheProject) {
    Project open = PumpingProject(2000, 2001, {"A", "B"}, 0);
    // A consumptive-use file by position: its first site updates site A.
    const std::string cu = WriteTemp(folder, "cu.txt",
                                     "2001\t2001\t2001\tmonthly\nQ\t9\t0\n2001\t3\t3\t3\t3\t3\t3"
                                     "\t3\t3\t3\t3\t3\t3\n");
    AddSpecial(open, cu, SiteNaming::KeepOriginal);
    EXPECT_EQ(open.sites.size(), 2u);
    EXPECT_EQ(open.sites[0].name, "A");
    EXPECT_EQ(open.sites[0].effectiveSdf, 9);
    EXPECT_TRUE(ui.messages.empty());

    // The reader's message is shown; what was read before it stays.
    const std::string sdf = WriteTemp(folder, "bad.sdf", "t\nt\n1 2 3\n");
    AddSpecial(open, sdf, SiteNaming::KeepOriginal);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("Wrong number of values read for first data card.", 0), 0u);
    AddSpecial(open, folder.Path("missing.dsi"), SiteNaming::KeepOriginal);
    EXPECT_EQ(ui.messages.back(), "Unable to open project file " + folder.Path("missing.dsi") +
                                      " (No such file or directory)\n");
    EXPECT_EQ(open.startYear, 2000);
    // Only the text import asked its question.
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Year Type:"});
}

}  // namespace
}  // namespace ruvola
