// The blocks "Show Headers" writes are a text exchange file: read back by
// the text import, an export gives a project with the exported years as its
// whole, measured period, the output columns, and every site with its
// parameters to six significant digits, as the tables write numbers. (That the values read back as
// what the sites pumped, in every year type and scale, is tested with the import, in
// project/import/export_round_trip_test.cpp.)

#include <gtest/gtest.h>

#include <fstream>

#include "common/recording_ui.h"
#include "output/number_cell.h"
#include "output/output_fixtures.h"
#include "project/import/text_import.h"
#include "project/temp_folder.h"

namespace ruvola {
namespace {

Project Imported(const std::string& text) {
    test::TempFolder folder;
    const std::string path = folder.Path("export.txt");
    std::ofstream(path, std::ios::binary) << text;
    Project imported;
    EXPECT_EQ(ImportText(imported, path, false, false), "");
    return imported;
}

// A parameter as it reads back from its six significant digits.
double SixDigits(double value) {
    return std::stod(NumberCellText(value));
}

TEST(ExchangeRoundTrip, TheExportedYearsSitesParametersAndColumnsReadBack) {
    test::RecordingUi ui;
    ScopedUserInterface scope(ui);
    // Years 2001 and 2002 of a project whose record runs 2001 to 2003 with
    // 2003 forecast: the export holds only the two, as measured years.
    std::vector<double> pumped(36, 0.0), depleted(36, 0.25);
    pumped[5] = 12.5;
    Project project = test::ResultsProject(
        TimeUnits::Months, YearType::Calendar, 2001, 2003, 2002,
        {{"Well 1", false, pumped, depleted}, {"Pond A", true, pumped, depleted}});
    Site& well = project.sites[0];
    well.description = "north field";
    well.effectiveSdf = 120.5;
    well.transmissivity = 100000;  // "100000", never "1e+05"
    well.specificYield = 0.123456789;
    well.distanceToStream = 1500.1;
    well.distanceToParallelBoundary = 5280.5;
    well.distanceToPerpendicularBoundary = 300;
    well.useStreamSegment = true;
    well.segmentStart = -1200.5;
    well.segmentEnd = 950;
    well.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    Site& pond = project.sites[1];
    pond.description = "east pond";
    pond.transmissivity = 123456.7;  // "123457"
    pond.specificYield = 0.15;
    pond.distanceToStream = 800;
    pond.boundaryCondition = BoundaryCondition::EffectiveSdf;
    project.customOutputs.Resize(3);
    project.customOutputs.SetLabel(0, "Plan A");
    project.customOutputs.SetLabel(1, "Unused");  // inactive: not exported
    project.customOutputs.SetLabel(2, "Plan B");
    project.customOutputs.SetActive(2, true);
    well.showInOutput = {true, false, true};
    pond.showInOutput = {false, false, true};

    OutputOptions options;
    options.showHeaders = true;
    const std::string text = test::Export(project, OutputLayout::Standard, options, {0, 1}, {0, 1});
    EXPECT_NE(text.find("\tWell\t5280.5\t300\t100000\t0.123457\t1500.1\t1\t-1200.5\t950\t"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\tRecharge\t0\t0\t123457\t0.15\t800\t"), std::string::npos) << text;
    const Project imported = Imported(text);
    EXPECT_EQ(imported.startYear, 2001);
    EXPECT_EQ(imported.endYear, 2002);
    EXPECT_EQ(imported.historicalStartYear, 2001);
    EXPECT_EQ(imported.historicalEndYear, 2002);
    EXPECT_EQ(imported.timeUnits, TimeUnits::Months);
    ASSERT_EQ(imported.customOutputs.Count(), 2);
    EXPECT_EQ(imported.customOutputs.Label(0), "Plan A");
    EXPECT_EQ(imported.customOutputs.Label(1), "Plan B");

    ASSERT_EQ(imported.sites.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const Site& original = project.sites[k];
        const Site& site = imported.sites[k];
        SCOPED_TRACE(original.name);
        EXPECT_EQ(site.name, original.name);
        EXPECT_EQ(site.description, original.description);
        EXPECT_EQ(site.pumpingType, original.pumpingType);
        EXPECT_EQ(site.boundaryCondition, original.boundaryCondition);
        EXPECT_EQ(site.effectiveSdf, SixDigits(original.effectiveSdf));
        EXPECT_EQ(site.transmissivity, SixDigits(original.transmissivity));
        EXPECT_EQ(site.specificYield, SixDigits(original.specificYield));
        EXPECT_EQ(site.distanceToStream, SixDigits(original.distanceToStream));
        EXPECT_EQ(site.distanceToParallelBoundary, SixDigits(original.distanceToParallelBoundary));
        EXPECT_EQ(site.distanceToPerpendicularBoundary,
                  SixDigits(original.distanceToPerpendicularBoundary));
        EXPECT_EQ(site.useStreamSegment, original.useStreamSegment);
        EXPECT_EQ(site.segmentStart, SixDigits(original.segmentStart));
        EXPECT_EQ(site.segmentEnd, SixDigits(original.segmentEnd));
    }
    // June 2001: 12.5 acre-feet pumped by the well (written -12.5) and
    // recharged by the pond, read back as a rate in gallons per minute.
    const double rate = 12.5 * kGallonsPerAcreFoot / kMinutesPerDay / kDaysPerAverageMonth;
    for (const Site& site : imported.sites) {
        EXPECT_NEAR(site.pumpingRecords.GetValue(YearType::Calendar, ValueKind::Month,
                                                 PumpingRecTD::kQ, 2001, 5),
                    rate, 1e-4)
            << site.name;
    }
    EXPECT_EQ(imported.sites[0].showInOutput, (std::vector<bool>{true, true}));
    EXPECT_EQ(imported.sites[1].showInOutput, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

// The streambed and aquitard conditions have no columns on the site line:
// their parameters follow the condition's word and read back with it.
TEST(ExchangeRoundTrip, StreambedConditionsKeepTheirParameters) {
    test::RecordingUi ui;
    ScopedUserInterface scope(ui);
    const std::vector<double> values(12, 1.0);
    Project project =
        test::ResultsProject(TimeUnits::Months, YearType::Calendar, 2001, 2001, 2001,
                             {{"Bed", false, values, values}, {"Aquitard", false, values, values}});
    for (Site& s : project.sites) {
        s.transmissivity = 90000;
        s.specificYield = 0.2;
        s.distanceToStream = 700;
        s.streambedConductance = 0.123456789;
        s.aquitardConductivity = 0.0123456789;
        s.aquitardThickness = 25;
        s.streambedToAquitardBottom = 2.5;
        s.aquitardSpecificYield = 0.15;
        s.streamWidth = 40;
    }
    project.sites[0].boundaryCondition = BoundaryCondition::StreambedResistance;
    project.sites[1].boundaryCondition = BoundaryCondition::LeakyAquitard;
    OutputOptions options;
    options.showHeaders = true;
    const std::string text = test::Export(project, OutputLayout::Standard, options, {0}, {0, 1});
    EXPECT_NE(text.find("\tstreambed resistance 0.123457\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\tleaky aquitard 0.0123457 25 2.5 0.15 40\t"), std::string::npos) << text;
    const Project imported = Imported(text);
    ASSERT_EQ(imported.sites.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const Site& original = project.sites[k];
        const Site& site = imported.sites[k];
        SCOPED_TRACE(original.name);
        EXPECT_EQ(site.boundaryCondition, original.boundaryCondition);
        EXPECT_EQ(site.transmissivity, original.transmissivity);
        if (k == 0) {
            EXPECT_EQ(site.streambedConductance, SixDigits(original.streambedConductance));
        } else {
            EXPECT_EQ(site.aquitardConductivity, SixDigits(original.aquitardConductivity));
            EXPECT_EQ(site.aquitardThickness, original.aquitardThickness);
            EXPECT_EQ(site.streambedToAquitardBottom, original.streambedToAquitardBottom);
            EXPECT_EQ(site.aquitardSpecificYield, original.aquitardSpecificYield);
            EXPECT_EQ(site.streamWidth, original.streamWidth);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// "Trim ID to 1st Group" exports the first group of a name in quotes, which
// the import reads as that shorter name; a name made only of commas is
// exported whole and reads back unchanged.
TEST(ExchangeRoundTrip, TrimmedNamesReadBackAsTheirFirstGroup) {
    test::RecordingUi ui;
    ScopedUserInterface scope(ui);
    const std::vector<double> values(12, 1.0);
    Project project = test::ResultsProject(
        TimeUnits::Months, YearType::Calendar, 2001, 2001, 2001,
        {{",Upper, Lower", false, values, values}, {",,", true, values, values}});
    OutputOptions options;
    options.showHeaders = true;
    options.trimId = true;
    const Project imported =
        Imported(test::Export(project, OutputLayout::Standard, options, {0}, {0, 1}));
    ASSERT_EQ(imported.sites.size(), 2u);
    EXPECT_EQ(imported.sites[0].name, "Upper");
    EXPECT_EQ(imported.sites[1].name, ",,");
}

}  // namespace
}  // namespace ruvola
