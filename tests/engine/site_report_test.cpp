#include "engine/site_report.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "engine/erfc_pair.h"
#include "engine/run_site.h"
#include "engine/site_fixtures.h"

namespace ruvola {
namespace {

// 100 gallons per minute for two weeks, then a week off; an effective SDF of
// 0 makes the stream take everything at once (unit responses of 1), so every
// number follows by hand from 7.019231 days a week and 0.004419197731478498
// acre-feet per gallon-per-minute-day. The last row's volume this step is the
// rounding left over from 3 x 701.9231 - 701.9231.
TEST(SiteReport, OriginalSiteBlock) {
    Site site = test::ScheduleSite(TimeUnits::Weeks, {{100, 2}, {0, 1}});
    test::MakeEffectiveSdf(site, 0);
    RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);

    const std::string expected =
        "Pumping Schedule\n"
        "Pumping Period \t Q (GPM) \t Length (weeks) Cum. Time (weeks) Vol. Pumped This Period "
        "(acre-feet) Cum. Vol Pumped (acre-feet)\n"
        "1 \t 100 \t 2 \t 2 \t 6.20387394238471 \t 6.20387394238471\n"
        "2 \t 0 \t 1 \t 3 \t 0 \t 6.20387394238471\n"
        "Stream Depletion\n"
        "Time (weeks) \t Dep. Rate (GPM) \t Vol. of Dep. (acre-feet) \t Vol. of Dep. This Step "
        "(acre-feet)\n"
        "1\t100\t3.101936971192355\t3.101936971192355\n"
        "2\t100\t6.20387394238471\t3.101936971192355\n"
        "3\t0\t6.203873942384712\t1.77635683940025e-15\n";
    EXPECT_EQ(SiteReport(site), expected);

    // Appended to a stream as it is, whatever formatting the stream was left with.
    std::ostringstream out;
    out << "before\n" << std::fixed << std::setprecision(2) << std::setw(30) << std::setfill('*');
    WriteSiteReport(site, out);
    EXPECT_EQ(out.str(), "before\n" + expected);
    EXPECT_EQ(out.precision(), 2);
}

TEST(SiteReport, NumbersInSixteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {2, "2"},
        {-12.5, "-12.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {1e-5, "1e-05"},
        {123456.789, "123456.789"},
        {1234567890123456789.0, "1.234567890123457e+18"},
        {1e16, "1e+16"},
        {9999999999999998, "9999999999999998"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportNumber(c.value), c.text) << c.text;
}

TEST(SiteReport, HeadersNameTheTimeUnitAndVolumeUnit) {
    struct Case {
        TimeUnits units;
        const char* label;
    };
    for (const Case& c : {Case{TimeUnits::Days, "(days)"}, Case{TimeUnits::Weeks, "(weeks)"},
                          Case{TimeUnits::Months, "(months)"}, Case{TimeUnits::Years, "(years)"}}) {
        Site site = test::ScheduleSite(c.units, {{10, 1}});
        site.volumeUnits = "gallons";  // an older run; the report names what the site holds
        const std::string u = c.label;
        const std::string report = SiteReport(site);
        EXPECT_NE(report.find("Length " + u + " Cum. Time " + u +
                              " Vol. Pumped This Period (gallons) Cum. Vol Pumped (gallons)\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("\nTime " + u +
                              " \t Dep. Rate (GPM) \t Vol. of Dep. (gallons) \t "
                              "Vol. of Dep. This Step (gallons)\n"),
                  std::string::npos)
            << report;
    }
}

// A site that has not been run since its schedule grew still gets one row per
// expanded record (the reader counts on that), with zeros for the new ones.
TEST(SiteReport, ScheduleRowsFollowTheRecordsAndCycles) {
    Site site = test::ScheduleSite(TimeUnits::Days, {{100, 2}, {50, 1}}, 1, 2);
    test::MakeInfinite(site);
    RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);
    site.pumpingRecords.InsertValue(-1, 7);
    const std::string report = SiteReport(site);
    EXPECT_NE(report.find("\n4 \t 50 \t 1 \t 6 \t "), std::string::npos) << report;
    EXPECT_NE(report.find("\n6 \t 0 \t 0 \t 0 \t 0 \t 0\nStream Depletion\n"), std::string::npos)
        << report;
}

}  // namespace
}  // namespace ruvola
