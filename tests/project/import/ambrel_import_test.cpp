/*
 * Builds Ambrel input texts in memory, writes them to a temporary file and checks what
 * ImportAmbrel makes of a Project. AmbrelCards and AmbrelWell hold the numbers, FirstCard and
 * AmbrelText lay them out in the line order the importer reads, and the fixture's Import writes
 * and imports the result. Generated well values follow a formula of year and month, so a rate
 * taken from the wrong place shows up as a different number. A failed import answers with its
 * error text and a successful one with an empty string, while the recording interface shows
 * whether a message was raised besides.
 */
#include "project/import/ambrel_import.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"
#include "import_fixture.h"

namespace ruvola {
namespace {

using test::MonthlyRate;
using test::RateAt;
using test::RecordingUi;
using test::TempFolder;
using test::WriteTemp;

struct AmbrelWell {
    double sdf;
    // The tests expect -1 to become irrigation, and both 0 and 2 to become recharge.
    int pumpType;
    std::string name;
    double base;  // the value of month m of file year y is base + 100 y + m
};

struct AmbrelCards {
    int realInputStart = 1990;
    int realInputEnd = 2000;
    // The data lines begin this many years before realInputStart and run numPost years past
    // realInputEnd: 1990 - 2 = 1988 up to 2000 + 3 = 2003.
    int numPre = 2;
    int numPost = 3;
    int preprojection = 1;   // Average
    int projectionType = 3;  // Cycle
    int yearMode = 0;
    // Offsets count from realInputStart, so {0, 1} names 1990 and 1991, and the post offsets {8,
    // 9, 10} name 1998 to 2000.
    std::vector<int> preOffsets = {0, 1};
    std::vector<int> postOffsets = {8, 9, 10};
};

// The card must carry exactly sixteen numbers, in the order the importer's error message lists
// them. Output years 1988 and 2003 are fixed text here, so they do not follow changes to the
// fields of AmbrelCards.
std::string FirstCard(const AmbrelCards& c, int wells) {
    return std::to_string(c.realInputStart) + " " + std::to_string(c.realInputEnd) + " " +
           std::to_string(c.numPre) + " " + std::to_string(c.numPost) + " 1988 2003 " +
           std::to_string(wells) + " 0 " + std::to_string(c.preprojection) + " " +
           std::to_string(c.projectionType) + " " + std::to_string(c.yearMode) + " 0 1 0 0 1";
}

// The offset counts come from the vectors and not from numPre and numPost, so a test can set those
// to 0 while the file still lists offsets.
std::string AmbrelText(const AmbrelCards& c, const std::vector<AmbrelWell>& wells) {
    std::string text = "Title line\nsecond title\n" + FirstCard(c, static_cast<int>(wells.size())) +
                       "\n" + std::to_string(c.preOffsets.size()) + " " +
                       std::to_string(c.postOffsets.size()) + "\n";
    // The pre-start offsets over two lines when there are several.
    for (size_t k = 0; k < c.preOffsets.size(); ++k)
        text += std::to_string(c.preOffsets[k]) + (k == 0 ? "\n" : " ");
    text += "\n";
    for (int offset : c.postOffsets)
        text += std::to_string(offset) + " ";
    text += " post years\nignored line\n";
    // The well data covers synthesized years too: 2003 - 1988 + 1 = 16 lines by default. Too few
    // lines would make the next well's card be taken for data.
    const int years = c.realInputEnd + c.numPost - (c.realInputStart - c.numPre) + 1;
    for (const AmbrelWell& w : wells) {
        // std::to_string writes a double with six decimals, so an SDF of 2 appears as "2.000000";
        // the card message test searches for that exact text.
        text += std::to_string(w.sdf) + " " + std::to_string(w.pumpType) + " 1\n";
        // The blanks around the name and the carriage return must not end up in the site name,
        // which the tests compare without them.
        text += "  " + w.name + "  \r\n";
        for (int y = 0; y < years; ++y) {
            for (int m = 0; m < 12; ++m)
                text += std::to_string(w.base + 100 * y + m) + (m < 11 ? " " : "\n");
        }
    }
    return text;
}

class AmbrelImport : public ::testing::Test {
  protected:
    // Keeps the path in the fixture because site descriptions are expected to quote it.
    std::string Import(Project& p, const std::string& text, bool sitesOnly = false) {
        path = WriteTemp(folder, "old.sdf", text);
        return ImportAmbrel(p, path, sitesOnly);
    }

    TempFolder folder;
    std::string path;
    RecordingUi ui;
    // Holds a reference to ui, so it must be declared after it: members are destroyed in reverse
    // order, and ui has to outlive the scope.
    ScopedUserInterface scope{ui};
};

TEST_F(AmbrelImport, CardsGiveThePeriodForecastsAndWellsInBothYearTypes) {
    struct Case {
        int yearMode;
        int start, historicalStart;
        std::vector<int> presynthYears, synthYears;
        std::string presynthLabel, synthLabel;
    };
    // Year mode 1 moves the start years and the forecast years back by one (1988 to 1987, 1990 to
    // 1989) but leaves both end years alone. The labels must name the shifted years as well.
    const Case cases[] = {
        {0,
         1988,
         1990,
         {1990, 1991},
         {1998, 1999, 2000},
         "average of years 1990, 1991",
         "cycle of years from 1998 to 2000"},
        {1,
         1987,
         1989,
         {1989, 1990},
         {1997, 1998, 1999},
         "average of years 1989, 1990",
         "cycle of years from 1997 to 1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yearMode);
        AmbrelCards cards;
        cards.yearMode = c.yearMode;
        Project p;
        ASSERT_EQ(Import(p, AmbrelText(cards, {{12.5, -1, "First well", 0},
                                               {30, 0, "Second well", 5000}})),
                  "");
        // The number on the card is used directly as the YearType value.
        EXPECT_EQ(p.viewYearMode, static_cast<YearType>(c.yearMode));
        EXPECT_EQ(p.startYear, c.start);
        EXPECT_EQ(p.runStartYear, c.start);
        EXPECT_EQ(p.endYear, 2003);
        EXPECT_EQ(p.runEndYear, 2003);
        EXPECT_EQ(p.runIgnoreYear, 2003);
        EXPECT_EQ(p.historicalStartYear, c.historicalStart);
        EXPECT_EQ(p.historicalEndYear, 2000);
        EXPECT_EQ(p.displayMode, DisplayMode::Modified);
        EXPECT_EQ(p.timeUnits, TimeUnits::Months);
        // The project is named after the file's full path without its extension.
        EXPECT_EQ(p.name, folder.Path("old"));
        EXPECT_EQ(p.presynthMode, ForecastMode::Average);
        EXPECT_EQ(p.presynthYears, c.presynthYears);
        EXPECT_EQ(p.presynthLabel, c.presynthLabel);
        EXPECT_EQ(p.synthMode, ForecastMode::Cycle);
        EXPECT_EQ(p.synthYears, c.synthYears);
        EXPECT_EQ(p.synthLabel, c.synthLabel);

        // Each well takes sixteen data lines, 1988 to 2003 in year labels.
        ASSERT_EQ(p.sites.size(), 2u);
        const Site& well = p.sites[0];
        EXPECT_EQ(well.name, "First well");
        EXPECT_EQ(well.description, "Imported from " + path);
        EXPECT_EQ(well.pumpingType, PumpingType::Irrigation);
        EXPECT_EQ(well.boundaryCondition, BoundaryCondition::EffectiveSdf);
        EXPECT_EQ(well.effectiveSdf, 12.5);
        EXPECT_NEAR(RateAt(p, well, 1988, 0), MonthlyRate(0), 1e-6);
        EXPECT_NEAR(RateAt(p, well, 1988, 1), MonthlyRate(1), 1e-4);
        // Last month of the sixteenth line: 0 + 100 * 15 + 11 = 1511. The same labels hold in both
        // year modes, although the stored start year differs.
        EXPECT_NEAR(RateAt(p, well, 2003, 11), MonthlyRate(1511), 1e-3);
        EXPECT_EQ(
            well.recordMeta.GetValue(p.viewYearMode, ValueKind::Month, MetaDataTD::kMeta, 1995, 3),
            0.0);
        const Site& pond = p.sites[1];
        EXPECT_EQ(pond.name, "Second well");
        EXPECT_EQ(pond.pumpingType, PumpingType::Recharge);
        EXPECT_NEAR(RateAt(p, pond, 2003, 11), MonthlyRate(6511), 1e-2);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(AmbrelImport, NoSynthesizedYearsTurnForecastingOff) {
    AmbrelCards cards;
    // Only the year counts go to zero; the cards still list pre and post offsets. The empty year
    // lists below therefore show that the counts decide whether there is a forecast.
    cards.numPre = 0;
    cards.numPost = 0;
    Project p;
    ASSERT_EQ(Import(p, AmbrelText(cards, {{1, -1, "W", 0}})), "");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.endYear, 2000);
    EXPECT_EQ(p.presynthMode, ForecastMode::None);
    EXPECT_TRUE(p.presynthYears.empty());
    EXPECT_EQ(p.presynthLabel, "");
    EXPECT_EQ(p.synthMode, ForecastMode::None);
    EXPECT_TRUE(p.synthYears.empty());
    EXPECT_EQ(p.synthLabel, "");
    // Without the two pre years the first line is 1990, so 2000 is line index 10 and December
    // holds 100 * 10 + 11 = 1011.
    EXPECT_NEAR(RateAt(p, p.sites[0], 2000, 11), MonthlyRate(1011), 1e-3);
}

TEST_F(AmbrelImport, SitesOnlyReplacesSitesByPositionAndAppends) {
    // The project differs from the file in both period and time unit, so that values left over
    // from either would be noticed.
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Days, 1980, 1985);
    p.AddSite("Old", "old description");
    p.sites[0].SetPumpingType(PumpingType::Recharge);
    p.sites[0].boundaryCondition = BoundaryCondition::NoFlow;
    AmbrelCards cards;
    ASSERT_EQ(Import(p, AmbrelText(cards, {{7, -1, "New", 1}, {8, 2, "Added", 2}}), true), "");
    ASSERT_EQ(p.sites.size(), 2u);
    EXPECT_EQ(p.sites[0].name, "New");
    EXPECT_EQ(p.sites[0].pumpingType, PumpingType::Irrigation);
    EXPECT_EQ(p.sites[0].boundaryCondition, BoundaryCondition::EffectiveSdf);
    EXPECT_EQ(p.sites[0].effectiveSdf, 7);
    EXPECT_EQ(p.sites[0].timeUnits, TimeUnits::Months);
    // The site's records start at the file's 1988, outside the project's own 1980 to 1985.
    EXPECT_EQ(p.sites[0].pumpingRecords.FirstYear(), 1988);
    // 1990 is line index 2, so March holds 1 + 100 * 2 + 2 = 203.
    EXPECT_NEAR(RateAt(p, p.sites[0], 1990, 2), MonthlyRate(203), 1e-3);
    EXPECT_EQ(p.sites[1].name, "Added");
    EXPECT_EQ(p.sites[1].pumpingType, PumpingType::Recharge);
}

TEST_F(AmbrelImport, CardMessagesEndWithTheOffendingLine) {
    const std::string firstCard =
        "Wrong number of values read for first data card.  Expected realInputStart, "
        "realInputEnd, numPreSynthesizedYears, numSynthesizedYears, outputStart, outputEnd, wells, "
        "format, preprojection, projectionType, yearMode, unitMode, useAverageDaysPerMonth, "
        "useIgnoreYear, ignoreYear, sdfMode.  Line is: ";
    AmbrelCards cards;
    const std::string good = AmbrelText(cards, {{1, -1, "W1", 0}, {2, -1, "W2", 0}});

    // Fifteen numbers on the first card.
    const std::string fifteen = "1990 2000 2 3 1988 2003 1 0 1 3 0 0 1 0 0";
    // One project serves all the imports up to the second card: a refused first card must leave it
    // untouched, which the zero end year confirms.
    Project p;
    EXPECT_EQ(Import(p, "t\nt\n" + fifteen + "\n"), firstCard + fifteen);
    EXPECT_EQ(p.endYear, 0);
    // When the file ends before the card, the message is the same with an empty line at its end.
    EXPECT_EQ(Import(p, "t\nt\n"), firstCard);

    // The second card: the period is already set.
    std::string text = good;
    text.replace(text.find("\n2 3\n"), 5, "\n2\n");
    EXPECT_EQ(Import(p, text),
              "Wrong number of values read for second data card.  Expected npreyears, "
              "npostyears.  Line is: 2");
    EXPECT_EQ(p.startYear, 1988);
    EXPECT_EQ(p.endYear, 2003);
    EXPECT_TRUE(p.sites.empty());

    // A well card: the wells before it stay.
    Project q;
    text = good;
    // Dropping the last number from the second well's card leaves the first well complete, so only
    // that one may be kept.
    text.replace(text.find("2.000000 -1 1"), 13, "2.000000 -1");
    EXPECT_EQ(Import(q, text),
              "Wrong number of values read for second data card.  Expected sdf, pumpType, "
              "includeInOutput.  Line is: 2.000000 -1");
    ASSERT_EQ(q.sites.size(), 1u);
    EXPECT_EQ(q.sites[0].name, "W1");

    Project r;
    EXPECT_EQ(ImportAmbrel(r, folder.Path("missing.sdf"), false),
              "Unable to open Ambrel file " + folder.Path("missing.sdf") +
                  " (No such file or directory)\n");
    // Each failure was reported through the returned string alone.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AmbrelImport, CardsOutsideWhatAProjectCanHoldAreRefused) {
    // Every line has all sixteen numbers, so it passes the count check and must fail on its
    // values. In the last one, adding the post years to 2000 would overflow a 32-bit int.
    const char* const lines[] = {
        "1990 2000 2 3 1988 2003 1 0 1 3 7 0 1 0 0 1",   // year type 7
        "1990 2000 -2 3 1988 2003 1 0 1 3 0 0 1 0 0 1",  // negative pre years
        "1990 2000 2 3 1988 2003 -1 0 1 3 0 0 1 0 0 1",  // negative wells
        "1990 2000 2 3 1988 2003 1 0 9 3 0 0 1 0 0 1",   // forecast mode 9
        "1990 9000 2 3 1988 2003 1 0 1 3 0 0 1 0 0 1",   // 7000 years
        "5 10 0 0 1988 2003 1 0 1 3 0 0 1 0 0 1",        // years as indexes
        "1990 2000 0 2147483647 1988 2003 1 0 1 3 0 0 1 0 0 1",
    };
    for (const char* line : lines) {
        Project p;
        const std::string answer = Import(p, std::string("t\nt\n") + line + "\n0 0\n\n\n\n");
        // The answer must start with the fixed sentence and end with the card as it was written;
        // what stands between them is left open.
        EXPECT_EQ(answer.rfind("Values out of range in first data card.", 0), 0u) << line;
        EXPECT_EQ(answer.substr(answer.size() - std::string(line).size()), line);
        EXPECT_EQ(p.endYear, 0) << line;
    }
}

TEST_F(AmbrelImport, ValuesThatDoNotParseLeaveTheRestOfTheirLine) {
    AmbrelCards cards;
    cards.numPre = 0;
    cards.numPost = 0;
    cards.realInputEnd = 1990;
    // With both counts at zero, the two offset lists still take a line each, here empty, followed
    // by the ignored line.
    const std::string text = "t\nt\n" + FirstCard(cards, 1) + "\n0 0\n\n\nignored\n5 -1 1\nW\n" +
                             "1 2 x 4 5 6 7 8 9 10 11 12\n";
    Project p;
    ASSERT_EQ(Import(p, text), "");
    EXPECT_NEAR(RateAt(p, p.sites[0], 1990, 1), MonthlyRate(2), 1e-4);
    // The x stands in the March place. March and everything after it on the line stay 0, even the
    // readable 4 for April.
    EXPECT_EQ(RateAt(p, p.sites[0], 1990, 2), 0.0);
    EXPECT_EQ(RateAt(p, p.sites[0], 1990, 3), 0.0);
}

}  // namespace
}  // namespace ruvola
