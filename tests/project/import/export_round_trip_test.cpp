// An export written with "Show Headers" reads back through the text import
// as a project whose sites pump what the exported sites pumped: wells'
// volumes are written negative and daily lines carry the calendar year of
// their month, and neither may change what is read.

#include <gtest/gtest.h>

#include <cmath>

#include "../../output/output_fixtures.h"
#include "common/recording_ui.h"
#include "import_fixture.h"
#include "project/import/text_import.h"

namespace ruvola {
namespace {

// One export setting to take through the round trip; the units and year type must come back from
// the import unchanged.
struct RoundTripCase {
    TimeUnits units;
    YearType yearType;
    OutputLayout layout;
};

// Calendar storage years 2000..2002: one to three year labels to export.
Project Exported(const RoundTripCase& c) {
    const bool daily = c.units == TimeUnits::Days;
    // 2000 is a leap year, so the daily series has 366 + 365 + 365 = 1096 values; the monthly one
    // has 3 * 12 = 36.
    const int steps = daily ? 366 + 365 + 365 : 36;
    std::vector<double> well(static_cast<size_t>(steps));
    std::vector<double> pond(static_cast<size_t>(steps));
    for (int k = 0; k < steps; ++k) {
        // Runs from 10.5 to 106.5 and repeats every 97 steps, which fits neither months nor years,
        // so values shifted by a month or a year would not match.
        well[static_cast<size_t>(k)] = 10.5 + k % 97;
        // Recharge keeps its sign; a rate below -999 gpm would read as
        // the missing value, so the negative days stay small.
        pond[static_cast<size_t>(k)] = (k % 5 == 0 ? -1 : 1) * (0.25 + k % 4);
    }
    Project p =
        test::ResultsProject(c.units, c.yearType, 2000, 2002, 2002,
                             {{"Well 7, north", false, well, well}, {"Pond", true, pond, pond}});
    // Settings that the pumping values do not reveal; the import can only recover them from the
    // exported headers. The comma in the first site's name must survive as well.
    p.sites[0].effectiveSdf = 120.5;
    p.sites[0].boundaryCondition = BoundaryCondition::NoFlow;
    p.sites[1].boundaryCondition = BoundaryCondition::Urf;
    p.sites[1].monthlyUrf = {0.5, 0.5};
    return p;
}

TEST(ExportRoundTrip, ExportedSitesPumpWhatTheyPumpedWhenImported) {
    const RoundTripCase cases[] = {
        {TimeUnits::Months, YearType::Calendar, OutputLayout::Standard},
        {TimeUnits::Months, YearType::Irrigation, OutputLayout::Standard},
        {TimeUnits::Days, YearType::Irrigation, OutputLayout::Standard},
        {TimeUnits::Days, YearType::USGS, OutputLayout::Standard},
        {TimeUnits::Days, YearType::Calendar, OutputLayout::Standard},
    };
    test::TempFolder folder;
    test::RecordingUi ui;
    // Shared by all cases, so a message raised in one case would also fail the check in those
    // after it.
    ScopedUserInterface scope(ui);
    for (const RoundTripCase& c : cases) {
        const bool daily = c.units == TimeUnits::Days;
        SCOPED_TRACE(std::string(YearTypeName(c.yearType)) + (daily ? " daily" : " monthly"));
        Project source = Exported(c);
        // The export takes year indexes from 0, not labels. With an end year of 2002 and a first
        // label of 2001 there are 2002 - 2001 + 1 = 2 labels, so indexes 0 and 1.
        const int labels = source.endYear - source.DisplayRunStartYear() + 1;
        std::vector<int> years;
        for (int k = 0; k < labels; ++k)
            years.push_back(k);
        OutputOptions options;
        options.daily = daily;
        options.decimalPlaces = -1;
        options.showHeaders = true;
        const std::string text = test::Export(source, c.layout, options, years, {0, 1});
        const std::string path = test::WriteTemp(folder, "export.txt", text);

        Project imported;
        ASSERT_EQ(ImportText(imported, path, false, false), "");
        // The streamed front() is evaluated only when the check fails, that is when there is at
        // least one message, so an empty list does no harm here.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        EXPECT_EQ(imported.viewYearMode, c.yearType);
        EXPECT_EQ(imported.timeUnits, c.units);
        EXPECT_EQ(imported.DisplayStartYear(), source.DisplayRunStartYear());
        EXPECT_EQ(imported.endYear, source.endYear);
        ASSERT_EQ(imported.sites.size(), 2u);
        EXPECT_EQ(imported.sites[0].name, "Well 7, north");
        EXPECT_EQ(imported.sites[0].effectiveSdf, 120.5);
        EXPECT_EQ(imported.sites[0].boundaryCondition, BoundaryCondition::NoFlow);
        EXPECT_EQ(imported.sites[1].pumpingType, PumpingType::Recharge);
        EXPECT_EQ(imported.sites[1].monthlyUrf, (std::vector<double>{0.5, 0.5}));

        const YearType yt = c.yearType;
        const ValueKind kind = daily ? ValueKind::Day : ValueKind::Month;
        int compared = 0;
        for (size_t s = 0; s < 2; ++s) {
            const bool well = s == 0;
            for (int label = imported.DisplayStartYear(); label <= imported.endYear; ++label) {
                for (int m = 0; m < 12; ++m) {
                    // The month index counts from the start of the year type's year, so the
                    // calendar year must be worked out first for February to get the right length.
                    // Monthly data makes a single pass.
                    const int days =
                        daily ? DaysInMonth(m, CalendarYearOfMonth(m, label, yt), yt) : 1;
                    for (int d = 0; d < days; ++d) {
                        // Monthly values are addressed with day -1.
                        const int day = daily ? d : -1;
                        const double pumped = source.sites[s].output.GetValue(
                            yt, kind, OutputDataTD::kVolumePumped, label, m, day);
                        const double read = imported.sites[s].pumpingRecords.GetValue(
                            yt, kind, PumpingRecTD::kVolume, label, m, day);
                        // A well's sign is dropped because export writes its volume negative and
                        // import stores it positive. The pond must keep its sign, negative steps
                        // included.
                        const double want = well ? std::fabs(pumped) : pumped;
                        // The tolerance is relative, about 0.001 for a volume of 100, with a small
                        // fixed part so that a volume of 0 can still match. The first mismatch
                        // ends the test instead of reporting every later day.
                        ASSERT_NEAR(read, want, 1e-5 * std::fabs(want) + 1e-9)
                            << "site " << s << " " << label << " month " << m << " day " << d;
                        ++compared;
                    }
                }
            }
        }
        // Guards against passing with nothing compared, as would happen if the imported period
        // were empty.
        EXPECT_GT(compared, 0);
    }
}

}  // namespace
}  // namespace ruvola
