/*
 * Feeds tab-separated consumption model texts to ImportConsumptionModel and checks the resulting
 * Project, its sites and the messages shown to the user. A text holds a header with the period and
 * time unit, then for each site a parameter line followed by one data line per year, which
 * MonthlyYears generates for the monthly cases. The fixture's Import writes the text and passes on
 * the options for year type and sites only. An empty answer does not rule out trouble: some
 * conditions are reported only through the user interface, so several tests compare the recorded
 * messages too.
 */
#include "project/import/consumption_model_import.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"
#include "import_fixture.h"

namespace ruvola {
namespace {

using test::DailyRate;
using test::MonthlyRate;
using test::RateAt;
using test::RecordingUi;
using test::TempFolder;
using test::WriteTemp;

class ConsumptionModelImport : public ::testing::Test {
  protected:
    // The defaults give a full import in calendar years without a question to the user. The file
    // is named cu.txt, which is where the expected project name "cu" comes from.
    std::string Import(Project& p, const std::string& text, bool sitesOnly = false,
                       bool askYearType = false, YearType yearType = YearType::Calendar) {
        return ImportConsumptionModel(p, WriteTemp(folder, "cu.txt", text), yearType, sitesOnly,
                                      askYearType);
    }

    TempFolder folder;
    RecordingUi ui;
    // Refers to ui and so has to come after it in the class, to be destroyed first.
    ScopedUserInterface scope{ui};
};

// One monthly data line per year first..last, every month holding `value`.
std::string MonthlyYears(int first, int last, double value) {
    std::string text;
    for (int year = first; year <= last; ++year) {
        text += std::to_string(year);
        for (int m = 0; m < 12; ++m)
            text.append("\t").append(std::to_string(value));
        text += "\n";
    }
    return text;
}

TEST_F(ConsumptionModelImport, EmptyProjectTakesThePeriodOfTheFile) {
    const std::string text =
        "1990\t2000\t2000\tmonthly\n"
        "W1\t150\t0\t0\t0\t60000\t0.2\t500\n" +
        MonthlyYears(1990, 2000, 2) + "\n";
    Project p;
    ASSERT_EQ(Import(p, text), "");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.endYear, 2000);
    EXPECT_EQ(p.historicalStartYear, 1990);
    EXPECT_EQ(p.historicalEndYear, 2000);
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
    EXPECT_EQ(p.displayMode, DisplayMode::Modified);
    EXPECT_EQ(p.viewYearMode, YearType::Calendar);
    EXPECT_EQ(p.name, folder.Path("cu"));
    ASSERT_EQ(p.sites.size(), 1u);
    // The parameter line reads name, SDF, type, W, B, T, S, X.
    const Site& s = p.sites[0];
    EXPECT_EQ(s.description, "imported from BELTRANE");
    EXPECT_EQ(s.effectiveSdf, 150);
    EXPECT_EQ(s.pumpingType, PumpingType::Irrigation);
    // W 0 keeps the site's W; X 500 makes a new site an infinite aquifer.
    EXPECT_EQ(s.distanceToParallelBoundary, 0);
    EXPECT_EQ(s.distanceToStream, 500);
    EXPECT_EQ(s.transmissivity, 60000);
    EXPECT_NEAR(s.specificYield, 0.2, 1e-7);
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::InfiniteAquifer);
    EXPECT_NEAR(RateAt(p, s, 1990, 0), MonthlyRate(2), 1e-4);
    EXPECT_NEAR(RateAt(p, s, 2000, 11), MonthlyRate(2), 1e-4);
    // The site list was empty, so W1 matches nothing and is added; a full import then lists such
    // sites in one message.
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "Sites in import list that were not matched in original project: \r\nW1\r\n"});
}

TEST_F(ConsumptionModelImport, ProjectWithoutAUsablePeriodTakesTheFilesPeriod) {
    // An Original-mode project may carry an end year without a period.
    Project p;
    // The end year alone must not count as a period; otherwise the file's years would be held
    // against it instead of replacing it.
    p.endYear = 2000;
    const std::string text = "1990\t1991\t1991\tmonthly\nW\t1\t0\n" + MonthlyYears(1990, 1991, 1);
    ASSERT_EQ(Import(p, text), "");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.endYear, 1991);
    EXPECT_EQ(p.displayMode, DisplayMode::Modified);
    EXPECT_EQ(p.sites[0].pumpingRecords.YearCount(), 2);
}

TEST_F(ConsumptionModelImport, NewSitesGetTheBoundaryTheirParametersSuggest) {
    struct Case {
        const char* parameters;  // SDF, type, W, B, T, S, X
        BoundaryCondition condition;
        PumpingType type;
    };
    // W 3000 with X 500 gives an alluvial aquifer, and the same X with W 0 an infinite one. A
    // negative W with X 0 gives no flow, and all zeros fall back to the SDF. For the type, an
    // empty field and "0x" mean irrigation, while "1" and "R" mean recharge.
    const Case cases[] = {
        {"10\t\t3000\t200\t1\t1\t500", BoundaryCondition::AlluvialAquifer, PumpingType::Irrigation},
        {"10\t0x\t0\t200\t1\t1\t500", BoundaryCondition::InfiniteAquifer, PumpingType::Irrigation},
        {"10\t1\t-5\t200\t1\t1\t0", BoundaryCondition::NoFlow, PumpingType::Recharge},
        {"10\tR\t0\t0\t0\t0\t0", BoundaryCondition::EffectiveSdf, PumpingType::Recharge},
    };
    for (const Case& c : cases) {
        Project p;
        const std::string text = "2001\t2001\t2001\tmonthly\nS\t" + std::string(c.parameters) +
                                 "\n" + MonthlyYears(2001, 2001, 1);
        ASSERT_EQ(Import(p, text), "") << c.parameters;
        EXPECT_EQ(p.sites[0].boundaryCondition, c.condition) << c.parameters;
        EXPECT_EQ(p.sites[0].pumpingType, c.type) << c.parameters;
    }
}

TEST_F(ConsumptionModelImport, ExistingProjectKeepsItsPeriodAndItsSitesByName) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 1995, 2005);
    // The file's "12" must find this site, so leading zeros and the text after the comma do not
    // count in the match.
    p.AddSite("0012, North", "mine");
    p.sites[0].distanceToParallelBoundary = 4000;
    p.sites[0].boundaryCondition = BoundaryCondition::NoFlow;
    // The same site appears twice, with values 4 and then 5. The later block overwrites the
    // earlier one, hence the expected rate of 5.
    const std::string text =
        "2000\t2001\t2001\tmonthly\n"
        "12\t30\t0\t0\t0\t0\t0\t0\n" +
        MonthlyYears(2000, 2001, 4) + "12\t30\t0\t0\t0\t0\t0\t0\n" + MonthlyYears(2000, 2001, 5);
    ASSERT_EQ(Import(p, text), "");
    EXPECT_EQ(p.startYear, 1995);
    EXPECT_EQ(p.endYear, 2005);
    ASSERT_EQ(p.sites.size(), 1u);
    const Site& s = p.sites[0];
    EXPECT_EQ(s.description, "mine");
    // W is 0 in the file, which leaves the 4000 set above in place, and the boundary condition of
    // a matched site is not worked out anew.
    EXPECT_EQ(s.distanceToParallelBoundary, 4000);
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::NoFlow);
    // The records cover the project's whole period and not just the file's 2000 and 2001; a year
    // without file data, such as 1999, reads as 0.
    EXPECT_EQ(s.pumpingRecords.FirstYear(), 1995);
    EXPECT_NEAR(RateAt(p, s, 2001, 6), MonthlyRate(5), 1e-4);
    EXPECT_EQ(RateAt(p, s, 1999, 6), 0.0);
    // Updated twice: one warning for the repetition, no unmatched list.
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Warning: site 0012, North updated more than once by 12"});
}

TEST_F(ConsumptionModelImport, SitesOnlyUpdatesSitesByPositionAndAppends) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2001, 2001);
    p.AddSite("A", "");
    const std::string text = "2001\t2001\t2001\tmonthly\nX\t1\t0\n" + MonthlyYears(2001, 2001, 1) +
                             "Y\t1\t0\n" + MonthlyYears(2001, 2001, 2);
    ASSERT_EQ(Import(p, text, /*sitesOnly=*/true), "");
    ASSERT_EQ(p.sites.size(), 2u);
    // X updates the first site purely by position, and the site keeps its own name A. Only the
    // appended site takes its name from the file.
    EXPECT_EQ(p.sites[0].name, "A");
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 0), MonthlyRate(1), 1e-4);
    EXPECT_EQ(p.sites[1].name, "Y");
    EXPECT_NEAR(RateAt(p, p.sites[1], 2001, 0), MonthlyRate(2), 1e-4);
}

TEST_F(ConsumptionModelImport, DailyWaterYearsFromTheQuestion) {
    // Water year 2001 (Irrigation) has 365 days from 1 November 2000.
    std::string text = "2001\t2001\t2001\tdaily\nW\t1\t0\n2001";
    for (int i = 0; i < 365; ++i)
        text.append(" ").append(std::to_string(i + 1));
    text += "\n";
    Project p;
    // Answers the question with choice 1, which selects Irrigation and overrides the Calendar
    // argument that Import passes by default.
    ui.choiceAnswers = {1};
    ASSERT_EQ(Import(p, text, false, /*askYearType=*/true), "");
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Year Type:"});
    EXPECT_EQ(p.viewYearMode, YearType::Irrigation);
    EXPECT_EQ(p.timeUnits, TimeUnits::Days);
    // The header says 2001, but that water year begins in November 2000, so the stored period has
    // to start a calendar year earlier.
    EXPECT_EQ(p.startYear, 2000);
    EXPECT_EQ(p.historicalStartYear, 2000);
    const Site& w = p.sites[0];
    EXPECT_NEAR(RateAt(p, w, 2001, 0, 0), DailyRate(1), 1e-3);      // 1 Nov 2000
    // Months count from November, so index 2 is January. November and December take 30 + 31 = 61
    // days, which makes 1 January the 62nd value.
    EXPECT_NEAR(RateAt(p, w, 2001, 2, 0), DailyRate(62), 1e-3);     // 1 Jan 2001
    EXPECT_NEAR(RateAt(p, w, 2001, 11, 30), DailyRate(365), 1e-2);  // 31 Oct 2001
}

TEST_F(ConsumptionModelImport, ValuesAreReadAsTheCLibraryReadsThem) {
    // Text that is not a number reads as 0 and still uses up its month, so 2e1 lands in March as
    // 20. From 7x the leading 7 is taken. The data line is also split at blanks, not only at tabs.
    const std::string text = "2001\t2001\t2001\tmonthly\nW\t1\t0\n2001 1.5 abc 2e1 7x\n";
    Project p;
    ASSERT_EQ(Import(p, text), "");
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 0), MonthlyRate(1.5), 1e-4);
    EXPECT_EQ(RateAt(p, p.sites[0], 2001, 1), 0.0);
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 2), MonthlyRate(20), 1e-3);
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 3), MonthlyRate(7), 1e-4);
}

TEST_F(ConsumptionModelImport, MessagesForFilesItCannotTake) {
    const std::string header =
        "This is not a valid import file.  It must start with the project header (start year, "
        "end year, historical end year)";
    Project p;
    EXPECT_EQ(
        ImportConsumptionModel(p, folder.Path("missing.txt"), YearType::Calendar, false, false),
        "Unable to open text file " + folder.Path("missing.txt") +
            " (No such file or directory)\n");
    // Three refused headers: one without the time unit, one with a two-digit start year and one
    // with an end year of 9999. None of them may change the project, which is then reused below.
    EXPECT_EQ(Import(p, "1990\t2000\t2000\n"), header);
    EXPECT_EQ(Import(p, "90\t2000\t2000\tmonthly\n"), header);
    EXPECT_EQ(Import(p, "1990\t9999\t2000\tmonthly\n"), header);
    EXPECT_EQ(p.endYear, 0);
    EXPECT_TRUE(p.sites.empty());

    // A data line of the wrong year stops the import; what was read stays.
    const std::string text = "1990\t1992\t1992\tmonthly\nW\t1\t0\n" + MonthlyYears(1990, 1990, 3) +
                             MonthlyYears(1992, 1992, 3) + "V\t1\t0\n";
    // The stop is not an error for the caller: the answer is empty and only the message tells of
    // it. Site V after the bad line is never added, and the usual list of unmatched sites is not
    // shown either.
    EXPECT_EQ(Import(p, text), "");
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Read pump year 1992 for well W; should be year 1991"});
    ASSERT_EQ(p.sites.size(), 1u);
    EXPECT_NEAR(RateAt(p, p.sites[0], 1990, 4), MonthlyRate(3), 1e-4);
}

}  // namespace
}  // namespace ruvola
