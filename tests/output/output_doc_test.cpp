// The writers' options and the edge cases of the layouts, on small
// projects. The layouts' full texts are in output_layouts_test.cpp.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/output_fixtures.h"
#include "output/output_items.h"

namespace ruvola {
namespace {

using test::DailyTwoSites;
using test::Export;
using test::Lines;
using test::M;
using test::MemoryGrid;
using test::MonthlyTwoSites;
using test::ResultsProject;
using test::SiteResults;

// The item list of the two-site project: 0 Well 1, 1 Pond A, 2 Total of
// Show in Output, 3 Total of Selection, 4 Recharge Summary, 5 CU of Ground
// Water Summary, 6 Net Impact on Stream.
constexpr int kWell = 0;
constexpr int kPond = 1;
// The position depends on the project: two sites and one output column come first, so the
// summaries start at 3. With one site they start at 2.
constexpr int kSelection = 3;
constexpr int kNetImpact = 6;

// Splits a line at its tabs and keeps empty cells: "a\t\tb" gives "a", "" and "b", and an empty
// line gives one empty cell. At the last cell `tab` is npos, and the oversized length is cut by
// substr to the end of the line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// A one-year monthly project with a single well whose results are given.
Project OneWell(const std::vector<double>& pumped, const std::vector<double>& depleted,
                const std::string& name = "Well 1") {
    // The three years are the first, the last and the last measured one, so nothing here is
    // forecast. The flag `false` makes the site a well, whose pumping is written with a minus
    // sign; `true` would make it a recharge site.
    return ResultsProject(TimeUnits::Months, YearType::Calendar, 2001, 2001, 2001,
                          {{name, false, pumped, depleted}});
}

// Twelve monthly values from January on, with the months not given filled with `rest`: Year({1},
// 0.0) is 1 followed by eleven zeros. More than twelve values would be cut to twelve.
std::vector<double> Year(std::initializer_list<double> first, double rest = M) {
    std::vector<double> values(first);
    values.resize(12, rest);
    return values;
}

// Checks the order of the item list and the way back from a position to its item. The position
// constants used by the other tests rest on this order.
TEST(OutputDoc, ItemListAndSummaryLabels) {
    Project project = MonthlyTwoSites();
    EXPECT_EQ(OutputItemNames(project),
              (std::vector<std::string>{"Well 1", "Pond A", "Total of Show in Output",
                                        "Total of Selection", "Recharge Summary",
                                        "CU of Ground Water Summary", "Net Impact on Stream"}));
    struct Case {
        int position;
        ItemCategory category;
        int index;
    };
    for (const Case& c : {Case{0, ItemCategory::Site, 0}, Case{1, ItemCategory::Site, 1},
                          Case{2, ItemCategory::ColumnTotal, 0}, Case{3, ItemCategory::Summary, 0},
                          Case{6, ItemCategory::Summary, 3}}) {
        // The arguments after the position are the number of sites and of output columns. Position
        // 6 lies past 2 sites and 1 column, so it is summary 6 - 2 - 1 = 3.
        const OutputItem item = LocateItem(c.position, 2, 1);
        EXPECT_EQ(item.category, c.category) << c.position;
        EXPECT_EQ(item.index, c.index) << c.position;
    }
    // A site counted in no active column is not listed.
    project.sites[1].showInOutput.assign(1, false);
    // The result holds site indexes, not names. Taking Pond A out of the only output column leaves
    // just index 0.
    EXPECT_EQ(ListedSites(project), std::vector<int>{0});
}

// A group is the text between commas, and the first one that is not empty is used: ",Upper, Lower"
// gives "Upper". Quotes are added only when trimming, even to a name without a comma.
TEST(OutputDoc, ItemLabelTextTrimsToTheFirstGroup) {
    struct Case {
        const char* name;
        bool trim;
        const char* label;
    };
    for (const Case& c : {
             Case{"Ditch 4, north", false, "Ditch 4, north"},
             Case{"Ditch 4, north", true, "\"Ditch 4\""}, Case{",Upper, Lower", true, "\"Upper\""},
             Case{"Plain", true, "\"Plain\""},
             Case{",,,", true, "\",,,\""},  // no group: the whole name, quoted
             Case{"", true, ""},            // an empty name stays empty (skipped)
         }) {
        EXPECT_EQ(ItemLabelText(c.name, c.trim), c.label) << c.name;
    }
}

TEST(OutputDoc, TrimmedLabelsReachTheLabelLineAndTheSiteBlock) {
    Project project = OneWell(Year({1}), Year({0.5}), ",Upper, Lower");
    OutputOptions options;
    options.trimId = true;
    options.showDepletionAccretion = false;
    EXPECT_EQ(Lines(Export(project, OutputLayout::Standard, options, {0}, {0}))[1], "\"Upper\"");
    options.showHeaders = true;
    const std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::Standard, options, {0}, {0}));
    EXPECT_EQ(Cells(lines[2])[0], "\"Upper\"");
}

// Net impact has rows only in the depletion section, but the title of the first section is written
// all the same. The two titles therefore follow each other directly.
TEST(OutputDoc, NetImpactOnlyWritesTheFirstTitleAndNothingElseForIt) {
    Project project = MonthlyTwoSites();
    const std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::Standard, {}, {0}, {kNetImpact}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Diversions/Recharge (ac-ft)");
    EXPECT_EQ(lines[1], "Depletions/Accretions (ac-ft)");
    EXPECT_EQ(lines[2], "Net Impact on Stream (ac-ft)");
    // Minus the depletion of both sites, January 2001: 0 for the well, +0.5
    // accreted by the pond.
    EXPECT_EQ(Cells(lines[3])[0], "2001");
    EXPECT_EQ(Cells(lines[3])[1], "0.5");
}

TEST(OutputDoc, SelectionTotalRepeatsASingleSiteAndResetsOnEveryPass) {
    Project project = MonthlyTwoSites();
    OutputOptions options;
    options.showTotals = true;
    const std::string first =
        Export(project, OutputLayout::Standard, options, {0, 1}, {kWell, kSelection});
    // Two sections of seven lines each. The second starts at index 7, hence the base of `section *
    // 7` below.
    const std::vector<std::string> lines = Lines(first);
    // Title, well label, 2 years, selection label, 2 years; twice.
    ASSERT_EQ(lines.size(), 14u);
    for (int section = 0; section < 2; ++section) {
        const std::size_t base = static_cast<std::size_t>(section) * 7;
        EXPECT_EQ(lines[base + 4], "Total of Selection (ac-ft)");
        // With one site selected the total must equal that site's row in both years, the total
        // cells included. A sum carried over from the first section would show up in the second.
        EXPECT_EQ(lines[base + 2], lines[base + 5]);
        EXPECT_EQ(lines[base + 3], lines[base + 6]);
    }
    // A second pass on the same project starts its totals at zero again.
    EXPECT_EQ(Export(project, OutputLayout::Standard, options, {0, 1}, {kWell, kSelection}), first);
    // With no site or column total selected the selection total is 0.
    const std::vector<std::string> alone =
        Lines(Export(project, OutputLayout::Standard, {}, {0}, {kSelection}));
    EXPECT_EQ(alone[2], "2001\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
}

// The option turns the sign of the monthly cells only: a depletion of 2.5 reads 2.5 in January,
// while the two total cells still read -2.5. With a single site, item 2 is the Total of Selection,
// and cell 14 is the last after the year, twelve months and one total.
TEST(OutputDoc, DepletionsArePositiveOnValueCellsOnly) {
    Project project = OneWell(Year({}), Year({2.5}));
    OutputOptions options;
    options.showDiversionRecharge = false;
    options.showTotals = true;
    options.depletionsPositive = true;
    EXPECT_EQ(Lines(Export(project, OutputLayout::Standard, options, {0}, {0}))[2],
              "2001\t2.5\t---\t---\t---\t---\t---\t---\t---\t---\t---\t---\t---\t-2.5\t-2.5");
    // The selection total takes the signed value.
    EXPECT_EQ(Cells(Lines(Export(project, OutputLayout::Standard, options, {0}, {0, 2}))[4])[14],
              "-2.5");
}

// Rounding to the chosen places comes first, then the number is written with six significant
// digits; -1 leaves the rounding out. So 0.000123456 is "0" at two places but keeps its digits at
// -1, and 2.5 at no places becomes 3, not the even 2.
TEST(OutputDoc, DecimalPlacesRoundBeforeSixSignificantDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{1234.567, 2, "1234.57"}, Case{1234.567, -1, "1234.57"},
                          Case{0.000123456, -1, "0.000123456"}, Case{0.000123456, 2, "0"},
                          Case{2.5, 0, "3"}, Case{1234567.0, -1, "1.23457e+06"}}) {
        // A recharge site shows its volume with its own sign.
        Project project = ResultsProject(TimeUnits::Months, YearType::Calendar, 2001, 2001, 2001,
                                         {{"Pond", true, Year({c.value}), Year({0})}});
        OutputOptions options;
        options.decimalPlaces = c.decimals;
        options.showDepletionAccretion = false;
        EXPECT_EQ(Cells(Lines(Export(project, OutputLayout::Standard, options, {0}, {0}))[2])[1],
                  c.text)
            << c.value << " to " << c.decimals;
    }
}

// A well's empty month is minus 0; it must read 0 in every layout, and so
// must the totals built from it.
TEST(OutputDoc, ANegatedZeroIsWrittenZeroInEveryLayoutAndTarget) {
    // Zeros are given for the whole year, so the months count as present. Missing ones would be
    // written "---" and the sign of zero would not be tested.
    Project project = OneWell(Year({}, 0.0), Year({}, 0.0));
    OutputOptions options;
    options.showTotals = true;
    for (OutputLayout layout :
         {OutputLayout::Standard, OutputLayout::MonthMajor, OutputLayout::SingleRow,
          OutputLayout::SingleColumn, OutputLayout::Database, OutputLayout::DatabaseSingleColumn}) {
        for (bool daily : {false, true}) {
            // The daily project needs one value for each day, and 2001 has 365.
            Project daysProject = ResultsProject(
                TimeUnits::Days, YearType::Calendar, 2001, 2001, 2001,
                {{"Well 1", false, std::vector<double>(365, 0.0), std::vector<double>(365, 0.0)}});
            options.daily = daily;
            const std::string text =
                Export(daily ? daysProject : project, layout, options, {0}, {0, 2, 5, 6});
            for (const std::string& line : Lines(text)) {
                // The whole cell is compared, so a real negative value such as -0.5 is not
                // mistaken for a negated zero.
                for (const std::string& cell : Cells(line))
                    ASSERT_NE(cell, "-0")
                        << LayoutName(layout) << (daily ? " daily: " : ": ") << line;
            }
            // The table is a second target beside the text, filled here by hand in the order used
            // throughout: attach, configure, select years, headers, items.
            MemoryGrid grid;
            auto doc = MakeOutputDoc(layout);
            doc->AttachGrid(grid);
            options.markMissing = LayoutMarksMissing(layout);
            doc->Configure(daily ? daysProject : project, options);
            doc->SelectYears({0});
            doc->WriteColumnHeaders();
            doc->Write({0});
            // The tab after the zero keeps values such as -0.5 from matching.
            EXPECT_EQ(grid.Text().find("-0\t"), std::string::npos) << LayoutName(layout);
        }
    }
}

TEST(OutputDoc, DailyStandardMarksTheDaysAFebruaryLacks) {
    Project project = DailyTwoSites();
    OutputOptions options;
    options.daily = true;
    const std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::Standard, options, {0}, {kWell}));
    // Title, label, then January and February.
    const std::vector<std::string> february = Cells(lines[3]);
    // Year, month and 31 day cells, whatever the length of the month. Day d stands at index 1 + d,
    // so 28 February is at 29 and the three days that do not exist are at 30 to 32.
    ASSERT_EQ(february.size(), 33u);
    EXPECT_EQ(february[0], "2001");
    EXPECT_EQ(february[1], "2");
    // A day that exists but has no pumping reads 0; only days missing from the month get dashes.
    EXPECT_EQ(february[2 + 27], "0");  // 28 February
    for (int day = 29; day <= 31; ++day)
        EXPECT_EQ(february[static_cast<std::size_t>(1 + day)], "---") << day;
}

TEST(OutputDoc, IrrigationYearsDateTheirFirstMonthInTheYearBefore) {
    // Stored calendar years 2000 and 2001: irrigation year 2001 runs from
    // November 2000 to October 2001.
    std::vector<double> monthly(24, 1.0);
    Project months = ResultsProject(TimeUnits::Months, YearType::Irrigation, 2000, 2001, 2001,
                                    {{"Well 1", false, monthly, monthly}});
    // 2000 is a leap year, so the two stored years need 366 + 365 daily values.
    std::vector<double> daily(366 + 365, 1.0);
    Project days = ResultsProject(TimeUnits::Days, YearType::Irrigation, 2000, 2001, 2001,
                                  {{"Well 1", false, daily, daily}});
    // Two calendar years hold only one full irrigation year. The one labelled 2000 would begin in
    // November 1999, before the stored data.
    ASSERT_EQ(OutputYearLabels(months), std::vector<int>{2001});
    OutputOptions options;
    options.showDepletionAccretion = false;
    std::vector<std::string> lines =
        Lines(Export(months, OutputLayout::SingleColumn, options, {0}, {0}));
    // Monthly rows carry the irrigation year on each date, so the first month reads 11/2001. The
    // daily rows checked next carry the calendar year, and the same month starts at 11/1/2000.
    EXPECT_EQ(lines[3], "11/2001\t-1");
    EXPECT_EQ(lines[14], "10/2001\t-1");
    options.daily = true;
    lines = Lines(Export(days, OutputLayout::SingleColumn, options, {0}, {0}));
    EXPECT_EQ(lines[3], "11/1/2000\t-1");
    // Three lines come before the data: column header, title and label. The leap day of 2000 falls
    // before November and so outside this year.
    EXPECT_EQ(lines.size(), 3u + 365u);  // February 2001 has 28 days
    // The standard daily rows carry the calendar year and month.
    lines = Lines(Export(days, OutputLayout::Standard, options, {0}, {0}));
    // Rows 2, 3 and 4 are November, December and January, so the calendar year changes between
    // rows 3 and 4.
    EXPECT_EQ(Cells(lines[2])[0], "2000");
    EXPECT_EQ(Cells(lines[2])[1], "11");
    EXPECT_EQ(Cells(lines[4])[0], "2001");
    EXPECT_EQ(Cells(lines[4])[1], "1");
    // The month-major header runs Nov .. Oct.
    MemoryGrid grid;
    // The column headers depend on the project and options alone, so no years are selected before
    // they are written. The "Day" column appears because `options.daily` is still set.
    auto doc = MakeOutputDoc(OutputLayout::MonthMajor);
    doc->AttachGrid(grid);
    doc->Configure(days, options);
    doc->WriteColumnHeaders();
    EXPECT_EQ(Lines(grid.Text())[0],
              "Year\tDay\tNov\tDec\tJan\tFeb\tMar\tApr\tMay\tJun\tJul\tAug\tSep\tOct");
}

TEST(OutputDoc, CompactPutsTheLabelIntoTheRows) {
    Project project = MonthlyTwoSites();
    OutputOptions options;
    options.compact = true;
    MemoryGrid grid;
    // OutputDoc used directly writes the standard layout; the other layouts are made with
    // MakeOutputDoc.
    OutputDoc doc;
    doc.AttachGrid(grid);
    doc.Configure(project, options);
    doc.SelectYears({0, 1});
    doc.WriteColumnHeaders();
    doc.Write({kWell, kPond});
    const std::vector<std::string> lines = Lines(grid.Text());
    // Header, four rows, the depletion title, four rows. Compact drops the label lines and the
    // title of the first section, and each row begins with the site's name instead.
    ASSERT_EQ(lines.size(), 1u + 4u + 1u + 4u);
    EXPECT_EQ(lines[0], "Site\tYear\tJan\tFeb\tMar\tApr\tMay\tJun\tJul\tAug\tSep\tOct\tNov\tDec");
    EXPECT_EQ(lines[1].rfind("Well 1\t2001\t0\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3].rfind("Pond A\t2001\t5\t5\t5\t---\t", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5], "Depletions/Accretions (ac-ft)");
    EXPECT_EQ(lines[6].rfind("Well 1\t2001\t", 0), 0u);
    // The database layouts never use it.
    options.compact = true;
    // The option is still set, yet the row starts with its section title, then the name and the
    // year, as a database row does without it.
    const std::vector<std::string> database =
        Lines(Export(project, OutputLayout::Database, options, {0}, {kWell}));
    EXPECT_EQ(database[0].rfind("Diversions/Recharge (ac-ft)\tWell 1\t2001\t0", 0), 0u);
}

// A missing value is left out rather than marked, so the values after it move one place to the
// left: the pond's May value stands fourth, where April's would be.
TEST(OutputDoc, SingleRowLeavesMissingValuesOutAndLinesUpWithCompact) {
    Project project = MonthlyTwoSites();
    OutputOptions options;
    options.showDepletionAccretion = false;
    std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::SingleRow, options, {0}, {kPond}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Period\t1/2001\t2/2001\t3/2001\t4/2001\t5/2001\t6/2001\t7/2001\t8/2001\t"
              "9/2001\t10/2001\t11/2001\t12/2001");
    // April is missing: eleven values, no "---".
    EXPECT_EQ(lines[2], "Pond A\t5\t5\t5\t0\t0\t0\t0\t0\t0\t2.5\t2.5");
    options.compact = true;
    lines = Lines(Export(project, OutputLayout::SingleRow, options, {0}, {kWell}));
    ASSERT_EQ(lines.size(), 2u);  // no section-0 title in compact mode
    // Both lines have 14 cells: the name, one more cell and twelve months. In the data row that
    // second cell is empty, and it keeps the values under their dates.
    EXPECT_EQ(Cells(lines[0]).size(), 14u);
    EXPECT_EQ(Cells(lines[1]).size(), 14u);
    EXPECT_EQ(lines[1].rfind("Well 1\t\t0\t", 0), 0u) << lines[1];
}

TEST(OutputDoc, ForecastYearsAreColouredInTheTable) {
    struct Case {
        int historicalStart;
        int historicalEnd;
        std::uint32_t colour2001;
        std::uint32_t colour2002;
    };
    // Years outside the measured period get the forecast colour on either side of it: with 2001 to
    // 2001 that is 2002, with 2002 to 2002 it is 2001.
    for (const Case& c : {Case{2001, 2001, kWhiteCell, kForecastCell},
                          Case{2001, 0, kWhiteCell, kWhiteCell},  // no end: no later year
                          Case{2002, 2002, kForecastCell, kWhiteCell}}) {
        Project project = MonthlyTwoSites();
        project.historicalStartYear = c.historicalStart;
        project.historicalEndYear = c.historicalEnd;
        MemoryGrid grid;
        OutputDoc doc;
        doc.AttachGrid(grid);
        OutputOptions options;
        options.showDepletionAccretion = false;
        doc.Configure(project, options);
        doc.SelectYears({0, 1});
        doc.WriteColumnHeaders();
        doc.Write({kWell, kPond});
        // Header, title, label, 2001, 2002, label, 2001, 2002.
        ASSERT_EQ(grid.RowCount(), 8);
        // The year cell and the twelve months are coloured alike, which makes 13 cells without
        // totals.
        for (int column = 0; column < 13; ++column) {
            EXPECT_EQ(grid.At(3, column).colour, c.colour2001) << column;
            EXPECT_EQ(grid.At(4, column).colour, c.colour2002) << column;
        }
        // The title is written before any year, so it stays white even when the first year is
        // coloured.
        EXPECT_EQ(grid.At(1, 0).colour, kWhiteCell);
        // The next item's label line keeps the colour of the year before it.
        EXPECT_EQ(grid.At(5, 0).colour, c.colour2002);
        EXPECT_EQ(grid.At(5, 0).text, "Pond A");
    }
}

TEST(OutputDoc, ADailyProjectShownMonthlySumsItsDays) {
    Project project = DailyTwoSites();
    const std::vector<std::string> lines = Lines(
        Export(project, OutputLayout::Standard, {}, {0}, {kWell, kPond, kSelection, kNetImpact}));
    // Section 0: the well pumped 7.5 in June; the pond 8 in January.
    EXPECT_EQ(Cells(lines[2])[6], "-7.5");
    EXPECT_EQ(Cells(lines[4])[1], "8");
    EXPECT_EQ(Cells(lines[6])[1], "8");  // Total of Selection, January
    EXPECT_EQ(Cells(lines[6])[6], "-7.5");
    // Section 1, Net Impact: June -1.625 of the well, rounded halves
    // upwards; January and February the pond's accretion.
    EXPECT_EQ(lines[14], "Net Impact on Stream (ac-ft)");
    // Halves go up, towards the larger number: -1.625 is -162.5 hundredths, which rounds to -162
    // and gives -1.62, not -1.63.
    EXPECT_EQ(lines[15], "2001\t0.75\t1.38\t0\t0\t0\t-1.62\t0\t0\t0\t0\t0\t0");
}

TEST(OutputDoc, ShowHeadersWritesTheExchangeBlocks) {
    Project project = MonthlyTwoSites();
    OutputOptions options;
    options.showHeaders = true;
    const std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::Standard, options, {0, 1}, {kWell, kPond, kNetImpact}));
    EXPECT_EQ(lines[0],
              "2001\t2002\t2001\t2002\tMonthly\tCalendar\tShow in Output\tFormat is <start year>, "
              "<end year>, <start year of historical data>, <end year of historical data> <data "
              "scale: either \"Monthly\" or \"Daily\"> <year type: either \"Calendar\" or "
              "\"Irrigation\" or \"USGS\"> <Output Column 1> <Output Column 2>...");
    EXPECT_EQ(lines[1], "Diversions/Recharge (ac-ft)");
    const std::vector<std::string> well = Cells(lines[2]);
    // Thirteen fixed fields, one flag for the single output column, and a closing text that
    // describes the format. A project with more columns would have more flags.
    ASSERT_EQ(well.size(), 15u);
    // The closing format text is left out of the exact comparison and checked only for the word
    // "format" below.
    EXPECT_EQ(
        std::vector<std::string>(well.begin(), well.end() - 1),
        (std::vector<std::string>{"Well 1", "north field", "120", "Well", "5280.5", "0", "150000",
                                  "0.2", "1500", "0", "0", "0", "alluvial aquifer", "1"}));
    EXPECT_NE(well.back().find("format"), std::string::npos);
    // No label line: the data rows follow the site line.
    EXPECT_EQ(Cells(lines[3])[0], "2001");
    EXPECT_EQ(Cells(lines[5])[0], "Pond A");
    EXPECT_EQ(Cells(lines[5])[3], "Recharge");
    // A summary's block is its label.
    EXPECT_EQ(lines[lines.size() - 3], "Net Impact on Stream (ac-ft)");
}

TEST(OutputDoc, UnitResponseSitesWriteTheirFunctionsInTheBoundaryField) {
    Project project = MonthlyTwoSites();
    project.sites[1].boundaryCondition = BoundaryCondition::Urf;
    // The two functions have different lengths, 3 and 2, so that swapped counts would be noticed.
    project.sites[1].monthlyUrf = {0.5, 0.3, 0.2};
    project.sites[1].dailyUrf = {0.75, 0.25};
    OutputOptions options;
    options.showHeaders = true;
    const std::vector<std::string> lines =
        Lines(Export(project, OutputLayout::SingleColumn, options, {0}, {kPond}));
    // Both functions share one field, each preceded by its number of values: 3 monthly ones, then
    // 2 daily ones. The counts tell a reader where the first function ends. Cell 12 is where other
    // sites have the name of their boundary condition.
    EXPECT_EQ(Cells(lines[3])[12], "URF 3 0.5 0.3 0.2 2 0.75 0.25");
    // Single Column keeps its label line after the block.
    EXPECT_EQ(lines[4], "Pond A");
}

TEST(OutputDoc, AFailedStreamTakesNothing) {
    Project project = MonthlyTwoSites();
    std::ostringstream out;
    // The stream has failed before the document is attached. The calls that follow must run to
    // their end without an error and leave the stream's text empty.
    out.setstate(std::ios::failbit);
    OutputDoc doc;
    doc.AttachStream(out);
    doc.Configure(project, {});
    doc.SelectYears({0, 1});
    doc.WriteColumnHeaders();
    doc.Write({kWell, kPond});
    EXPECT_EQ(out.str(), "");
}

TEST(OutputDoc, ARepeatedPassOnTheSameTableKeepsOnlyTheNewRows) {
    Project project = MonthlyTwoSites();
    MemoryGrid grid;
    OutputOptions options;
    options.showTotals = true;
    {
        // The first document lives only inside this block, while the table outlives it. The second
        // document therefore meets a table that still holds the earlier rows.
        OutputDoc doc;
        doc.AttachGrid(grid);
        doc.Configure(project, options);
        doc.SelectYears({0, 1});
        doc.WriteColumnHeaders();
        doc.Write({kWell, kPond, kSelection});
    }
    // The year, twelve months and two total columns. The table is wider and longer here than the
    // second pass needs, so leftovers would be seen.
    ASSERT_EQ(grid.columns, 15);
    auto doc = MakeOutputDoc(OutputLayout::SingleColumn);
    doc->AttachGrid(grid);
    doc->Configure(project, {});
    doc->SelectYears({0});
    doc->WriteColumnHeaders();
    doc->Write({kNetImpact});
    // Single Column needs just a date and a value, so the table must become narrower as well as
    // lose its old rows.
    EXPECT_EQ(grid.columns, 2);
    const std::vector<std::string> lines = Lines(grid.Text());
    ASSERT_EQ(lines.size(), 1u + 2u + 1u + 12u);  // header, titles, label, months
    EXPECT_EQ(lines[0], "Date\tValue");
    EXPECT_EQ(lines[4], "1/2001\t0.5");
    // Colours belong to the cells, so rows reused from the first pass could keep one. The cells
    // must all be white after the second pass.
    for (const auto& row : grid.rows) {
        for (const auto& cell : row)
            EXPECT_EQ(cell.colour, kWhiteCell);
    }
}

}  // namespace
}  // namespace ruvola
