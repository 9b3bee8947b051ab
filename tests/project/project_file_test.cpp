/*
 * Checks the project file code by writing projects to text, damaging that text and reading it
 * back. The tests start either from a sample project built in memory or from kept data files of
 * older versions. Text goes to the reader as a stream, as a whole string in memory or as a file on
 * disk, and the returned message, the messages shown to the user and the resulting project are
 * compared. The well units live outside the project and are changed by a read, so tests that set
 * them or depend on them hold a guard. Many tests edit the written text by searching for exact
 * lines, so a change of wording in the writer must be followed here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../common/recording_ui.h"
#include "common/well_units.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "temp_folder.h"
#include "well_units_guard.h"

namespace ruvola {
namespace {

using test::ReadFile;
using test::RecordingUi;
using test::TempFolder;
using test::WriteFile;

// Ends in a slash because file names are appended to it directly.
const std::string kData = std::string(RUVOLA_TEST_DATA_DIR) + "/project/";

// Every stored value of an item in flat order.
std::vector<float> Values(const TimeData& series, int item) {
    // Rows are joined in stored order, so comparing two of these lists checks the number of values
    // as well as their order.
    std::vector<float> all;
    for (const auto& row : series.Item(item).years)
        all.insert(all.end(), row.begin(), row.end());
    return all;
}

// Values are compared exactly, with no tolerance, so it suits only series written with enough
// digits. A differing item count ends this helper before the loop asks for an item that one side
// lacks, but the calling test carries on; `what` tells which series failed.
void ExpectSameSeries(const TimeData& a, const TimeData& b, const std::string& what) {
    ASSERT_EQ(a.ItemCount(), b.ItemCount()) << what;
    EXPECT_EQ(a.FirstYear(), b.FirstYear()) << what;
    EXPECT_EQ(a.YearCount(), b.YearCount()) << what;
    for (int item = 0; item < a.ItemCount(); ++item) {
        EXPECT_EQ(a.GetTimeType(item), b.GetTimeType(item)) << what << " item " << item;
        EXPECT_EQ(Values(a, item), Values(b, item)) << what << " item " << item;
    }
}

using test::WellUnitsGuard;

// Writes to memory only, so unlike WriteProject it leaves the project's name alone and needs no
// folder. The text depends on the well units in force at the time of the call.
std::string TextOf(const Project& p) {
    std::ostringstream out;
    WriteProjectText(p, out);
    return out.str();
}

// Nothing is opened on disk: the name P.dsi appears only in messages and, without its extension,
// as the project's name.
std::string ReadText(Project& p, const std::string& text, bool sitesOnly = false) {
    std::istringstream in(text);
    return ReadProjectText(p, in, "P.dsi", sitesOnly);
}

// The common form of the message ends in a line break. Most failures inside the well and recharge
// record blocks come without that line break, so the tests spell those out instead of calling
// this.
std::string ParseError(const std::string& key) {
    return "Parse error looking for '" + key + "=' header in file P.dsi\n";
}

// A monthly Modified project over 2000-2002 with a well and a recharge site,
// three output columns and unit response functions; values chosen so that
// six significant digits are not enough for them.
Project SampleProject() {
    Project p;
    p.displayMode = DisplayMode::Modified;
    // Three years, 2000 to 2002, give 36 months, which is the length of the loops over records
    // below. Changing the span means changing those loops and the counts the tests search for.
    p.startYear = p.historicalStartYear = 2000;
    p.historicalEndYear = 2001;
    p.endYear = 2002;
    // The equals sign inside the label is deliberate test data: the reader must split the line at
    // the first one only and keep the rest.
    p.synthLabel = "average of 2000=2001";
    p.synthMode = ForecastMode::Average;
    p.synthYears = {2000, 2001};
    p.presynthMode = ForecastMode::Cycle;
    p.useAverageDaysPerMonth = true;
    p.urfUsesMonthlyValues = true;
    p.useNewErrorFunction = true;
    p.runStartYear = 2000;
    p.runStartMonth = 3;
    p.runEndYear = 2002;
    p.runIgnoreYear = 2002;
    p.runIgnoreMonth = 5;
    p.useRunIgnoreYear = true;
    // Eight significant digits, so the header's six turn it into 1.23457, which the round trip
    // test expects.
    p.projectedDataMultipliers[4] = 1.2345678;
    p.copyIncludesHeader = true;
    p.customOutputs.Resize(3);
    for (int i = 0; i < 3; ++i) {
        p.customOutputs.SetLabel(i, "Column " + std::to_string(i));
        p.customOutputs.SetDescription(i, "Described = " + std::to_string(i));
        // Only the middle column is off, so flags that were shifted or all set alike would show
        // up.
        p.customOutputs.SetActive(i, i != 1);
    }
    p.SetTimeUnits(TimeUnits::Months);

    p.AddSite("North well", "by the road");
    p.AddSite("Pond", "");
    for (Site& s : p.sites) {
        s.boundaryCondition = BoundaryCondition::Urf;
        // Seven significant digits: at six this becomes 123457, at twenty it comes back as it was.
        // That difference shows which precision a site was written with.
        s.transmissivity = 123456.7;
        s.specificYield = 0.123456789;
        s.distanceToStream = 1500.25;
        s.effectiveSdf = 33.3333333;
        s.useStreamSegment = true;
        s.segmentStart = -120.5;
        s.segmentEnd = 3000.125;
        s.printoutInterval = 3;
        s.cycleCount = 2;
        for (int i = 0; i < 36; ++i) {
            // The series holds floats, and most of these products have no short decimal form, so
            // an exact match after reading needs more than six digits in the file.
            s.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, 0.1234567 * i);
            s.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, 1);
            // Runs through 0 to 4 again and again, so neighbouring records differ and a shift by
            // one record is noticed.
            s.recordMeta.SetValueAt(MetaDataTD::kMeta, i, i % 5);
        }
        // Powers of two are exact in binary, so these lists can be compared with plain equality
        // after a round trip.
        s.monthlyUrf = {0.5, 0.25, 0.125};
        s.showInOutput = {false, true, true};
    }
    Site& well = p.sites[0];
    for (int i = 0; i < 36; ++i) {
        // Starts at 1/3 for the first month and falls to 1/38 for the last, so each month has its
        // own value.
        well.wellRecords.SetValueAt(WellPumpingTD::kQ, i, 1.0 / (i + 3));
        well.wellRecords.SetValueAt(WellPumpingTD::kIsOn, i, i % 31);
        well.wellRecords.SetValueAt(WellPumpingTD::kAppEfficiency, i, 0.7654321);
    }
    Site& pond = p.sites[1];
    // The second site becomes a recharge site, so the sample covers both kinds of record block:
    // wellRecords on the first site, rechargeRecords on this one.
    pond.SetPumpingType(PumpingType::Recharge);
    for (int i = 0; i < 36; ++i) {
        // The added fraction stays between 0 and 1/7, so the whole part of each value is its item
        // number. A value read into the wrong item therefore cannot go unnoticed.
        for (int item = RechargeTD::kInflows; item <= RechargeTD::kDaysEvap; ++item)
            pond.rechargeRecords.SetValueAt(item, i, item + 1.0 / (i + 7));
    }
    // Only this site gets a daily list besides the monthly one, so the files cover a site with one
    // list and a site with both.
    pond.dailyUrf = {1.0};
    return p;
}

// Pins the complete text of a default project, so a changed default, a moved line or even the
// blank after the last multiplier fails here. A project without sites still has one output column,
// and the lists of zero synth years still take an empty line each.
TEST(ProjectFile, NewProjectWritesTheWholeHeaderAndOneColumn) {
    const std::string expected =
        "version=2.9\nstart year=0\nhistorical start year=0\nhistorical end year=0\n"
        "end year=0\nsynth label=\npresynth label=\nsynth mode=0\npresynth mode=0\n"
        "number of synth years=0\n\nnumber of presynth years=0\n\nview year mode=0\n"
        "display mode=0\ntime units=0\nuse average days per month=0\n"
        "URF uses monthly values for daily calculation=0\nuse new error function=0\n"
        "run start=0 0\nrun end=0\nrun ignore year=0 11\nuse run ignore year=0\n"
        "projected data multipliers=1 1 1 1 1 1 1 1 1 1 1 1 \ncopy includes header=0\n"
        "number of sites=0\ncustom output count=1\nlabel=Show in Output\n"
        "descrip=Show in Output\nactive=yes\n";
    EXPECT_EQ(TextOf(Project()), expected);
}

TEST(ProjectFile, Version29WrittenAndReadBackIsTheSameProject) {
    WellUnitsGuard guard;
    // Written with units 1, then set to 2 before the read, so finding 1 afterwards proves that the
    // read took the units from the file.
    SetWellUnits(1);
    TempFolder folder;
    const std::string path = folder.Path("sample.dsi");
    Project written = SampleProject();
    ASSERT_EQ(WriteProject(written, path), "");
    // WriteProject names the project after the path without its extension, and ReadProject does
    // the same below.
    EXPECT_EQ(written.name, folder.Path("sample"));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("synth label=average of 2000=2001\n"), std::string::npos);
    EXPECT_NE(text.find("number of presynth years=0\n\n"), std::string::npos);
    EXPECT_NE(text.find("well pumping units=1\n"), std::string::npos);

    SetWellUnits(2);
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    // ASSERT rather than EXPECT, because the comparisons below index sites and columns that exist
    // only if the read succeeded.
    ASSERT_EQ(ReadProject(p, path, false, false, false), "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(WellUnits(), 1);
    EXPECT_EQ(p.name, folder.Path("sample"));
    EXPECT_EQ(p.startYear, 2000);
    EXPECT_EQ(p.historicalStartYear, 2000);
    EXPECT_EQ(p.historicalEndYear, 2001);
    EXPECT_EQ(p.endYear, 2002);
    EXPECT_EQ(p.synthLabel, "average of 2000=2001");
    EXPECT_EQ(p.presynthLabel, "");
    EXPECT_EQ(p.synthMode, ForecastMode::Average);
    EXPECT_EQ(p.presynthMode, ForecastMode::Cycle);
    EXPECT_EQ(p.synthYears, (std::vector<int>{2000, 2001}));
    EXPECT_TRUE(p.presynthYears.empty());
    EXPECT_EQ(p.displayMode, DisplayMode::Modified);
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
    EXPECT_TRUE(p.useAverageDaysPerMonth);
    EXPECT_TRUE(p.urfUsesMonthlyValues);
    EXPECT_TRUE(p.useNewErrorFunction);
    EXPECT_EQ(p.runStartYear, 2000);
    EXPECT_EQ(p.runStartMonth, 3);
    EXPECT_EQ(p.runEndYear, 2002);
    EXPECT_EQ(p.runIgnoreYear, 2002);
    EXPECT_EQ(p.runIgnoreMonth, 5);
    EXPECT_TRUE(p.useRunIgnoreYear);
    EXPECT_EQ(p.projectedDataMultipliers[4], 1.23457);  // header: six digits
    EXPECT_EQ(p.projectedDataMultipliers[0], 1.0);
    EXPECT_TRUE(p.copyIncludesHeader);
    ASSERT_EQ(p.customOutputs.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.customOutputs.Label(i), written.customOutputs.Label(i));
        EXPECT_EQ(p.customOutputs.Description(i), written.customOutputs.Description(i));
        EXPECT_EQ(p.customOutputs.IsActive(i), i != 1);
    }

    ASSERT_EQ(p.sites.size(), 2u);
    // The first site's parameters are written before the switch to twenty
    // digits; the second site's after it.
    EXPECT_EQ(p.sites[0].transmissivity, 123457.0);
    // The first site's 0.123456789 comes back cut to six digits; the same value in the second site
    // comes back whole.
    EXPECT_EQ(p.sites[0].specificYield, 0.123457);
    EXPECT_EQ(p.sites[1].transmissivity, 123456.7);
    EXPECT_EQ(p.sites[1].specificYield, 0.123456789);
    for (size_t k = 0; k < 2; ++k) {
        const Site& a = written.sites[k];
        const Site& b = p.sites[k];
        const std::string what = "site " + std::to_string(k);
        EXPECT_EQ(b.name, a.name) << what;
        EXPECT_EQ(b.description, a.description) << what;
        EXPECT_EQ(b.pumpingType, a.pumpingType) << what;
        EXPECT_EQ(b.boundaryCondition, a.boundaryCondition) << what;
        EXPECT_EQ(b.useStreamSegment, a.useStreamSegment) << what;
        EXPECT_EQ(b.printoutInterval, 3) << what;
        EXPECT_EQ(b.cycleCount, 2) << what;
        // The first site's 3000.125 was written as 3000.12, a difference of 0.005. The tolerance
        // works out at about 0.03, enough for that loss but not for a wrong value.
        EXPECT_NEAR(b.segmentEnd, a.segmentEnd, 1e-5 * a.segmentEnd) << what;
        EXPECT_EQ(b.timeUnits, TimeUnits::Months) << what;
        EXPECT_EQ(b.showInOutput, a.showInOutput) << what;
        EXPECT_EQ(b.monthlyUrf, a.monthlyUrf) << what;
        EXPECT_EQ(b.dailyUrf, a.dailyUrf) << what;
        // The records match exactly in both sites, although the first site's parameters do not:
        // they are written after the change to twenty digits.
        ExpectSameSeries(a.pumpingRecords, b.pumpingRecords, what + " pumping");
        ExpectSameSeries(a.recordMeta, b.recordMeta, what + " meta");
    }
    ExpectSameSeries(written.sites[0].wellRecords, p.sites[0].wellRecords, "well");
    ExpectSameSeries(written.sites[1].rechargeRecords, p.sites[1].rechargeRecords, "recharge");

    // Written again, the project gives the same file.
    const std::string again = folder.Path("again.dsi");
    // The project read back already holds the rounded parameters, and rounding 123457 to six
    // digits again changes nothing, so the second file must equal the first byte for byte.
    ASSERT_EQ(WriteProject(p, again), "");
    EXPECT_EQ(ReadFile(again), text);
}

// A stream behind its bed or in an aquitard needs the lines only 3.0 has:
// a project with such a site is written as 3.0, every other stays 2.9 for
// the releases that read no further.
TEST(ProjectFile, Version30IsWrittenOnlyForTheStreambedConditionsAndReadsBack) {
    TempFolder folder;
    const std::string path = folder.Path("streambed.dsi");
    Project written = SampleProject();
    // Both sites get all six values, whichever condition they have, with nine significant digits
    // each. The first site then shows the six digit form and the second the full one.
    for (Site& s : written.sites) {
        s.streambedConductance = 0.123456789;
        s.aquitardConductivity = 0.0123456789;
        s.aquitardThickness = 12.3456789;
        s.streambedToAquitardBottom = 1.23456789;
        s.aquitardSpecificYield = 0.0987654321;
        s.streamWidth = 33.3333333;
    }
    written.sites[0].boundaryCondition = BoundaryCondition::StreambedResistance;
    written.sites[1].boundaryCondition = BoundaryCondition::LeakyAquitard;
    ASSERT_EQ(WriteProject(written, path), "");
    const std::string text = ReadFile(path);
    // Twelve characters are the whole first line with its line break, so a version such as 3.01
    // would not pass.
    EXPECT_EQ(text.substr(0, 12), "version=3.0\n");
    // Right after the stream segment, in every site block.
    EXPECT_NE(text.find("length of stream (z1, z2)=-120.5 3000.12\n"
                        "streambed conductance (lambda)=0.123457\n"
                        "aquitard (kprime, bprime, bdouble, sigma, width)=0.0123457 12.3457 "
                        "1.23457 0.0987654 33.3333\nnumber of pumping records=36\n"),
              std::string::npos);
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    ASSERT_EQ(ReadProject(p, path, true, false, false), "");
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(p.sites.size(), 2u);
    EXPECT_EQ(p.sites[0].boundaryCondition, BoundaryCondition::StreambedResistance);
    EXPECT_EQ(p.sites[1].boundaryCondition, BoundaryCondition::LeakyAquitard);
    EXPECT_EQ(p.sites[0].streambedConductance, 0.123457);  // six digits, as the parameters
    EXPECT_EQ(p.sites[0].streamWidth, 33.3333);
    EXPECT_EQ(p.sites[1].streambedConductance, 0.123456789);  // from here on, every digit
    EXPECT_EQ(p.sites[1].aquitardConductivity, 0.0123456789);
    EXPECT_EQ(p.sites[1].aquitardThickness, 12.3456789);
    EXPECT_EQ(p.sites[1].streambedToAquitardBottom, 1.23456789);
    EXPECT_EQ(p.sites[1].aquitardSpecificYield, 0.0987654321);
    EXPECT_EQ(p.sites[1].streamWidth, 33.3333333);
    ExpectSameSeries(written.sites[1].rechargeRecords, p.sites[1].rechargeRecords, "recharge");
    EXPECT_EQ(p.sites[1].dailyUrf, written.sites[1].dailyUrf);  // the URF file still follows
    const std::string again = folder.Path("again.dsi");
    ASSERT_EQ(WriteProject(p, again), "");
    EXPECT_EQ(ReadFile(again), text);

    // Back to other conditions: 2.9, and the streambed values are not written.
    for (Site& s : p.sites)
        s.boundaryCondition = BoundaryCondition::NoFlow;
    // The sites still hold their nonzero streambed values here; only the conditions changed. The
    // version therefore follows from the conditions, not from whether values are present.
    const std::string text29 = TextOf(p);
    EXPECT_EQ(text29.substr(0, 12), "version=2.9\n");
    EXPECT_EQ(text29.find("streambed conductance"), std::string::npos);

    // A 2.9 file cannot hold the values: a site of condition 5 in one (an
    // edited file) reads as now, the condition with its values at 0, which
    // the run then refuses by name.
    std::string edited = TextOf(SampleProject());
    // Twenty characters are the key, the equals sign and one digit. Only the first match is
    // edited, so the second site keeps condition 4.
    edited.replace(edited.find("boundary condition=4"), 20, "boundary condition=5");
    Project old;
    ASSERT_EQ(ReadText(old, edited), "");
    EXPECT_EQ(old.sites[0].boundaryCondition, BoundaryCondition::StreambedResistance);
    EXPECT_EQ(old.sites[0].streambedConductance, 0.0);
}

TEST(ProjectFile, Version30LinesReportTheirOwnParseErrors) {
    Project sample = SampleProject();
    // One such site is enough for version 3.0. The sample leaves the streambed and aquitard values
    // at 0, which is why the aquitard line to be broken reads `=0 0 0 0 0`.
    sample.sites[0].boundaryCondition = BoundaryCondition::LeakyAquitard;
    const std::string text = TextOf(sample);
    const std::string lambda = "streambed conductance (lambda)";
    const std::string aquitard = "aquitard (kprime, bprime, bdouble, sigma, width)";
    const std::string aquitardLine = aquitard + "=0 0 0 0 0\n";
    struct Case {
        std::string from, to;
    };
    const Case cases[] = {
        {lambda + "=", "broken="},
        {aquitardLine, "broken=0 0 0 0 0\n"},
        {aquitardLine, aquitard + "=0 0 0 0\n"},  // a number short
        {aquitardLine, aquitard + "=0 0 x 0 0\n"},
    };
    for (const Case& c : cases) {
        std::string broken = text;
        // The searched text must be present: std::string::replace throws std::out_of_range when
        // handed the result of a failed find, so a reworded line stops the test instead of passing
        // unbroken text.
        broken.replace(broken.find(c.from), c.from.size(), c.to);
        Project p;
        // The expected key follows from the text that was replaced: a start of `aquitard` means
        // the aquitard line, anything else the conductance line. A line that is one number short
        // is reported under its own key, not under that of the next line.
        EXPECT_EQ(ReadText(p, broken),
                  ParseError(c.from.substr(0, 8) == "aquitard" ? aquitard : lambda))
            << c.to;
        // The first site is the one broken, so not even an incomplete site may be left behind, and
        // the second is not reached.
        EXPECT_TRUE(p.sites.empty());
    }
}

// Whatever the writer writes, the reader reads: names and labels of any
// length (an import takes them as they come) save and open again, with
// their unit response lists, which follow the site name line.
TEST(ProjectFile, LongNamesAndLabelsReadBackWhole) {
    // Lengths just below and at ten thousand, and one ten times as long, would reveal a fixed line
    // limit on either side.
    for (const std::size_t length : {9999u, 10000u, 100000u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        const std::string path = folder.Path("long.dsi");
        Project written = SampleProject();
        written.synthLabel = std::string(length, 'L');
        written.sites[0].name = std::string(length, 'n');
        written.sites[0].description = std::string(length, 'd');
        // Differs from the sample's own list, so the check below cannot be met by the usual
        // values.
        written.sites[0].monthlyUrf = {0.25, 0.75};
        ASSERT_EQ(WriteProject(written, path), "");

        RecordingUi ui;
        ScopedUserInterface scope(ui);
        Project read;
        ASSERT_EQ(ReadProject(read, path, true, false, false), "");
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(read.synthLabel, written.synthLabel);
        ASSERT_EQ(read.sites.size(), written.sites.size());
        EXPECT_EQ(read.sites[0].name, written.sites[0].name);
        EXPECT_EQ(read.sites[0].description, written.sites[0].description);
        EXPECT_EQ(read.sites[0].monthlyUrf, written.sites[0].monthlyUrf);
        // The last site comes after all the long lines of the first; its name is right only if the
        // reader was still in step with the file.
        EXPECT_EQ(read.sites.back().name, written.sites.back().name);
    }
}

// The expected historical years and run window equal the project's first and last year, 1990 and
// 1995, with the run's ignore year at the last. A read of so old a file must leave these fields
// usable, not at zero.
TEST(ProjectFile, Version11CrLfOriginalProjectGetsTheDefaults) {
    WellUnitsGuard guard;
    Project p;
    ASSERT_EQ(ReadProject(p, kData + "v1_1_original_crlf.dsi", true, false, false), "");
    EXPECT_EQ(p.name, kData + "v1_1_original_crlf");
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.historicalStartYear, 1990);
    EXPECT_EQ(p.historicalEndYear, 1995);
    EXPECT_EQ(p.runStartYear, 1990);
    EXPECT_EQ(p.runEndYear, 1995);
    EXPECT_EQ(p.runIgnoreYear, 1995);
    EXPECT_EQ(p.displayMode, DisplayMode::Original);
    // The project's own units stay unset here, while the site below falls back to Days; the two
    // are separate fields and can differ.
    EXPECT_EQ(p.timeUnits, TimeUnits::NotSet);
    ASSERT_EQ(p.sites.size(), 1u);
    const Site& s = p.sites[0];
    EXPECT_EQ(s.name, "Old well");  // no CR kept
    EXPECT_EQ(s.description, "first version");
    EXPECT_EQ(s.pumpingType, PumpingType::Irrigation);
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::AlluvialAquifer);
    EXPECT_TRUE(s.computeDepletionForSegment);
    EXPECT_EQ(s.timeUnits, TimeUnits::Days);  // 7 is no unit: Days
    EXPECT_EQ(s.printoutInterval, 5);
    EXPECT_EQ(s.cycleCount, 2);
    // Comparing the whole list also fixes the number of records at two, the second with a rate of
    // 0 and a delt of 20.
    EXPECT_EQ(Values(s.pumpingRecords, PumpingRecTD::kQ), (std::vector<float>{100, 0}));
    EXPECT_EQ(Values(s.pumpingRecords, PumpingRecTD::kDelt), (std::vector<float>{10, 20}));
    EXPECT_EQ(Values(s.recordMeta, MetaDataTD::kMeta), (std::vector<float>{3, 0}));
    EXPECT_EQ(Values(s.wellRecords, WellPumpingTD::kQ), (std::vector<float>{4.5, 0}));
    EXPECT_EQ(Values(s.wellRecords, WellPumpingTD::kIsOn), (std::vector<float>{1, 0}));
    EXPECT_EQ(s.wellRecords.GetValueAt(WellPumpingTD::kAppEfficiency, 0), 0.75);
    EXPECT_EQ(s.showInOutput, std::vector<bool>{true});
    EXPECT_EQ(p.customOutputs.Count(), 1);
}

TEST(ProjectFile, Version14DropsTheNativeYearMode) {
    Project p;
    // Set to another mode first, so Irrigation below must come from the read and not from what the
    // project already held.
    p.viewYearMode = YearType::USGS;
    ASSERT_EQ(ReadProject(p, kData + "v1_4_header.dsi", true, false, false), "");
    EXPECT_EQ(p.viewYearMode, YearType::Irrigation);
    EXPECT_EQ(p.displayMode, DisplayMode::Original);
    EXPECT_EQ(p.historicalStartYear, 1980);
    EXPECT_EQ(p.historicalEndYear, 1985);
    EXPECT_TRUE(p.sites.empty());
}

TEST(ProjectFile, Version18GetsRunWindowDefaultsAndAverageMonthRates) {
    Project p;
    ASSERT_EQ(ReadProject(p, kData + "v1_8_modified_monthly.dsi", true, false, false), "");
    EXPECT_EQ(p.historicalStartYear, p.startYear);
    EXPECT_EQ(p.historicalEndYear, 2000);
    // As with the 1.1 file, the run covers the project's own years and the ignore year is the last
    // of them.
    EXPECT_EQ(p.runStartYear, 2000);
    EXPECT_EQ(p.runEndYear, 2001);
    EXPECT_EQ(p.runIgnoreYear, 2001);
    EXPECT_EQ(p.runStartMonth, 0);
    // Another label with an equals sign, this time with blanks around it, which must be kept.
    EXPECT_EQ(p.synthLabel, "post = average");
    EXPECT_EQ(p.synthYears, std::vector<int>{2000});
    EXPECT_TRUE(p.useAverageDaysPerMonth);
    for (double m : p.projectedDataMultipliers)
        EXPECT_EQ(m, 1.0);
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
    ASSERT_EQ(p.sites.size(), 1u);
    const PumpingRecTD& rec = p.sites[0].pumpingRecords;
    EXPECT_EQ(rec.YearCount(), 2);
    // Before 2.6 a monthly q is the rate of an average month: scaled to the
    // month's days (January 31, February 2000 29). The missing March stays
    // missing and becomes 0 like every missing rate; unread months are 0.
    EXPECT_FLOAT_EQ(rec.GetValueAt(PumpingRecTD::kQ, 0), 31.0f);
    // Compared with the float tolerance of a few units in the last place, because scaling a rate
    // to the days of a month can leave a rounding error.
    EXPECT_FLOAT_EQ(rec.GetValueAt(PumpingRecTD::kQ, 1), 29.0f);
    EXPECT_EQ(rec.GetValueAt(PumpingRecTD::kQ, 2), 0.0);
    // Index 23 is December of the second year, the last month the two years hold.
    EXPECT_EQ(rec.GetValueAt(PumpingRecTD::kQ, 23), 0.0);
    EXPECT_EQ(p.sites[0].showInOutput, std::vector<bool>{true});
}

TEST(ProjectFile, ShowInOutputWordBeforeAndFrom23) {
    // Both files hold the same site with "show in output=no" and a pumping
    // type "Irrigation" (capital I: a recharge site).
    RecordingUi ui;
    // Collects what would be shown to the user across both reads; the test ends by requiring that
    // neither showed anything.
    ScopedUserInterface scope(ui);
    Project v22;
    ASSERT_EQ(ReadProject(v22, kData + "v2_2_show_in_output.dsi", true, false, false), "");
    ASSERT_EQ(v22.sites.size(), 1u);
    EXPECT_EQ(v22.sites[0].pumpingType, PumpingType::Recharge);
    EXPECT_EQ(v22.sites[0].showInOutput, std::vector<bool>{false});
    EXPECT_EQ(v22.projectedDataMultipliers[4], 1.5);
    EXPECT_EQ(v22.sites[0].effectiveSdf, 45.5);
    EXPECT_TRUE(v22.sites[0].useStreamSegment);
    // A segment may start at a negative position: the sign is part of the value and must survive
    // the read.
    EXPECT_EQ(v22.sites[0].segmentStart, -100);
    EXPECT_EQ(v22.sites[0].segmentEnd, 250);
    const RechargeTD& r = v22.sites[0].rechargeRecords;
    EXPECT_EQ(r.GetValueAt(RechargeTD::kInflows, 0), 10);
    EXPECT_EQ(r.GetValueAt(RechargeTD::kOutflows, 0), 2);
    EXPECT_EQ(r.GetValueAt(RechargeTD::kDaysEvap, 0), 4);

    Project v23;
    ASSERT_EQ(ReadProject(v23, kData + "v2_3_show_in_output.dsi", true, false, false), "");
    ASSERT_EQ(v23.sites.size(), 1u);
    // The same word that gave a single false flag in the 2.2 file does not decide here: there is
    // one flag for each of the two columns, and the first is true.
    EXPECT_EQ(v23.sites[0].showInOutput, (std::vector<bool>{true, false}));
    ASSERT_EQ(v23.customOutputs.Count(), 2);
    EXPECT_EQ(v23.customOutputs.Label(1), "None");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ProjectFile, NonCalendarYearTypeBlanksMonthsOutsideTheWaterYears) {
    Project p;
    ASSERT_EQ(ReadProject(p, kData + "v2_6_irrigation_year.dsi", true, false, false), "");
    EXPECT_TRUE(p.copyIncludesHeader);
    EXPECT_EQ(p.viewYearMode, YearType::Irrigation);
    ASSERT_EQ(p.sites.size(), 1u);
    const std::vector<float> q = Values(p.sites[0].pumpingRecords, PumpingRecTD::kQ);
    ASSERT_EQ(q.size(), 24u);
    // Two calendar years, index 0 being January 2000. Index 9 is October 2000 and blank, 10 is
    // November 2000 and kept; 21 is October 2001 and kept, 22 is November 2001 and blank.
    for (int i = 0; i < 24; ++i) {
        // Irrigation year 2001 runs from November 2000 to October 2001.
        const bool outside = i < 10 || i > 21;
        // A kept month holds its index plus one, so month 10 must read 11: the values are blanked
        // in place and not moved. Blanked months stay missing here, whereas the 1.8 test sees
        // missing rates become 0.
        EXPECT_EQ(q[static_cast<size_t>(i)], outside ? kMissingValue : i + 1) << i;
    }
}

TEST(ProjectFile, Before28TheUrfFileHoldsTheListOfTheTimeUnits) {
    Project p;
    ASSERT_EQ(ReadProject(p, kData + "v2_7_daily_urf.dsi", true, false, false), "");
    ASSERT_EQ(p.sites.size(), 2u);
    EXPECT_EQ(p.timeUnits, TimeUnits::Days);
    EXPECT_EQ(p.sites[0].dailyUrf, (std::vector<double>{0.5, 0.3, 0.2}));
    // With Days as the units, the single list goes to the daily field and the monthly one must
    // stay empty.
    EXPECT_TRUE(p.sites[0].monthlyUrf.empty());
    EXPECT_EQ(p.sites[1].dailyUrf, std::vector<double>{1});
}

TEST(ProjectFile, NewerVersionIsRefusedAndOnlyTheNameChanges) {
    Project p;
    p.startYear = 1999;
    // The refusal comes before the settings are read: the start year stays at 1999 although the
    // text says 2000. The name is already set by then.
    EXPECT_EQ(ReadText(p, "version=3.1\nstart year=2000\nnumber of sites=0\n"),
              "Error: the input file has a version number that is newer than the program "
              "version.  Please update the software by clicking \"Check for Updates\" in the "
              "help menu.");
    EXPECT_EQ(p.name, "P");
    EXPECT_EQ(p.startYear, 1999);
    // Requires the same answer for 3.01 as for 4, so a version only slightly newer than 3.0 must
    // not be rounded down and accepted.
    EXPECT_EQ(ReadText(p, "version=3.01\n"), ReadText(p, "version=4\n"));
    EXPECT_EQ(ReadText(p, "versio=2.9\n"), ParseError("version"));
}

// Breaking one key of a written file reports that key.
TEST(ProjectFile, EveryKeyReportsItsOwnParseError) {
    // The sample is split into two projects of one site each. The site whose block is broken is
    // then always the first, so the project must end with no sites whichever line fails.
    Project well = SampleProject();
    well.sites.resize(1);
    Project pond = SampleProject();
    pond.sites.erase(pond.sites.begin());
    const std::string wellText = TextOf(well);
    const std::string pondText = TextOf(pond);

    struct Case {
        const std::string* text;
        std::string line;  // the start of the line to break
        int occurrence;    // which line starting so (0 = the first)
        std::string expected;
    };
    // The four block headers, for well and recharge sites. Their messages are written out in the
    // table because they carry no line break at the end, unlike those from ParseError.
    const std::string w = "well pumping recs (daily/monthly)";
    const std::string wm = "well pumping recs (monthly)";
    const std::string r = "recharge recs (daily/monthly)";
    const std::string rm = "recharge recs (monthly)";
    // The key in a message is not always the text in the file: `display mode` is reported as
    // `display` and `delt,q,meta` as `delt,q`. A broken well pumping units line is reported under
    // the block header that follows it. Occurrence 1 of `time units` is the site's line, as 0 is
    // the project's, and occurrence 35 of `app efficiency` is the last of the 36 months.
    const std::vector<Case> cases = {
        {&wellText, "start year", 0, ParseError("start year")},
        {&wellText, "historical start year", 0, ParseError("historical start year")},
        {&wellText, "historical end year", 0, ParseError("historical end year")},
        {&wellText, "end year", 0, ParseError("end year")},
        {&wellText, "synth label", 0, ParseError("synth label")},
        {&wellText, "presynth label", 0, ParseError("presynth label")},
        {&wellText, "synth mode", 0, ParseError("synth mode")},
        {&wellText, "presynth mode", 0, ParseError("presynth mode")},
        {&wellText, "number of synth years", 0, ParseError("number of synth years")},
        {&wellText, "number of presynth years", 0, ParseError("number of presynth years")},
        {&wellText, "view year mode", 0, ParseError("view year mode")},
        {&wellText, "display mode", 0, ParseError("display")},
        {&wellText, "time units", 0, ParseError("time units")},
        {&wellText, "use average days per month", 0, ParseError("use average days per month")},
        {&wellText, "URF uses", 0, ParseError("URF uses monthly values for daily calculation")},
        {&wellText, "use new error function", 0, ParseError("use new error function")},
        {&wellText, "run start", 0, ParseError("run start")},
        {&wellText, "run end", 0, ParseError("run end")},
        {&wellText, "run ignore year", 0, ParseError("run ignore year")},
        {&wellText, "use run ignore year", 0, ParseError("use run ignore year")},
        {&wellText, "projected data", 0, ParseError("projected data multipliers")},
        {&wellText, "copy includes header", 0, ParseError("copy includes header")},
        {&wellText, "number of sites", 0, ParseError("number of sites")},
        {&wellText, "header1", 0, ParseError("header1")},
        {&wellText, "header2", 0, ParseError("header2")},
        {&wellText, "pumping type", 0, ParseError("pumping type")},
        {&wellText, "boundary condition", 0, ParseError("boundary condition")},
        {&wellText, "compute depletion", 0, ParseError("compute depletion for segment")},
        {&wellText, "transmissivity", 0, ParseError("transmissivity (tr)")},
        {&wellText, "specific yield", 0, ParseError("specific yield (s)")},
        {&wellText, "distance from well", 0, ParseError("distance from well to stream (dxx)")},
        {&wellText, "time units", 1, ParseError("time units")},
        {&wellText, "number of time units", 0,
         ParseError("number of time units between printouts (tbp)")},
        {&wellText, "number of cycles", 0,
         ParseError("number of cycles (seasons) to be simulated (nc)")},
        {&wellText, "effective sdf", 0, ParseError("effective sdf")},
        {&wellText, "distance from the stream", 0,
         ParseError("distance from the stream to the parallel impermeable boundary (w)")},
        {&wellText, "distance between", 0,
         ParseError("distance between well and no flow boundary (b)")},
        {&wellText, "calculate depletion", 0,
         ParseError("calculate depletion for segment of stream (zzseg)")},
        {&wellText, "length of stream", 0, ParseError("length of stream (z1, z2)")},
        {&wellText, "number of pumping records", 0, ParseError("number of pumping records")},
        {&wellText, "delt,q,meta", 7, ParseError("delt,q")},
        {&wellText, "well pumping units", 0,
         "Parse error looking for '" + w + "=' header in file P.dsi"},
        {&wellText, w, 0, "Parse error looking for '" + w + "=' header in file P.dsi"},
        {&wellText, "q, is on", 3, "Parse error looking for 'q, is on=' in file P.dsi"},
        {&wellText, wm, 0, "Parse error looking for '" + wm + "=' header in file P.dsi"},
        {&wellText, "app efficiency", 35,
         "Parse error looking for 'app efficiency=' in file P.dsi"},
        {&pondText, r, 0, "Parse error looking for '" + r + "=' header in file P.dsi"},
        {&pondText, "inflows, outflows", 0,
         "Parse error looking for 'inflows, outflows=' in file P.dsi"},
        {&pondText, rm, 0, "Parse error looking for '" + rm + "=' header in file P.dsi"},
        {&pondText, "EOMstorage", 2,
         "Parse error looking for 'EOMstorage, acres, pond_evap, days_evap=' in file P.dsi"},
    };
    for (const Case& c : cases) {
        std::string text = *c.text;
        size_t at = 0;
        for (int k = 0; k <= c.occurrence; ++k) {
            // The line break in front ties the match to the start of a line. Without it, `end
            // year` would be found inside `historical end year` and the wrong line would be
            // broken.
            at = text.find("\n" + c.line, k == 0 ? 0 : at + 1);
            ASSERT_NE(at, std::string::npos) << c.line;
        }
        // Skips the line break and replaces only the key's start, so `start year=2000` becomes
        // `broken=2000` and the lines around it stay as they were.
        text.replace(at + 1, c.line.size(), "broken");
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        Project p;
        EXPECT_EQ(ReadText(p, text), c.expected) << c.line;
        // The record blocks' failures are also shown; the rest only returned.
        const bool shown = c.expected.find("header in file") == std::string::npos ||
                           c.expected.find("recs (") != std::string::npos;
        // A failure that is shown must appear exactly once and with the same words as the returned
        // message; for the others the list must be empty.
        EXPECT_EQ(ui.messages,
                  shown ? std::vector<std::string>{c.expected} : std::vector<std::string>{})
            << c.line;
        EXPECT_TRUE(p.sites.empty()) << c.line;  // the broken site is abandoned
    }
}

TEST(ProjectFile, BadCountsAreParseErrorsOfTheirKey) {
    const Project sample = SampleProject();
    const std::string text = TextOf(sample);
    // Gives a copy of the text with the value of the first such line replaced. The match begins at
    // the line break, so the value starts two characters beyond the key's length, one for the
    // break and one for the equals sign; it ends before the next break.
    const auto with = [&](const std::string& line, const std::string& value) {
        const size_t at = text.find("\n" + line + "=") + line.size() + 2;
        return text.substr(0, at) + value + text.substr(text.find('\n', at));
    };
    struct Case {
        std::string line;
        std::string value;
        std::string expected;
    };
    // Negative and huge counts must be refused under their own key. 37 records are one more than
    // the 36 months of the three years. A start year of -5 is reported under `end year`, the key
    // where the span of both years fails, and a run end of 3000 lies beyond the project's last
    // year 2002.
    const std::vector<Case> cases = {
        {"number of sites", "-1", ParseError("number of sites")},
        {"number of sites", "2000000000", ParseError("number of sites")},
        {"number of synth years", "-2", ParseError("number of synth years")},
        {"number of presynth years", "99999999", ParseError("number of presynth years")},
        {"number of pumping records", "-1", ParseError("number of pumping records")},
        {"number of pumping records", "37", ParseError("number of pumping records")},
        {"well pumping recs (monthly)", "2147483647",
         "Parse error looking for 'well pumping recs (monthly)=' in file P.dsi"},
        {"start year", "-5", ParseError("end year")},
        {"end year", "1000000", ParseError("end year")},
        {"run end", "3000", ParseError("run end")},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        Project p;
        EXPECT_EQ(ReadText(p, with(c.line, c.value)), c.expected) << c.line << "=" << c.value;
    }
}

TEST(ProjectFile, DamagedOutputFlagsCostOnlyTheFlags) {
    std::string text = TextOf(SampleProject());
    // The first site's third flag line loses its key.
    size_t at = text.find("Output value=");
    // Each site has three flag lines, so the third match in the text is the first site's last one.
    // Every search starts one past the previous match so as not to find it again.
    at = text.find("Output value=", at + 1);
    at = text.find("Output value=", at + 1);
    text.replace(at, 12, "Output");
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    EXPECT_EQ(ReadText(p, text), "");
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "Parse error looking for 'Output value' header in file P.dsi"});
    ASSERT_EQ(p.sites.size(), 2u);
    // The two flags read before the damage are kept and the third is false. The second site has
    // all its flags, so reading resumed at the right place.
    EXPECT_EQ(p.sites[0].showInOutput, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.sites[1].showInOutput, (std::vector<bool>{false, true, true}));

    // A negative count is refused the same way.
    text = TextOf(SampleProject());
    // The search from the end finds the last site's count; the columns that follow the sites do
    // not contain this line.
    at = text.rfind("Number of output values=3");
    text.replace(at, 25, "Number of output values=-3");
    // The same recorder is used for both reads, so the first message has to go before the second
    // is checked.
    ui.messages.clear();
    Project q;
    EXPECT_EQ(ReadText(q, text), "");
    EXPECT_EQ(ui.messages[0],
              "Parse error looking for 'Number of output values' header in file P.dsi");
    EXPECT_EQ(q.sites.size(), 2u);
}

TEST(ProjectFile, OutputColumnsFailureIsShownAndTheLoadGoesOn) {
    std::string text = TextOf(SampleProject());
    // The block stops after the second label line.
    text = text.substr(0, text.find("descrip=Described = 1"));
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    // The columns are the last block of the text, after the sites, so the cut costs neither of
    // them and the read still succeeds.
    EXPECT_EQ(ReadText(p, text), "");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Failed to read custom output."});
    // The count was read before the cut, so all three columns exist. The second has its label but
    // an empty description.
    ASSERT_EQ(p.customOutputs.Count(), 3);
    EXPECT_EQ(p.customOutputs.Label(1), "Column 1");
    EXPECT_EQ(p.customOutputs.Description(1), "");
    ASSERT_EQ(p.sites.size(), 2u);
    EXPECT_EQ(p.sites[0].showInOutput.size(), 3u);
}

// Whether a read took in all of the file: what a caller needs to know before
// it saves the project over that file.
TEST(ProjectFile, ReadTellsWhetherTheWholeFileWasRead) {
    WellUnitsGuard guard;
    const std::string full = TextOf(SampleProject());
    std::string flags = full;  // the first site's third flag line loses its key
    size_t at = flags.find("Output value=");
    // Nested searches reach the third match: the inner one finds the second, the outer one goes on
    // from there.
    at = flags.find("Output value=", flags.find("Output value=", at + 1) + 1);
    flags.replace(at, 12, "Output");
    struct Case {
        const char* what;
        std::string text;
        bool failed;
    };
    // Damaged flags and cut columns are the telling cases: the read returns no message, yet not
    // everything was taken in. An empty answer is therefore not enough to conclude that the file
    // may be written over.
    const Case cases[] = {
        {"whole", full, false},
        {"second site cut", full.substr(0, full.find("header1=Pond") + 20), true},
        {"damaged output flags", flags, false},
        {"output columns cut", full.substr(0, full.find("descrip=Described = 1")), false},
        {"newer version", "version=3.1\n", true},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        Project p;
        ProjectFileInfo info;
        // Set to true beforehand, so a false below must have been stored by the read itself.
        info.whole = true;
        std::istringstream in(c.text);
        EXPECT_EQ(ReadProjectText(p, in, "P.dsi", false, &info).empty(), !c.failed) << c.what;
        EXPECT_EQ(info.whole, std::string(c.what) == "whole") << c.what;
    }

    // ReadProject passes it on for a project file; a model output file
    // counts as read.
    TempFolder folder;
    const std::string path = folder.Path("cut.dsi");
    // Cut exactly before the second site's name line. The first site is complete and is kept, but
    // the header promises two, so the read fails.
    WriteFile(path, full.substr(0, full.find("header1=Pond")));
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    ProjectFileInfo info;
    EXPECT_NE(ReadProject(p, path, true, false, false, &info), "");
    EXPECT_FALSE(info.whole);
    EXPECT_EQ(p.sites.size(), 1u);
    // The info still holds false from the cut file, so the true expected next must be set by this
    // read.
    WriteFile(path, full);
    EXPECT_EQ(ReadProject(p, path, true, false, false, &info), "");
    EXPECT_TRUE(info.whole);
    // No such model output file exists in the folder, yet the answer is empty and the read counts
    // as whole.
    EXPECT_EQ(ReadProject(p, folder.Path("cut.dso"), false, false, false, &info), "");
    EXPECT_TRUE(info.whole);
}

TEST(ProjectFile, SitesOnlyKeepsTheSettingsAndStopsAtTheEnd) {
    Project p;
    p.startYear = 1900;
    p.synthLabel = "mine";
    const std::string text = TextOf(SampleProject());
    // Only sites are taken from the text, so the project must already have the display mode and
    // the years 2000 to 2002 that the records were written for.
    p.displayMode = DisplayMode::Modified;
    p.startYear = 2000;
    p.endYear = 2002;
    EXPECT_EQ(ReadText(p, text, true), "");
    EXPECT_EQ(p.synthLabel, "mine");
    EXPECT_EQ(p.sites.size(), 2u);
    // The time units are the exception: they do come from the file even when only the sites are
    // read.
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);

    // Before 2.5 no line marks the end of the header: the search ends with
    // the input.
    Project q;
    EXPECT_EQ(ReadText(q, "version=2.4\nstart year=2000\nnumber of sites=0\n", true),
              ParseError("number of sites"));
}

TEST(ProjectFile, DispatchByExtension) {
    TempFolder folder;
    Project p;
    EXPECT_EQ(ReadProject(p, folder.Path("missing.dso"), false, false, false), "");
    // The system's own wording for a missing file, which follows the path in each message.
    const std::string missing = " (No such file or directory)\n";
    EXPECT_EQ(ReadProject(p, folder.Path("missing.dsi"), false, false, false),
              "Unable to open project file " + folder.Path("missing.dsi") + missing);
    // The importers answer for their files, each calling it by its kind.
    EXPECT_EQ(ReadProject(p, folder.Path("data.txt"), false, false, false),
              "Unable to open text file " + folder.Path("data.txt") + missing);
    EXPECT_EQ(ReadProject(p, folder.Path("old.sdf"), false, false, false),
              "Unable to open Ambrel file " + folder.Path("old.sdf") + missing);
    // None of these calls may name the project, neither the failed opens nor the model output file
    // that gave no error.
    EXPECT_TRUE(p.name.empty());
}

TEST(ProjectFile, ModifiedSitesHoldOnlyDailyOrMonthlyRecords) {
    std::string text = TextOf(SampleProject());
    // The search starts at the first site's name line, because the project header has a `time
    // units` line of its own that must stay intact.
    const size_t at = text.find("\ntime units=2", text.find("header1"));
    // 2 is the number written for Months; 1 stands for neither days nor months, so the site is
    // refused although the project's units are still fine.
    text.replace(at, 13, "\ntime units=1");
    Project p;
    EXPECT_EQ(ReadText(p, text), ParseError("time units"));
}

// What a read of a project file's text gives: its answer, what it says it
// read, the messages it showed, the well units it left and the project.
struct ReadOutcome {
    std::string message;
    float version = 0;
    bool whole = false;
    // How many threads the read reports for the sites; 1 means they were read one after the other.
    int siteThreads = 0;
    std::vector<std::string> shown;
    int wellUnits = 0;
    // The project as the writer puts it, so two projects can be compared as one string without
    // going through the fields.
    std::string project;
};

ReadOutcome ReadWithThreads(const std::string& text, bool sitesOnly, int threads) {
    WellUnitsGuard guard;
    SetWellUnits(7);  // shows whether a read sets them
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    Project p;
    ProjectFileInfo info;
    ReadOutcome outcome;
    // The last argument is how many threads the read is asked to use; what it really used comes
    // back in the info and can be fewer.
    outcome.message = ReadProjectMemory(p, text, "P.dsi", sitesOnly, &info, threads);
    outcome.version = info.version;
    outcome.whole = info.whole;
    outcome.siteThreads = info.siteThreads;
    outcome.shown = ui.messages;
    outcome.wellUnits = WellUnits();
    // Must be taken before the guard goes out of scope, because the written text includes the well
    // units that the read left behind.
    outcome.project = TextOf(p);
    return outcome;
}

// Replaces the `nth` (from 0) occurrence of `what` in `text`.
std::string ReplaceNth(std::string text, const std::string& what, const std::string& with,
                       int nth) {
    std::size_t at = text.find(what);
    // The loop has to stop at npos: adding one to it wraps to 0, and the search would start again
    // from the beginning. With too few matches the text is returned unchanged.
    for (int i = 0; i < nth && at != std::string::npos; ++i)
        at = text.find(what, at + 1);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(ProjectFile, SitesReadAtOnceGiveWhatTheyGiveOneAfterTheOther) {
    Project sample = SampleProject();
    // The two sites of the sample plus three rounds of two copies make eight, alternating between
    // well and recharge.
    for (int copy = 0; copy < 3; ++copy) {
        sample.sites.push_back(sample.sites[0]);
        sample.sites.back().name = "Well " + std::to_string(copy);
        sample.sites.push_back(sample.sites[1]);
    }
    const std::string text = TextOf(sample);  // eight sites
    std::string crlf;
    // Puts a carriage return before each line feed, so the text differs from the plain one only in
    // its line ends.
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    struct Case {
        const char* name;
        std::string text;
        bool atOnce;  // whether the sites can be read at once
    };
    // The cases marked false have a site block, or something between two blocks, that forces
    // reading in order; they must still give the same result. With three flags a site, flag 7
    // counted from 0 is the second one of the third site. More blocks than the header counts do
    // not prevent reading at once.
    std::vector<Case> cases = {
        {"plain", text, true},
        {"CR LF line ends", crlf, true},
        {"each well names its units",
         ReplaceNth(ReplaceNth(text, "well pumping units=2", "well pumping units=0", 1),
                    "well pumping units=2", "well pumping units=1", 3),
         true},
        {"blank lines and words between sites",
         ReplaceNth(text, "\nheader1=", "\n\n  stray words\n\nheader1=", 3), true},
        {"a key between sites", ReplaceNth(text, "\nheader1=", "\nstray=1\nheader1=", 3), false},
        {"a site name line inside a site",
         ReplaceNth(text, "\npumping type=", "\nheader1=bogus\npumping type=", 4), false},
        {"damaged output flags", ReplaceNth(text, "Output value=", "Output valu=", 7), false},
        {"too few records",
         ReplaceNth(text, "number of pumping records=36", "number of pumping records=40", 5),
         false},
        {"cut short in the last site", text.substr(0, text.rfind("app efficiency=")), false},
        {"more site blocks than sites",
         ReplaceNth(text, "number of sites=8", "number of sites=5", 0), true},
    };
    // The kept fuzz inputs, whatever they hold.
    const std::filesystem::path corpus = kData + "corpus";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = ReadFile(entry.path().string());
        // Takes the text up to the first form feed, or all of it if there is none. The false given
        // here is not checked, as the threads used for a corpus input are left open.
        cases.push_back({"corpus", bytes.substr(0, bytes.find('\f')), false});
    }
    for (const Case& c : cases) {
        for (const bool sitesOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sitesOnly ? ", sites only" : ""));
            // One thread gives the reference. Three are fewer than the eight sites, so a thread
            // has to take more than one site and the results must still come together in file
            // order.
            const ReadOutcome apart = ReadWithThreads(c.text, sitesOnly, 1);
            const ReadOutcome atOnce = ReadWithThreads(c.text, sitesOnly, 3);
            EXPECT_EQ(atOnce.message, apart.message);
            EXPECT_EQ(atOnce.version, apart.version);
            EXPECT_EQ(atOnce.whole, apart.whole);
            // The messages are compared as an ordered list: a failure may be shown neither twice
            // nor in another order because the sites were read at once.
            EXPECT_EQ(atOnce.shown, apart.shown);
            EXPECT_EQ(atOnce.wellUnits, apart.wellUnits);
            EXPECT_EQ(atOnce.project, apart.project);
            EXPECT_EQ(apart.siteThreads, 1);
            // Checks that the fast way was really taken where it can be. Without this, a reader
            // that always fell back to one thread would pass all the comparisons above.
            if (std::string(c.name) != "corpus") {
                EXPECT_EQ(atOnce.siteThreads > 1, c.atOnce);
            }
        }
    }
}

// Replaces the whole `nth` (from 0) line that starts with `prefix`.
std::string ReplaceLine(std::string text, const std::string& prefix, int nth,
                        const std::string& line) {
    // Searching with the line break in front means the first line of the text can never match.
    std::size_t at = text.find("\n" + prefix);
    for (int i = 0; i < nth && at != std::string::npos; ++i)
        at = text.find("\n" + prefix, at + 1);
    // With fewer lines than asked for, the text comes back unchanged; the caller checks for that.
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at + 1);
    // Replaces what lies between the two line breaks and keeps both. If the line is the last and
    // has no break, the count is far too large and std::string::replace stops at the end of the
    // text.
    text.replace(at + 1, end - at - 1, line);
    return text;
}

// Record lines are parsed in place when the whole text is in memory; lines
// in any other form than the one written must read as the stream reads them.
TEST(ProjectFile, RecordLinesReadInPlaceGiveWhatTheStreamGives) {
    const std::string text = TextOf(SampleProject());
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    struct Case {
        const char* prefix;
        const char* line;
    };
    // Forms the writer does not use: a plus sign, an exponent, a missing digit beside the point,
    // tabs, letters after a number, numbers run together, a record spread over two lines.
    // 99999999999 is beyond a 32-bit integer, 1e400 beyond a double, and 1e-320 is below the
    // smallest normal double. No result is prescribed, only that both ways of reading agree.
    const Case cases[] = {
        {"delt,q,meta=", "delt,q,meta=1 +5 0"},
        {"delt,q,meta=", "delt,q,meta=1 5E+1 0"},
        {"delt,q,meta=", "delt,q,meta=1 .5 0"},
        {"delt,q,meta=", "delt,q,meta=1 5. 0"},
        {"delt,q,meta=", "delt,q,meta=\t1\t 5  -0"},
        {"delt,q,meta=", "delt,q,meta=1 5 0x"},
        {"delt,q,meta=", "delt,q,meta=1 5-2 0"},
        {"delt,q,meta=", "delt,q,meta=99999999999 5 0"},
        {"delt,q,meta=", "delt,q,meta=1.5 5 0"},
        {"delt,q,meta=", "delt,q=1 5 0"},
        {"delt,q,meta=", "delt,q,meta=1\n5 0"},
        {"delt,q,meta=", "delt,q,meta=1 5e"},
        {"q, is on=", "q, is on=1e400 1"},
        {"q, is on=", "q, is on=-2.5e-3 0"},
        {"q, is on=", "q, is on=3 1.0"},
        {"inflows, outflows=", "inflows, outflows=1-2 3"},
        {"inflows, outflows=", "inflows, outflows=-0 1e-320"},
    };
    std::vector<std::pair<std::string, std::string>> texts = {{"plain", text}, {"CR LF", crlf}};
    for (const Case& c : cases) {
        // The second such line is replaced, so one ordinary record has been read before the odd
        // one.
        texts.push_back({c.line, ReplaceLine(text, c.prefix, 1, c.line)});
        // Makes sure the line was really replaced; otherwise the case would only repeat the plain
        // text.
        EXPECT_NE(texts.back().second, text) << c.line;
    }
    for (const auto& [name, t] : texts) {
        SCOPED_TRACE(name);
        // One thread, so that the parsing in place is compared by itself, apart from reading sites
        // at once.
        const ReadOutcome inPlace = ReadWithThreads(t, false, 1);
        WellUnitsGuard guard;
        // The same starting value as in ReadWithThreads. If a read fails before it reaches a units
        // line, 7 remains on both sides and the project texts can still be equal.
        SetWellUnits(7);
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        Project p;
        // ReadText goes through a string stream, so this is the reference the in-memory read is
        // held to: the same answer, the same messages and the same project.
        EXPECT_EQ(inPlace.message, ReadText(p, t));
        EXPECT_EQ(inPlace.shown, ui.messages);
        EXPECT_EQ(inPlace.project, TextOf(p));
    }
}

}  // namespace
}  // namespace ruvola
