/*
 * Runs the text importer on small files in a temporary folder and checks the project that results,
 * the returned answer and what was shown to the user. Most tests join a header line, site
 * parameter lines and year lines from small builders, import the text and read pumping rates back.
 * A refusal comes back as the answer, while notices and questions go to a recording user
 * interface, so tests look at both. The later tests write a whole project in the exchange layout,
 * import it and compare the two. A few also drive the Ambrel and consumption model importers and
 * ReadProject.
 */
#include "project/import/text_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/recording_ui.h"
#include "import_fixture.h"
#include "project/import/ambrel_import.h"
#include "project/import/consumption_model_import.h"
#include "project/import/text_fields.h"
#include "project/item_values.h"
#include "project/project_file_reader.h"

namespace ruvola {
namespace {

using test::DailyRate;
using test::MonthlyRate;
using test::RateAt;
using test::RecordingUi;
using test::TempFolder;
using test::WriteTemp;

// Explanatory text that closes a header line after the output columns. It must not become a column
// itself: a header with "Total" and this text gives one column.
const char* const kHeaderComment =
    "Format is <start year>, <end year>, <start year of historical data>, <end year of "
    "historical data> <data scale: either \"Monthly\" or \"Daily\"> <year type: either "
    "\"Calendar\" or \"Irrigation\" or \"USGS\"> <Output Column 1> <Output Column 2>...";
// Explanatory text that closes a site line after the output flags. Where a line has fewer flags
// than the header has columns, it stands in a flag's place and that flag comes out false.
const char* const kSiteComment = "format is name, description, sdf, type, W, B, T, S, X";

// Gives each test its own folder and a user interface that records messages and questions and
// hands out prepared answers.
class TextImport : public ::testing::Test {
  protected:
    // Imports the text through a file that is data.txt on each call, so a second call in one test
    // replaces the first file. The name matters to some tests: the project is named after the path
    // without its extension, and messages quote the path.
    std::string Import(Project& p, const std::string& text, bool sitesOnly = false,
                       bool askYearType = false) {
        return ImportText(p, WriteTemp(folder, "data.txt", text), sitesOnly, askYearType);
    }

    TempFolder folder;
    // Must be declared before `scope`: members are built in order and destroyed in reverse, so the
    // object that `scope` refers to outlives it.
    RecordingUi ui;
    ScopedUserInterface scope{ui};
};

// A site parameter line: name, description and the fields after them.
std::string SiteLine(const std::string& name, const std::string& description,
                     const std::string& rest) {
    // The tabs between the parts are added here, so `rest` starts with the sdf value, ends with
    // the last output flag and has no tab at either end.
    return name + "\t" + description + "\t" + rest + "\t" + kSiteComment + "\n";
}

// One year label and twelve equal cells. %g writes 1 as "1" and -2 as "-2", as a person would type
// them.
std::string MonthlyLine(int year, double value) {
    std::string line = std::to_string(year);
    for (int m = 0; m < 12; ++m) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "\t%g", value);
        line += cell;
    }
    return line + "\n";
}

TEST_F(TextImport, HeaderSetsThePeriodYearTypeScaleAndColumns) {
    struct Case {
        std::string header;
        YearType yearType;
        int start, end, historicalStart, historicalEnd;
        TimeUnits units;
        std::vector<std::string> columns;
    };
    // The second case has a lower-case scale word and an empty field among its columns. The list
    // ends at that empty field, so "A, empty, B" gives the one column A.
    const std::vector<Case> cases = {
        // Water-year labels: the start years are stored one lower.
        {"2001\t2005\t2001\t2005\tMonthly\tIrrigation\tTotal\t" + std::string(kHeaderComment),
         YearType::Irrigation,
         2000,
         2005,
         2000,
         2005,
         TimeUnits::Months,
         {"Total"}},
        {"2001\t2002\t2001\t2002\tmonthly\tUSGS\tA\t\tB",
         YearType::USGS,
         2000,
         2002,
         2000,
         2002,
         TimeUnits::Months,
         {"A"}},
        // Column labels are taken whole, however long.
        {"1990\t1992\t1990\t1992\tDaily\tCalendar\tUpper Basin Augmentation Plan\t Lower \t" +
             std::string(kHeaderComment),
         YearType::Calendar,
         1990,
         1992,
         1990,
         1992,
         TimeUnits::Days,
         {"Upper Basin Augmentation Plan", "Lower"}},
        // The short form: start, end, historical end and scale, Calendar.
        {"1995\t1997\t1996\tMonthly\t" + std::string(kHeaderComment),
         YearType::Calendar,
         1995,
         1997,
         1995,
         1996,
         TimeUnits::Months,
         {}},
    };
    for (const Case& c : cases) {
        Project p;
        // Starts from USGS, so a Calendar or Irrigation header that failed to set the year type
        // would be noticed.
        p.viewYearMode = YearType::USGS;
        // Years after the historical end call for a forecast line below the header. Of these cases
        // the short form has such years, 1997 after a history that ends in 1996, and "None" fills
        // the line.
        const std::string forecast = c.historicalEnd != c.end ? "None\n" : "";
        EXPECT_EQ(Import(p, c.header + "\n" + forecast), "") << c.header;
        EXPECT_EQ(p.viewYearMode, c.yearType) << c.header;
        EXPECT_EQ(p.startYear, c.start) << c.header;
        EXPECT_EQ(p.endYear, c.end) << c.header;
        EXPECT_EQ(p.historicalStartYear, c.historicalStart) << c.header;
        EXPECT_EQ(p.historicalEndYear, c.historicalEnd) << c.header;
        // The run period follows the stored years and not the labels: for labels 2001 to 2005 of
        // an Irrigation project it is 2000 to 2005.
        EXPECT_EQ(p.runStartYear, c.start) << c.header;
        EXPECT_EQ(p.runEndYear, c.end) << c.header;
        EXPECT_EQ(p.timeUnits, c.units) << c.header;
        EXPECT_EQ(p.displayMode, DisplayMode::Modified);
        EXPECT_EQ(p.name, folder.Path("data"));
        // Has to stop the test on a mismatch, because the loop below indexes the expected list by
        // the project's own count.
        ASSERT_EQ(p.customOutputs.Count(), static_cast<int>(c.columns.size())) << c.header;
        for (int k = 0; k < p.customOutputs.Count(); ++k) {
            EXPECT_EQ(p.customOutputs.Label(k), c.columns[static_cast<size_t>(k)]);
            EXPECT_TRUE(p.customOutputs.IsActive(k));
        }
    }
}

TEST_F(TextImport, IrrigationMonthlyDataFillFiveWaterYears) {
    std::string text = "2001\t2005\t2001\t2005\tMonthly\tIrrigation\tTotal\t" +
                       std::string(kHeaderComment) + "\nDiversions/Recharge (ac-ft)\n";
    text += SiteLine("Well 1", "north", "120\tWell\t0\t0\t50000\t0.2\t1000\t0\t0\t0\tno flow\t1");
    // Label 2001 gets 1 acre-foot a month and label 2005 gets 5, so a rate read back shows which
    // water year it belongs to.
    for (int year = 2001; year <= 2005; ++year)
        text += MonthlyLine(year, year - 2000);
    Project p;
    ASSERT_EQ(Import(p, text), "");
    ASSERT_EQ(p.sites.size(), 1u);
    const Site& well = p.sites[0];
    // Five water years take six calendar years of storage, since the first of them begins in
    // November 2000.
    EXPECT_EQ(well.pumpingRecords.FirstYear(), 2000);
    EXPECT_EQ(well.pumpingRecords.YearCount(), 6);
    // Month 0 of water year 2001 is November 2000; month 11 is October 2005.
    EXPECT_NEAR(RateAt(p, well, 2001, 0), MonthlyRate(1), 1e-4);
    EXPECT_NEAR(RateAt(p, well, 2005, 11), MonthlyRate(5), 1e-4);
    // Year 0, position 10 is November 2000 in calendar order, the same value that the year type
    // addresses as month 0 of label 2001.
    EXPECT_NEAR(well.pumpingRecords.GetValueByPosition(PumpingRecTD::kQ, 0, 10), MonthlyRate(1),
                1e-4);
    // Label 2003 was written as 3 acre-feet a month. Its kDelt is expected to be 1, and recordMeta
    // is expected to hold the same rate as the pumping records.
    EXPECT_EQ(well.pumpingRecords.GetValue(YearType::Irrigation, ValueKind::Month,
                                           PumpingRecTD::kDelt, 2003, 4),
              1.0);
    EXPECT_NEAR(well.recordMeta.GetValue(YearType::Irrigation, ValueKind::Month, MetaDataTD::kMeta,
                                         2003, 4),
                MonthlyRate(3), 1e-4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TextImport, VolumesBecomeRatesAndWellsPumpWhateverTheSign) {
    struct Case {
        const char* scale;
        const char* type;
        // Acre-feet per month or per day, as the cell of the file has it.
        double written;
        // The stored rate expected, in gallons per minute.
        double rate;
    };
    // A monthly acre-foot is about 7.43952 gpm, a daily one about 226.285.
    const Case cases[] = {
        {"Monthly", "Well", 1, 7.43952},
        {"Daily", "Well", 1, 226.285},
        {"Monthly", "Well", -2, 14.8790},
        {"Daily", "Well", -1, 226.285},
        {"Monthly", "Recharge", 1, 7.43952},
        {"Monthly", "Recharge", -2, -14.8790},
        // The type word is a keyword: compared in lower case.
        {"Monthly", "well", 1, 7.43952},
        {"Daily", "WELL", -1, 226.285},
        {"Monthly", "recharge", -2, -14.8790},
    };
    for (const Case& c : cases) {
        const bool daily = std::string(c.scale) == "Daily";
        std::string text = "2001\t2001\t2001\t2001\t" + std::string(c.scale) + "\tCalendar\tT\t" +
                           kHeaderComment + "\n";
        text += SiteLine(
            "S", "",
            std::string("10\t") + c.type + "\t0\t0\t1\t0.1\t100\t0\t0\t0\teffective sdf\t1");
        char value[32];
        std::snprintf(value, sizeof value, "\t%g", c.written);
        if (daily) {
            // Daily data are twelve lines of year, month and 31 cells. February gets 31 cells too,
            // three more than the 28 days it has in 2001.
            for (int month = 1; month <= 12; ++month) {
                text += "2001\t" + std::to_string(month);
                for (int day = 0; day < 31; ++day)
                    text += value;
                text += "\n";
            }
        } else {
            text += MonthlyLine(2001, c.written);
        }
        Project p;
        ASSERT_EQ(Import(p, text), "") << c.scale << c.type << c.written;
        const Site& site = p.sites[0];
        // Mirrors the importer's rule that the type word counts in any case, so "WELL" and "well"
        // expect the same pumping type.
        const bool well = Lower(c.type) == "well";
        EXPECT_EQ(site.pumpingType, well ? PumpingType::Irrigation : PumpingType::Recharge)
            << c.type;
        // Month 5 is June in a calendar year. The day argument 3 asks for its fourth day, and -1
        // asks for the month as a whole.
        EXPECT_NEAR(RateAt(p, site, 2001, 5, daily ? 3 : -1), c.rate, 1e-3)
            << c.scale << c.type << c.written;
        if (daily) {
            // 28 February, the last real day of a month whose line goes on for three more cells.
            EXPECT_NEAR(RateAt(p, site, 2001, 1, 27), c.rate, 1e-3);
        }
    }
}

// Lines ended by a CR alone (older programs of one platform) are lines
// like any other: the sites are all there.
TEST_F(TextImport, CrOnlyLineEndsReadAsLines) {
    std::string text = "2001\t2002\t2001\t2002\tMonthly\tCalendar\tTotal\t" +
                       std::string(kHeaderComment) + "\nDiversions/Recharge (ac-ft)\n";
    text += SiteLine("Well 1", "north", "120\tWell\t0\t0\t50000\t0.2\t1000\t0\t0\t0\tno flow\t1");
    for (int year = 2001; year <= 2002; ++year)
        text += MonthlyLine(year, year - 2000);
    text += SiteLine("Well 2", "south", "60\tWell\t0\t0\t50000\t0.2\t1000\t0\t0\t0\tno flow\t1");
    for (int year = 2001; year <= 2002; ++year)
        text += MonthlyLine(year, 7);
    // The LF text is imported first and serves as the reference for the two other line ends.
    Project lf;
    ASSERT_EQ(Import(lf, text), "");
    ASSERT_EQ(lf.sites.size(), 2u);
    for (const char* end : {"\r", "\r\n"}) {
        // For "\r" the second character is the terminating null, and for "\r\n" it is the LF,
        // which tells the two apart.
        SCOPED_TRACE(end[1] ? "CR LF" : "CR");
        std::string other = text;
        // The search goes on behind the inserted line end. Starting again at `at` would find the
        // LF of the CR LF just written, replace it again and never finish.
        for (std::size_t at = other.find('\n'); at != std::string::npos;
             at = other.find('\n', at + std::strlen(end)))
            other.replace(at, 1, end);
        Project p;
        ASSERT_EQ(Import(p, other), "");
        ASSERT_EQ(p.sites.size(), 2u);
        EXPECT_EQ(p.sites[1].name, "Well 2");
        // The second site is compared because it can be read correctly only if the lines of the
        // first one were told apart. The whole series has to match, not just one month.
        EXPECT_EQ(ItemValues(p.sites[1].pumpingRecords, PumpingRecTD::kQ),
                  ItemValues(lf.sites[1].pumpingRecords, PumpingRecTD::kQ));
    }
}

// A folder named like an import file cannot be opened, and says so.
TEST_F(TextImport, AFolderNamedLikeAnImportFileCannotBeOpened) {
    // All three importers are tried on each of the three names, so the refusal is shown not to
    // depend on the extension.
    for (const char* name : {"data.txt", "data.sdf", "cu.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path(name);
        std::filesystem::create_directory(path);
        Project p;
        // The text and the consumption model importer word this refusal alike, while the Ambrel
        // importer names its own kind of file.
        const std::string expected = "Unable to open text file " + path + " (not a file)\n";
        EXPECT_EQ(ImportText(p, path, false, false), expected);
        EXPECT_EQ(ImportAmbrel(p, path, false),
                  "Unable to open Ambrel file " + path + " (not a file)\n");
        EXPECT_EQ(ImportConsumptionModel(p, path, YearType::Calendar, false, false), expected);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(TextImport, ParameterLineFillsTheSite) {
    const std::string header =
        "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\tB\tC\t" + std::string(kHeaderComment) + "\n";
    // The numbers in the parameter columns all differ, so one that landed in a neighbouring member
    // would show. The quotes around name and description have to be stripped, and the comma inside
    // the description must not split it.
    const std::string text = header +
                             SiteLine("\"0012\"", "\"Ditch, upper\"",
                                      "35.5\tRecharge\t2000\t300\t80000\t0.15\t1500\t1\t-100\t250\t"
                                      "URF 3 0.5 0.3 0.2 2 0.9 0.1\t1\t0\t1") +
                             MonthlyLine(2001, 1);
    Project p;
    ASSERT_EQ(Import(p, text), "");
    ASSERT_EQ(p.sites.size(), 1u);
    const Site& s = p.sites[0];
    EXPECT_EQ(s.name, "0012");
    EXPECT_EQ(s.description, "Ditch, upper");
    EXPECT_EQ(s.effectiveSdf, 35.5);
    EXPECT_EQ(s.pumpingType, PumpingType::Recharge);
    EXPECT_EQ(s.distanceToParallelBoundary, 2000);
    EXPECT_EQ(s.distanceToPerpendicularBoundary, 300);
    EXPECT_EQ(s.transmissivity, 80000);
    EXPECT_EQ(s.specificYield, 0.15);
    EXPECT_EQ(s.distanceToStream, 1500);
    EXPECT_TRUE(s.useStreamSegment);
    EXPECT_EQ(s.segmentStart, -100);
    EXPECT_EQ(s.segmentEnd, 250);
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::Urf);
    // The URF field holds both series, each led by its length: "3 0.5 0.3 0.2" is the monthly one
    // and "2 0.9 0.1" the daily one.
    EXPECT_EQ(s.monthlyUrf, (std::vector<double>{0.5, 0.3, 0.2}));
    EXPECT_EQ(s.dailyUrf, (std::vector<double>{0.9, 0.1}));
    // The flags 1, 0, 1 belong to the columns A, B and C of the header, in that order.
    EXPECT_EQ(s.showInOutput, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(s.rechargeRecords.YearCount(), 1);
}

// The condition word counts in any letter case. A flag is on for "1", also with blanks around it,
// and off for "0", for "yes" and where the line has no flag left.
TEST_F(TextImport, BoundaryWordsAndOutputFlags) {
    struct Case {
        std::string fields;  // the boundary field and what follows it
        BoundaryCondition condition;
        // One flag for each of the columns A and B in the header below, even where the line
        // supplies just one.
        std::vector<bool> flags;
    };
    const std::vector<Case> cases = {
        {"Infinite Aquifer\t1\t1", BoundaryCondition::InfiniteAquifer, {true, true}},
        {"alluvial aquifer\t0\t1", BoundaryCondition::AlluvialAquifer, {false, true}},
        {"No Flow\t 1 \tyes", BoundaryCondition::NoFlow, {true, false}},
        {"Effective SDF\t1", BoundaryCondition::EffectiveSdf, {true, false}},
        // An unknown word leaves the default; "Partial Segments" and the
        // three fields after it are passed over.
        {"stream\tPartial Segments\t7\t8\t9\t0\t1",
         BoundaryCondition::InfiniteAquifer,
         {false, true}},
    };
    for (const Case& c : cases) {
        const std::string text = "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\tB\t" +
                                 std::string(kHeaderComment) + "\n" +
                                 SiteLine("W", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\t" + c.fields) +
                                 MonthlyLine(2001, 0);
        Project p;
        ASSERT_EQ(Import(p, text), "") << c.fields;
        EXPECT_EQ(p.sites[0].boundaryCondition, c.condition) << c.fields;
        EXPECT_EQ(p.sites[0].showInOutput, c.flags) << c.fields;
    }
}

// The streambed and aquitard conditions carry the parameters the line has no
// column for after their word; a word without all of them, or with more,
// is refused rather than read as a condition with parameters of 0.
TEST_F(TextImport, StreambedWordsCarryTheirNumbers) {
    struct Case {
        std::string field;
        std::string message;  // empty: read
    };
    // Shared by the two refused aquitard cases, one of which is a single number short while the
    // other has none.
    const std::string leakyNeeds =
        "aquitard vertical hydraulic conductivity (K'), aquitard thickness (B'), distance from "
        "the streambed to the aquitard bottom (B''), aquitard specific yield (sigma) and stream "
        "width (w).";
    // Both accepted words differ in their capitals, and 3E1 shows that exponents are read. A word
    // that is no number and a number too many draw the same message as a missing number.
    const Case cases[] = {
        {"Streambed Resistance 0.5", ""},
        {"leaky aquitard 0.1 20 2 0.15 3E1", ""},
        {"streambed resistance",
         "has \"streambed resistance\" without its streambed conductance (lambda)."},
        {"streambed resistance x",
         "has \"streambed resistance\" without its streambed conductance (lambda)."},
        {"streambed resistance 0.5 0.6",
         "has \"streambed resistance\" without its streambed conductance (lambda)."},
        {"leaky aquitard 0.1 20 2 0.15", "has \"leaky aquitard\" without its " + leakyNeeds},
        {"leaky aquitard", "has \"leaky aquitard\" without its " + leakyNeeds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string text =
            "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\t" + std::string(kHeaderComment) + "\n" +
            SiteLine("W", "", "1\tWell\t0\t0\t9000\t0.2\t700\t0\t0\t0\t" + c.field + "\t1") +
            MonthlyLine(2001, 0);
        Project p;
        // The file that Import writes, spelled out here because the refusal quotes its path.
        const std::string path = folder.Path("data.txt");
        const std::string answer = Import(p, text);
        if (!c.message.empty()) {
            EXPECT_EQ(answer, "Error: site W in " + path + " " + c.message);
            // A refused line has no site parameters worth checking, so the rest of the loop is for
            // accepted cases.
            continue;
        }
        ASSERT_EQ(answer, "");
        const Site& s = p.sites[0];
        // Of the two accepted fields, the streambed one is written with a capital S. The refused
        // ones have already been left behind by the `continue` above.
        if (c.field[0] == 'S') {
            EXPECT_EQ(s.boundaryCondition, BoundaryCondition::StreambedResistance);
            EXPECT_EQ(s.streambedConductance, 0.5);
        } else {
            EXPECT_EQ(s.boundaryCondition, BoundaryCondition::LeakyAquitard);
            EXPECT_EQ(s.aquitardConductivity, 0.1);
            EXPECT_EQ(s.aquitardThickness, 20);
            EXPECT_EQ(s.streambedToAquitardBottom, 2);
            EXPECT_EQ(s.aquitardSpecificYield, 0.15);
            // 3E1 in the file.
            EXPECT_EQ(s.streamWidth, 30);
        }
        // The extra numbers are separated by blanks inside the boundary field, so the
        // tab-separated columns do not shift: 9000 before the field and the flag after it are
        // still found.
        EXPECT_EQ(s.transmissivity, 9000);
        EXPECT_EQ(s.showInOutput, std::vector<bool>{true});
    }
}

// The description in the file decides, not the one in the project: both sites have one there, but
// the line for "Read" leaves it empty, and that makes its parameters count.
TEST_F(TextImport, SiteAlreadyInTheProjectKeepsItsParametersUnlessTheDescriptionIsEmpty) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2001, 2001);
    p.AddSite("Kept", "mine");
    p.AddSite("Read", "mine too");
    // Both sites start from 5 and the file says 77, so the value afterwards shows whose parameters
    // were used.
    p.sites[0].effectiveSdf = 5;
    p.sites[1].effectiveSdf = 5;
    const std::string header =
        "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\t" + std::string(kHeaderComment) + "\n";
    const std::string rest = "77\tRecharge\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t0";
    // A numeric description does not shift the parameters either.
    const std::string text = header + SiteLine("Kept", "12", rest) + MonthlyLine(2001, 1) +
                             SiteLine("Read", "", rest) + MonthlyLine(2001, 1);
    ASSERT_EQ(Import(p, text), "");
    ASSERT_EQ(p.sites.size(), 2u);
    EXPECT_EQ(p.sites[0].effectiveSdf, 5);
    EXPECT_EQ(p.sites[0].pumpingType, PumpingType::Irrigation);
    EXPECT_EQ(p.sites[0].description, "mine");
    // Keeping the parameters does not keep the data out: the rates of the file are stored for this
    // site as well.
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 3), MonthlyRate(1), 1e-4);
    EXPECT_EQ(p.sites[1].effectiveSdf, 77);
    EXPECT_EQ(p.sites[1].pumpingType, PumpingType::Recharge);
    EXPECT_EQ(p.sites[1].boundaryCondition, BoundaryCondition::NoFlow);
    EXPECT_EQ(p.sites[1].showInOutput, (std::vector<bool>{false}));
}

// In this mode the first parameter line feeds the first site even though the names "Other" and
// "First" differ. The second line finds no site at its position and adds one under its own name.
TEST_F(TextImport, SitesOnlyMatchesParameterLinesByPosition) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2001, 2001);
    p.AddSite("First", "");
    const std::string text =
        "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\t" + std::string(kHeaderComment) + "\n" +
        SiteLine("Other", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1") +
        MonthlyLine(2001, 1) +
        SiteLine("Second", "d", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1") +
        MonthlyLine(2001, 2);
    ASSERT_EQ(Import(p, text, /*sitesOnly=*/true), "");
    ASSERT_EQ(p.sites.size(), 2u);
    // The name from the file is not taken over, although the data below it are.
    EXPECT_EQ(p.sites[0].name, "First");
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 0), MonthlyRate(1), 1e-4);
    EXPECT_EQ(p.sites[1].name, "Second");
    EXPECT_NEAR(RateAt(p, p.sites[1], 2001, 0), MonthlyRate(2), 1e-4);
}

TEST_F(TextImport, ForecastLinesSetModesYearsAndLabels) {
    // A period of 1990 to 2000 around a history of 1992 to 1998 leaves years open at both ends.
    // Two forecast lines follow, first the one for the years before the history and then the one
    // for those after it.
    const std::string text = "1990\t2000\t1992\t1998\tMonthly\tCalendar\tA\t" +
                             std::string(kHeaderComment) +
                             "\nAverage\t1993\t1994\tif preforecasting, Format is ...\n"
                             "Cycle\t1995\t1996\t1997\tif postforecasting, Format is ...\n";
    Project p;
    ASSERT_EQ(Import(p, text), "");
    EXPECT_EQ(p.presynthMode, ForecastMode::Average);
    // The explanatory text behind the years ends the list and adds nothing to it.
    EXPECT_EQ(p.presynthYears, (std::vector<int>{1993, 1994}));
    EXPECT_EQ(p.presynthLabel, "average of years 1993, 1994");
    EXPECT_EQ(p.synthMode, ForecastMode::Cycle);
    EXPECT_EQ(p.synthYears, (std::vector<int>{1995, 1996, 1997}));
    // The cycle label gives the first and last year, while the average label above lists each
    // year.
    EXPECT_EQ(p.synthLabel, "cycle of years from 1995 to 1997");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.historicalStartYear, 1992);
}

// Daily lines may carry either the water-year label or the calendar year of their month. Both
// spellings of the same data must end up on the same dates.
TEST_F(TextImport, DailyLinesTakeTheYearLabelOrTheCalendarYearOfTheirMonth) {
    // Irrigation water year 2001: November and December lie in 2000.
    const std::string header = "2001\t2001\t2001\t2001\tDaily\tIrrigation\tA\t" +
                               std::string(kHeaderComment) + "\n" +
                               SiteLine("W", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1");
    // Builds twelve lines from November to October. Every day of line j holds j + 1 acre-feet, so
    // a rate read back names its line.
    const auto dailyYear = [](bool calendarYears) {
        std::string text;
        for (int j = 0; j < 12; ++j) {
            // In calendar spelling the first two lines, November and December, carry 2000. In
            // label spelling all twelve carry 2001.
            const int year = calendarYears && j < 2 ? 2000 : 2001;
            // The month number runs 11, 12, 1 and so on up to 10: j = 0 gives 10 % 12 + 1 = 11,
            // and j = 2 gives 12 % 12 + 1 = 1.
            text += std::to_string(year) + "\t" + std::to_string((j + 10) % 12 + 1);
            for (int d = 0; d < 31; ++d)
                text.append("\t").append(std::to_string(j + 1));
            text += "\n";
        }
        return text;
    };
    for (bool calendarYears : {false, true}) {
        Project p;
        ASSERT_EQ(Import(p, header + dailyYear(calendarYears)), "");
        // Neither spelling may be reported as a wrong year.
        EXPECT_TRUE(ui.messages.empty());
        const Site& w = p.sites[0];
        EXPECT_NEAR(RateAt(p, w, 2001, 0, 0), DailyRate(1), 1e-3);     // 1 Nov 2000
        EXPECT_NEAR(RateAt(p, w, 2001, 1, 30), DailyRate(2), 1e-3);    // 31 Dec 2000
        EXPECT_NEAR(RateAt(p, w, 2001, 3, 27), DailyRate(4), 1e-3);    // 28 Feb 2001
        EXPECT_NEAR(RateAt(p, w, 2001, 11, 30), DailyRate(12), 1e-3);  // 31 Oct 2001
    }
}

TEST_F(TextImport, WrongYearStopsTheImportWithAMessage) {
    // The data line for 2002 is replaced by a second one for 2003. The site after it is there to
    // show that nothing behind the wrong line is read.
    const std::string text = "2001\t2003\t2001\t2003\tMonthly\tCalendar\tA\t" +
                             std::string(kHeaderComment) + "\n" +
                             SiteLine("Well 1", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1") +
                             MonthlyLine(2001, 1) + MonthlyLine(2003, 3) + MonthlyLine(2003, 3) +
                             SiteLine("Well 2", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1");
    Project p;
    // The answer is empty even though the import stopped early. This problem is told through the
    // user interface, so a caller cannot learn of it from the answer.
    EXPECT_EQ(Import(p, text), "");
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Read pump year 2003 for well Well 1; should be year 2002"});
    // What was read before the wrong line stays: the first well and its data for 2001. "Well 2" is
    // never added.
    ASSERT_EQ(p.sites.size(), 1u);
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 0), MonthlyRate(1), 1e-4);
    // Neither of the two lines labelled 2003 was stored.
    EXPECT_EQ(RateAt(p, p.sites[0], 2003, 0), 0.0);
}

TEST_F(TextImport, LinesAroundTheSitesAndTheEndOfTheImport) {
    // Empty lines, a line of blanks and a tab, and the diversions title are passed over. The
    // depletions title ends the import, so the 9s below it must not replace the data already read
    // for the same site.
    const std::string text =
        "2001\t2001\t2001\t2001\tMonthly\tCalendar\tA\t" + std::string(kHeaderComment) +
        "\n\n  \t\nDiversions/Recharge (ac-ft)\n" +
        SiteLine("W", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1") + "2001\t1\t2\t---\t4\n" +
        "\r\nDepletions/Accretions (ac-ft)\n" +
        SiteLine("W", "", "1\tWell\t0\t0\t0\t0\t0\t0\t0\t0\tno flow\t1") + MonthlyLine(2001, 9);
    Project p;
    ASSERT_EQ(Import(p, text), "");
    ASSERT_EQ(p.sites.size(), 1u);
    // Reading a line stops at its first non-number.
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 1), MonthlyRate(2), 1e-4);
    // The cell "---" stops the line, so month 2 keeps 0, and so does month 3 although a 4 is
    // written for it.
    EXPECT_EQ(RateAt(p, p.sites[0], 2001, 2), 0.0);
    EXPECT_EQ(RateAt(p, p.sites[0], 2001, 3), 0.0);
    EXPECT_TRUE(ui.messages.empty());
}

// A line longer than any import file holds (a file that has lost its line
// breaks, or none at all) stops every importer as soon as it is that long,
// naming the line, instead of taking the file into memory whole.
TEST_F(TextImport, ALineLongerThanAnyImportFileHoldsStopsTheImportAtOnce) {
    // One byte above the limit and no line break at all, the shortest line that has to be refused.
    const std::string txt =
        WriteTemp(folder, "long.txt", std::string(kMaxImportLineBytes + 1, 'x'));
    const std::string sdf = folder.Path("long.sdf");
    // A hard link gives the same bytes a second name with the extension .sdf, without writing
    // another file of that size.
    std::filesystem::create_hard_link(txt, sdf);
    auto message = [](const std::string& path, int line) {
        return "Error: line " + std::to_string(line) + " of " + path +
               " is longer than 64 MB, more than any import file holds.";
    };
    Project p;
    // Reached through ReadProject, the text importer's refusal has to arrive unchanged.
    EXPECT_EQ(ReadProject(p, txt, true, false, false), message(txt, 1));
    EXPECT_EQ(ImportConsumptionModel(p, txt, YearType::Calendar, false, false), message(txt, 1));
    EXPECT_EQ(ImportAmbrel(p, sdf, false), message(sdf, 1));
    // Lines end in LF, CR LF or a CR alone.
    const std::string text = "2001\t2002\n\r\nsite\rxxx";
    EXPECT_EQ(LongLineMessage("f.txt", text, static_cast<std::streamoff>(text.find("xxx"))),
              message("f.txt", 4));
}

TEST_F(TextImport, MessagesForFilesItCannotTake) {
    Project p;
    EXPECT_EQ(ImportText(p, folder.Path("missing.txt"), false, false),
              "Unable to open text file " + folder.Path("missing.txt") +
                  " (No such file or directory)\n");
    // Four fields: the consumption model's file, left to its importer.
    EXPECT_EQ(Import(p, "1990\t2000\t2000\tmonthly\nW\t1\t0\n"), kConsumptionModelAnswer);
    // No header: data for the sites of an existing project only.
    EXPECT_EQ(Import(p, "Well 1\t2001\t1\t2\t3\n"),
              "Error: this dataset can only be imported into an existing project.");
    // A first field of "01" does not make a header, though the rest looks like one. The line is
    // taken for data, which need a project with sites.
    EXPECT_EQ(Import(p, "01\t2001\t2001\t2001\tMonthly\tCalendar\n"),
              "Error: this dataset can only be imported into an existing project.");
    // None of the refusals above may leave a trace in the project.
    EXPECT_TRUE(p.name.empty());
    EXPECT_EQ(p.startYear, 0);
    // The refusal comes before the year type is asked, so the user is not questioned about a file
    // that cannot be taken.
    EXPECT_TRUE(ui.questions.empty());

    // Years that make no period of record, or one too long to hold.
    for (const char* header :
         {"2005\t2001\t2005\t2005\tMonthly\tCalendar", "2001\t2005\t2003\t2002\tMonthly\tCalendar",
          "1901\t9999\t1901\t9999\tMonthly\tCalendar"}) {
        // A fresh project for each header, so that an end year of 0 shows that this refusal stored
        // nothing.
        Project q;
        // The headers fail in turn on a period that ends before it starts, on a history that ends
        // before it starts, and on a length of 9999 - 1901 + 1 = 8099 years.
        const std::string answer = Import(q, std::string(header) + "\n");
        EXPECT_NE(answer.find("gives no valid period of record"), std::string::npos) << header;
        EXPECT_EQ(q.endYear, 0) << header;
    }
}

TEST_F(TextImport, YearTypeQuestion) {
    // This header names the year type, so the question is put only when the caller asks for it.
    const std::string full = "2001\t2001\t2001\t2001\tMonthly\tcalendar\tA\n";
    Project p;
    ASSERT_EQ(Import(p, full), "");
    EXPECT_TRUE(ui.questions.empty());
    // Answers are positions in the list of choices. This one is given and then overruled by the
    // word in the header.
    ui.choiceAnswers = {2};
    ASSERT_EQ(Import(p, full, false, /*askYearType=*/true), "");
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Year Type:"});
    EXPECT_EQ(p.viewYearMode, YearType::Calendar);  // the header's word decides

    // A year-type word the import does not know keeps the answer.
    Project q;
    ui.choiceAnswers = {1};
    ASSERT_EQ(Import(q, "2001\t2002\t2001\t2002\tMonthly\tWater\tA\n", false, true), "");
    EXPECT_EQ(q.viewYearMode, YearType::Irrigation);
    // The answer also moves the period: the label 2001 of an Irrigation year is stored as start
    // year 2000. Had it been lost, the start year would not be one below the label.
    EXPECT_EQ(q.startYear, 2000);
}

TEST_F(TextImport, DataOnlyFileAddsDataToTheSitesOfAProjectByName) {
    // The period 2000 to 2002 is what the lines are measured against, since a file without a
    // header brings none of its own.
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Months, 2000, 2002);
    p.AddSite("0012, North", "mine");
    p.AddSite("Pond", "recharge");
    p.sites[1].SetPumpingType(PumpingType::Recharge);
    const std::string text =
        "12\t2001\t1\t2\t3\n"       // the first group of "0012, North"
        "\"Pond\"\t2002\t-4\t-5\n"  // recharge keeps its sign
        "New one\t2000\t6\n"
        "Pond\t1990\t7\n";    // a year outside the project holds nothing
    ui.choiceAnswers = {-1};  // the year type is asked; Cancel keeps it
    ASSERT_EQ(Import(p, text), "");
    // Asked although the call did not request it: there is no header line here to name the year
    // type.
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Year Type:"});
    // Two lines feed the existing sites, "New one" adds the third, and the line for 1990 adds
    // neither a site nor data.
    ASSERT_EQ(p.sites.size(), 3u);
    EXPECT_EQ(p.sites[0].description, "mine");
    EXPECT_NEAR(RateAt(p, p.sites[0], 2001, 2), MonthlyRate(3), 1e-4);
    // The line holds three values, so the fourth month is left as it was.
    EXPECT_EQ(RateAt(p, p.sites[0], 2001, 3), 0.0);
    EXPECT_NEAR(RateAt(p, p.sites[1], 2002, 1), MonthlyRate(-5), 1e-4);
    // A name that matches no site adds one, described by the line's second
    // field.
    EXPECT_EQ(p.sites[2].name, "New one");
    EXPECT_EQ(p.sites[2].description, "2000");
    EXPECT_NEAR(RateAt(p, p.sites[2], 2000, 0), MonthlyRate(6), 1e-4);
    // The line for 1990 did not stretch the period either.
    EXPECT_EQ(p.startYear, 2000);
    EXPECT_EQ(p.endYear, 2002);
}

// Without a header the period and the daily scale come from the project, and the third field of
// each line is the month.
TEST_F(TextImport, DailyDataOnlyFileTakesTwelveLinesPerYear) {
    Project p = test::ModifiedProject(YearType::Calendar, TimeUnits::Days, 2000, 2000);
    p.AddSite("W", "");
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        text += "W\t2000\t" + std::to_string(month);
        // Each cell holds its own day number, so a value stored a day off would show. Every month
        // gets 31 cells, whatever its length.
        for (int d = 1; d <= 31; ++d)
            text.append("\t").append(std::to_string(d));
        text += "\n";
    }
    ASSERT_EQ(Import(p, text), "");
    ASSERT_EQ(p.sites.size(), 1u);
    // 2000 is a leap year, so day index 28 of February exists and holds 29. The cells 30 and 31 of
    // that line have no day to go to.
    EXPECT_NEAR(RateAt(p, p.sites[0], 2000, 1, 28), DailyRate(29), 1e-3);  // 29 Feb 2000
    EXPECT_NEAR(RateAt(p, p.sites[0], 2000, 11, 30), DailyRate(31), 1e-3);
}

// ---- Round trip: a project, its exchange file as the exports write it
// with "Show Headers", and the project imported from that file.

std::string Number(double v) {
    // %g keeps six significant digits, which can move a value by up to 5e-6 of its size. The
    // comparison after the round trip has to allow for that.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Writes the condition word and, where the condition needs them, its numbers within the same
// field, separated by blanks so that the column count of the line stays the same.
std::string BoundaryWord(const Site& s) {
    switch (s.boundaryCondition) {
        case BoundaryCondition::InfiniteAquifer:
            return "Infinite Aquifer";
        case BoundaryCondition::AlluvialAquifer:
            return "Alluvial Aquifer";
        case BoundaryCondition::NoFlow:
            return "No Flow";
        case BoundaryCondition::EffectiveSdf:
            return "Effective SDF";
        case BoundaryCondition::Urf: {
            // Each series is led by its length, because the reader has no other way to tell where
            // the daily one begins. Three monthly and two daily values give "URF 3 0.5 0.25 0.125
            // 2 0.75 0.25".
            std::string field = "URF " + std::to_string(s.monthlyUrf.size());
            for (double v : s.monthlyUrf)
                field += " " + Number(v);
            field += " " + std::to_string(s.dailyUrf.size());
            for (double v : s.dailyUrf)
                field += " " + Number(v);
            return field;
        }
        case BoundaryCondition::StreambedResistance:
            return "Streambed Resistance " + Number(s.streambedConductance);
        // The five numbers have to keep this order, since the reader assigns them by position.
        case BoundaryCondition::LeakyAquitard:
            return "Leaky Aquitard " + Number(s.aquitardConductivity) + " " +
                   Number(s.aquitardThickness) + " " + Number(s.streambedToAquitardBottom) + " " +
                   Number(s.aquitardSpecificYield) + " " + Number(s.streamWidth);
    }
    return "";
}

// The Standard layout's diversion section with headers: volumes taken from
// the aquifer are negative, daily lines carry the calendar year and month.
std::string ExchangeText(const Project& p) {
    const bool daily = p.timeUnits == TimeUnits::Days;
    const YearType yt = p.viewYearMode;
    // The header carries year labels and not stored years: a water-year project stored from 1998
    // is written as starting in 1999, and the import takes the one off again.
    std::string text = std::to_string(p.DisplayStartYear()) + "\t" + std::to_string(p.endYear) +
                       "\t" + std::to_string(p.DisplayHistoricalStartYear()) + "\t" +
                       std::to_string(p.historicalEndYear) + "\t" + (daily ? "Daily" : "Monthly") +
                       "\t" + YearTypeName(yt);
    for (int k = 0; k < p.customOutputs.Count(); ++k)
        text += "\t" + p.customOutputs.Label(k);
    // The lines end in CR LF here, unlike in most tests above.
    text += "\t" + std::string(kHeaderComment) + "\r\nDiversions/Recharge (ac-ft)\r\n";
    for (const Site& s : p.sites) {
        const bool well = s.pumpingType == PumpingType::Irrigation;
        text += s.name + "\t" + s.description + "\t" + Number(s.effectiveSdf) + "\t" +
                (well ? "Well" : "Recharge") + "\t" + Number(s.distanceToParallelBoundary) + "\t" +
                Number(s.distanceToPerpendicularBoundary) + "\t" + Number(s.transmissivity) + "\t" +
                Number(s.specificYield) + "\t" + Number(s.distanceToStream) + "\t" +
                (s.useStreamSegment ? "1" : "0") + "\t" + Number(s.segmentStart) + "\t" +
                Number(s.segmentEnd) + "\t" + BoundaryWord(s);
        for (bool flag : s.showInOutput)
            text += flag ? "\t1" : "\t0";
        text += "\t" + std::string(kSiteComment) + "\r\n";
        // Wells are written negative and come back positive because the import drops their sign.
        // Recharge is written as it is, because its sign is kept.
        const double sign = well ? -1.0 : 1.0;
        for (int label = p.DisplayStartYear(); label <= p.endYear; ++label) {
            if (!daily) {
                text += std::to_string(label);
                for (int m = 0; m < 12; ++m) {
                    const double volume = s.pumpingRecords.GetValue(
                        yt, ValueKind::Month, PumpingRecTD::kVolume, label, m);
                    text.append("\t").append(Number(sign * volume));
                }
                text += "\r\n";
                continue;
            }
            for (int m = 0; m < 12; ++m) {
                // Month 0 of label 1999 in an Irrigation project is November 1998, so its line
                // starts with 1998 and 11.
                const int year = CalendarYearOfMonth(m, label, yt);
                text += std::to_string(year) + "\t" + std::to_string(CalendarMonth(m, yt) + 1);
                const int days = DaysInMonth(m, year, yt);
                for (int d = 0; d < 31; ++d) {
                    // Days the month does not have are filled up to 31 cells. Reading stops at the
                    // first "---", which loses nothing because no real day follows.
                    if (d >= days) {
                        text += "\t---";
                        continue;
                    }
                    const double volume = s.pumpingRecords.GetValue(
                        yt, ValueKind::Day, PumpingRecTD::kVolume, label, m, d);
                    text.append("\t").append(Number(sign * volume));
                }
                text += "\r\n";
            }
        }
    }
    // The depletion section repeats the blocks; the import ends before it.
    text += "Depletions/Accretions (ac-ft)\r\n" + text.substr(0, text.find('\n') + 1);
    return text;
}

// Builds three sites that differ in what they put on their lines: a well with a stream segment and
// a comma in its name, a recharge pond with negative months, and a well with response series and
// an empty description. The labels 1999 to 2001 include the leap year 2000.
Project RoundTripSource(YearType yearType, TimeUnits units) {
    Project p = test::ModifiedProject(yearType, units, 1999, 2001);
    p.customOutputs.SetLabel(0, "Total");
    // Column 0 is there from the start and the second one comes from this call. The imported
    // project is expected to have two as well.
    p.customOutputs.Resize(2);
    p.customOutputs.SetLabel(1, "Upper Basin Augmentation Plan");
    p.customOutputs.SetActive(1, true);
    p.AddSite("Well 7, north", "irrigation well");
    p.AddSite("Pond", "recharge pond");
    p.AddSite("Urf well", "");
    Site& well = p.sites[0];
    well.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    well.effectiveSdf = 120.5;
    well.distanceToParallelBoundary = 5000;
    well.distanceToPerpendicularBoundary = 250;
    well.transmissivity = 75000;
    well.specificYield = 0.18;
    well.distanceToStream = 1320;
    well.useStreamSegment = true;
    well.segmentStart = -400;
    well.segmentEnd = 600;
    well.showInOutput = {true, true};
    Site& pond = p.sites[1];
    pond.SetPumpingType(PumpingType::Recharge);
    pond.boundaryCondition = BoundaryCondition::NoFlow;
    pond.transmissivity = 40000;
    pond.specificYield = 0.2;
    pond.distanceToStream = 800;
    pond.showInOutput = {false, true};
    Site& urf = p.sites[2];
    urf.boundaryCondition = BoundaryCondition::Urf;
    urf.monthlyUrf = {0.5, 0.25, 0.125};
    urf.dailyUrf = {0.75, 0.25};
    urf.showInOutput = {true, false};

    const bool daily = units == TimeUnits::Days;
    for (int label = p.DisplayStartYear(); label <= p.endYear; ++label) {
        for (int m = 0; m < 12; ++m) {
            // Daily projects fill the 28 days that every month has. The remaining days keep their
            // initial value and have to come back with it.
            for (int d = 0; d < (daily ? 28 : 1); ++d) {
                // Grows with year, month and day, so shifted data show up. Label 2000, month 2,
                // day 4 gives 1000 + 10 + 1 = 1011.
                const double base = (label - 1990) * 100 + m * 5 + (daily ? d * 0.25 : 0);
                // -1 addresses the month as a whole, as in a monthly project.
                const int day = daily ? d : -1;
                well.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ, 10 + base, label, m,
                                                 day);
                // Recharge keeps its sign (one negative month a year).
                pond.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ,
                                                 (m == 5 ? -1 : 1) * (3 + base / 100), label, m,
                                                 day);
                // Dividing by 7 gives mostly rates with long fractions, which the six digits of
                // the file have to round.
                urf.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ, base / 7, label, m,
                                                day);
            }
        }
    }
    return p;
}

// Compares parameters first and then each stored rate by position. A failed ASSERT leaves this
// function alone, and the calling test goes on.
void ExpectSameSites(const Project& a, const Project& b) {
    ASSERT_EQ(a.sites.size(), b.sites.size());
    for (size_t k = 0; k < a.sites.size(); ++k) {
        const Site& x = a.sites[k];
        const Site& y = b.sites[k];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.boundaryCondition, y.boundaryCondition);
        EXPECT_EQ(x.pumpingType, y.pumpingType);
        // The parameters can be compared this closely because their values, such as 120.5 and
        // 75000, fit into the six digits written.
        EXPECT_DOUBLE_EQ(x.effectiveSdf, y.effectiveSdf);
        EXPECT_DOUBLE_EQ(x.distanceToParallelBoundary, y.distanceToParallelBoundary);
        EXPECT_DOUBLE_EQ(x.distanceToPerpendicularBoundary, y.distanceToPerpendicularBoundary);
        EXPECT_DOUBLE_EQ(x.transmissivity, y.transmissivity);
        EXPECT_DOUBLE_EQ(x.specificYield, y.specificYield);
        EXPECT_DOUBLE_EQ(x.distanceToStream, y.distanceToStream);
        EXPECT_EQ(x.useStreamSegment, y.useStreamSegment);
        EXPECT_DOUBLE_EQ(x.segmentStart, y.segmentStart);
        EXPECT_DOUBLE_EQ(x.segmentEnd, y.segmentEnd);
        EXPECT_EQ(x.monthlyUrf, y.monthlyUrf);
        EXPECT_EQ(x.dailyUrf, y.dailyUrf);
        EXPECT_EQ(x.showInOutput, y.showInOutput);
        ASSERT_EQ(x.pumpingRecords.FirstYear(), y.pumpingRecords.FirstYear());
        ASSERT_EQ(x.pumpingRecords.YearCount(), y.pumpingRecords.YearCount());
        // A position stands for a month or a day depending on this type, so the types must agree
        // before positions are compared.
        const TimeType type = x.pumpingRecords.GetTimeType(PumpingRecTD::kQ);
        ASSERT_EQ(type, y.pumpingRecords.GetTimeType(PumpingRecTD::kQ));
        for (int year = 0; year < x.pumpingRecords.YearCount(); ++year) {
            for (int i = 0; i < x.pumpingRecords.ValueCount(PumpingRecTD::kQ, year); ++i) {
                const double want = x.pumpingRecords.GetValueByPosition(PumpingRecTD::kQ, year, i);
                const double got = y.pumpingRecords.GetValueByPosition(PumpingRecTD::kQ, year, i);
                // The relative part covers the rounding of the written volumes. The small fixed
                // part keeps the tolerance above zero where the wanted rate is 0.
                ASSERT_NEAR(got, want, 1e-5 * std::fabs(want) + 1e-9)
                    << "year " << year << " position " << i;
            }
        }
    }
}

TEST_F(TextImport, ProjectRoundTripsThroughItsExchangeFile) {
    // The two daily cases have water years, where the calendar year on a line can differ from the
    // label of the year it belongs to.
    const struct {
        YearType yearType;
        TimeUnits units;
    } cases[] = {
        {YearType::Calendar, TimeUnits::Months},
        {YearType::Irrigation, TimeUnits::Months},
        {YearType::Irrigation, TimeUnits::Days},
        {YearType::USGS, TimeUnits::Days},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(YearTypeName(c.yearType)) + " " + TimeUnitsName(c.units));
        const Project source = RoundTripSource(c.yearType, c.units);
        Project imported;
        ASSERT_EQ(Import(imported, ExchangeText(source)), "");
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        EXPECT_EQ(imported.viewYearMode, source.viewYearMode);
        EXPECT_EQ(imported.startYear, source.startYear);
        EXPECT_EQ(imported.endYear, source.endYear);
        EXPECT_EQ(imported.historicalStartYear, source.historicalStartYear);
        EXPECT_EQ(imported.historicalEndYear, source.historicalEndYear);
        EXPECT_EQ(imported.timeUnits, source.timeUnits);
        // Stops here on a mismatch, since the next check reads the second label.
        ASSERT_EQ(imported.customOutputs.Count(), 2);
        EXPECT_EQ(imported.customOutputs.Label(1), "Upper Basin Augmentation Plan");
        ExpectSameSites(source, imported);
    }
}

// A bare header of four fields is one that ImportText turns down with kConsumptionModelAnswer.
// Through ReadProject the same layout is accepted, so the file must have been passed on to the
// other importer.
TEST_F(TextImport, ReadProjectHandsTextFilesToTheImporters) {
    Project p;
    const std::string path = WriteTemp(folder, "beltrane.txt", "1990\t1990\t1990\tmonthly\n");
    EXPECT_EQ(ReadProject(p, path, false, false, false), "");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
}

}  // namespace
}  // namespace ruvola
