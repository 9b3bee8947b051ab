/*
 * Runs RunModel and ComputeModel on small projects, mostly written to a scratch folder, and checks
 * the returned message, the progress text, the sites left in the project and the content of the
 * .dso output file. An empty message means success. A run changes the project it is given,
 * dropping hidden sites and trimming the period, so comparisons between whole runs build a fresh
 * project for each. Parallel, fast and in-memory runs are all held against a plainer run of the
 * same data.
 */
#include "engine/run_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "engine/erfc_pair.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_site.h"
#include "engine/site_fixtures.h"
#include "engine/site_report.h"
#include "engine/superposition_fast.h"
#include "project/item_values.h"
#include "project/project_file_reader.h"
#include "project/summarize_run.h"
#include "timeseries/calendar.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

using test::AddRecordSite;
using test::FileText;
using test::ModifiedProject;
using test::ScratchFolder;
using test::WriteText;

// Collects the progress lines in a local stream and hands back RunModel's message. The text is
// copied to progress after the run returns, so if RunModel throws, the caller's string keeps its
// old content. Tests that need threads, another superposition or a stop flag call RunModel
// directly.
std::string RunQuiet(Project& project, std::string* progress = nullptr) {
    std::ostringstream lines;
    RunModelOptions options;
    options.progress = &lines;
    const std::string message = RunModel(project, options);
    if (progress) *progress = lines.str();
    return message;
}

// Repeats every 12 records: 100 at i = 0, 210 at i = 11 and 100 again at i = 12. It is nowhere
// zero for the record indexes used here.
double Rate(int i) {
    return 100.0 + 10.0 * (i % 12);
}

TEST(RunModel, TrimsToTheRunWindowDropsHiddenSitesAndWritesOneBlockPerSiteInOrder) {
    ScratchFolder folder;
    Project project = ModifiedProject(folder.Path("p"), TimeUnits::Months, 1999, 2001);
    // The period of 1999 to 2001 holds 36 months and the run starts one year in, which leaves the
    // 24 months expected below.
    project.runStartYear = 2000;
    project.useAverageDaysPerMonth = true;
    // The rate is the record's own index, so the first rate left after trimming tells which record
    // it came from.
    AddRecordSite(project, "Well A", PumpingType::Irrigation, 40, [](int i) { return i; });
    AddRecordSite(project, "Hidden", PumpingType::Irrigation, 40, Rate).showInOutput = {false};
    AddRecordSite(project, "Pond C", PumpingType::Recharge, 90, Rate);

    std::string progress;
    ASSERT_EQ(RunQuiet(project, &progress), "");

    EXPECT_THAT(progress,
                testing::MatchesRegex("Processing Well A\\.\\.\\. done in [0-9]+ seconds\n"
                                      "Processing Pond C\\.\\.\\. done in [0-9]+ seconds\n"));
    ASSERT_EQ(project.sites.size(), 2u);
    EXPECT_EQ(project.sites[0].name, "Well A");
    EXPECT_EQ(project.sites[1].name, "Pond C");
    EXPECT_EQ(project.startYear, 2000);
    for (const Site& site : project.sites) {
        SCOPED_TRACE(site.name);
        EXPECT_EQ(site.depletion.size(), 24u);
        EXPECT_EQ(site.schedule.size(), 24u);
        EXPECT_EQ(site.output.TotalValueCount(OutputDataTD::kDepletionVolume), 24);
    }
    // The first record of the window is January 2000, record 12 of the period.
    EXPECT_EQ(project.sites[0].schedule[0].q, 12.0);
    EXPECT_LT(project.sites[1].depletion.back().volume, 0.0);  // accretion
    // The file holds the reports of the kept sites and nothing else; a heading or separator
    // between them would break this check.
    EXPECT_EQ(FileText(folder.Path("p.dso")),
              SiteReport(project.sites[0]) + SiteReport(project.sites[1]));
}

// Pins the limit of the alluvial check. With the stream 500 away and the boundary 400 the run is
// refused, while 400 and 400 pass, so equal distances are still accepted.
TEST(RunModel, AlluvialSiteCloserToTheBoundaryThanToTheStreamStopsTheRun) {
    struct Case {
        double toStream;
        double toBoundary;
        bool fails;
    };
    for (const Case c : {Case{500, 400, true}, Case{400, 400, false}}) {
        SCOPED_TRACE(c.toStream);
        ScratchFolder folder;
        // Stands for the output of an earlier run, which a refused run has to leave as it was.
        WriteText(folder.Path("p.dso"), "old output\n");
        Project project = ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2000);
        project.useAverageDaysPerMonth = true;
        // A valid site goes first, so that its empty depletion afterwards shows that the check
        // covers the whole project before the first site is computed.
        AddRecordSite(project, "Ok", PumpingType::Irrigation, 40, Rate);
        Site& alluvial = AddRecordSite(project, "Creek Well", PumpingType::Irrigation, 0, Rate);
        test::MakeInfinite(alluvial);
        alluvial.boundaryCondition = BoundaryCondition::AlluvialAquifer;
        alluvial.distanceToStream = c.toStream;
        alluvial.distanceToParallelBoundary = c.toBoundary;

        std::string progress;
        const std::string message = RunQuiet(project, &progress);
        if (c.fails) {
            EXPECT_EQ(message,
                      "Error in Creek Well: distance from river to boundary is less than the "
                      "distance from the well to the river.");
            EXPECT_EQ(progress, "");
            EXPECT_TRUE(project.sites[0].depletion.empty());  // no site computed
            EXPECT_EQ(FileText(folder.Path("p.dso")), "old output\n");
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(project.sites[1].depletion.size(), 12u);
            EXPECT_NE(FileText(folder.Path("p.dso")), "old output\n");
        }
    }
}

TEST(RunModel, SiteWithAParameterThePhysicsCannotTakeStopsTheRun) {
    // Unchecked, a transmissivity of 0 would report the whole pumping as
    // depletion from the first day.
    ScratchFolder folder;
    WriteText(folder.Path("p.dso"), "old output\n");
    Project project = ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2000);
    AddRecordSite(project, "Ok", PumpingType::Irrigation, 40, Rate);
    Site& bad = AddRecordSite(project, "Dry Well", PumpingType::Irrigation, 0, Rate);
    test::MakeInfinite(bad);
    // Zero is the edge of the refused range: the message asks for a value greater than 0 and
    // quotes the one it found.
    bad.transmissivity = 0;
    std::string progress;
    EXPECT_EQ(RunQuiet(project, &progress),
              "Error in Dry Well: transmissivity (T) must be greater than 0, not 0.");
    EXPECT_EQ(progress, "");
    EXPECT_TRUE(project.sites[0].depletion.empty());  // no site computed
    EXPECT_EQ(FileText(folder.Path("p.dso")), "old output\n");
}

// A pumping rate the record series cannot hold (1e308 is stored as
// infinite) is refused before any site is computed, and one whose results
// outgrow what the model output file's reader keeps stops the run at that
// site: neither writes "inf" or "nan" into the model output file.
TEST(RunModel, RatesAndResultsBeyondWhatTheFilesHoldStopTheRun) {
    // The two rates lie on either side of the largest float, about 3.4e38. 1e308 is beyond it and
    // fails the check of the rates, while 3e38 still fits and fails later, when the site's results
    // pass the limit.
    for (const double q : {1e308, 3e38}) {
        SCOPED_TRACE(q);
        ScratchFolder folder;
        WriteText(folder.Path("o.dso"), "old output\n");
        Project project;
        project.name = folder.Path("o");
        project.displayMode = DisplayMode::Original;
        project.AddSite("Well", "");
        Site& site = project.sites[0];
        // Assigning the whole site replaces what AddSite set up, so the name, the output flag and
        // the aquifer are filled in afterwards. That is why the messages say Big Well and not
        // Well.
        site = test::ScheduleSite(TimeUnits::Years, {{q, 30}, {0, 30}}, 1, 1);
        site.name = "Big Well";
        site.showInOutput = {true};
        test::MakeInfinite(site);
        EXPECT_EQ(RunQuiet(project),
                  q > 1e300 ? "Error in Big Well: the pumping rate of pumping period 1 is not a "
                              "finite number."
                            : "Error in Big Well: its results are too large to be kept (beyond "
                              "3.4e+38); check its pumping rates.");
        // In the second case the computation had already begun when the run stopped, and still the
        // old file must stand. Writing each site into it as soon as it finishes would break this.
        EXPECT_EQ(FileText(folder.Path("o.dso")), "old output\n");
    }
}

TEST(RunModel, OutputFileThatCannotBeCreatedIsTheOnlyThingReported) {
    // The folder is taken to be absent, so the output cannot be opened. The empty progress and
    // depletion below require the run to notice this before it computes a site, which spares a
    // long computation whose results could not be saved.
    Project project = ModifiedProject("/nonexistent-folder/p", TimeUnits::Months, 2000, 2000);
    AddRecordSite(project, "A", PumpingType::Irrigation, 40, Rate);
    std::string progress;
    EXPECT_EQ(RunQuiet(project, &progress),
              "Unable to open output save file /nonexistent-folder/p.dso (No such file or "
              "directory)\n");
    EXPECT_EQ(progress, "");
    EXPECT_TRUE(project.sites[0].depletion.empty());
}

// Which months (flat index from January of the first year) still pump after
// the run prepared the window.
std::set<int> PumpingMonths(const Site& site) {
    // The schedule index is taken as the month itself, which holds only while the schedule has one
    // step per month and begins in January. A zero rate is the sign of a cut month, so the site
    // has to pump in every month to begin with.
    std::set<int> months;
    for (std::size_t i = 0; i < site.schedule.size(); ++i) {
        if (site.schedule[i].q != 0) months.insert(static_cast<int>(i));
    }
    return months;
}

// Both ends are included: Range(3, 35) holds 33 months, from April of the first year to December
// of the third.
std::set<int> Range(int first, int last) {
    std::set<int> months;
    for (int i = first; i <= last; ++i)
        months.insert(i);
    return months;
}

// Months before the run start keep their place in the schedule with a rate of zero, so an April
// start gives indexes 3 to 35 and not 0 to 32. The month of the ignore date still pumps: June 2001
// is index 12 + 5 = 17, the last one in its set.
TEST(RunModel, ZeroesPumpingBeforeTheRunStartAndAfterTheIgnoreDate) {
    struct Case {
        const char* name;
        YearType yearType;
        int runStartYear;   // stored
        int runStartMonth;  // year-type order
        bool useIgnore;
        int ignoreYear;
        int ignoreMonth;        // year-type order
        std::set<int> pumping;  // months from January of the window's first year
    };
    // In irrigation years month 0 is November, so January is month 2. The two years are counted
    // differently. A run start is stored as the calendar year in which the water year begins, so
    // 2000 with month 2 is January 2001, index 12. The ignore year is the water year itself, so
    // 2001 with month 0 is November 2000, which is index 12 + 10 = 22 counted from January 1999.
    const Case cases[] = {
        {"whole window", YearType::Calendar, 2000, 0, false, 2002, 11, Range(0, 35)},
        {"start in April", YearType::Calendar, 2000, 3, false, 2002, 11, Range(3, 35)},
        {"ignore after June 2001", YearType::Calendar, 2000, 0, true, 2001, 5, Range(0, 17)},
        {"ignore after December 2001", YearType::Calendar, 2000, 0, true, 2001, 11, Range(0, 23)},
        // Water year 2001 starts in November 2000 and its January is in 2001.
        {"irrigation start in January", YearType::Irrigation, 2000, 2, false, 2002, 11,
         Range(12, 35)},
        // Water year 2000 starts in November 1999; its months before are zero.
        {"irrigation ignore after November 2000", YearType::Irrigation, 1999, 0, true, 2001, 0,
         Range(10, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        Project project = ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2002);
        project.viewYearMode = c.yearType;
        project.useAverageDaysPerMonth = true;
        project.runStartYear = c.runStartYear;
        project.runStartMonth = c.runStartMonth;
        project.useRunIgnoreYear = c.useIgnore;
        project.runIgnoreYear = c.ignoreYear;
        project.runIgnoreMonth = c.ignoreMonth;
        // Only the last case starts before 2000. Its period is widened before the site is added,
        // so that the site is built for a period beginning in 1999.
        if (c.runStartYear < project.startYear) project.startYear = c.runStartYear;
        AddRecordSite(project, "A", PumpingType::Irrigation, 40, [](int) { return 100.0; });
        ASSERT_EQ(RunQuiet(project), "");
        EXPECT_EQ(PumpingMonths(project.sites[0]), c.pumping);
    }
}

// The months of the calendar years first..last with their days.
std::vector<int> MonthDays(int first, int last) {
    // Leap years are respected: for 2000 to 2001 the list has 24 entries, and entry 1 is 29 while
    // entry 13 is 28. The index is the same flat month number that the tests below use for rates
    // and depletion.
    std::vector<int> days;
    for (int year = first; year <= last; ++year) {
        for (int m = 0; m < 12; ++m)
            days.push_back(DaysInMonth(m, year, YearType::Calendar));
    }
    return days;
}

TEST(RunModel, MonthlyProjectRunsDailyAndFoldsTheDaysIntoMonths) {
    // The daily project pumps each month's volume over the real month; the
    // monthly project run in daily steps must come to the same days.
    const std::vector<int> days = MonthDays(2000, 2001);
    // Pumping is off in the first three months of each year and then climbs from 130 to 210, so
    // the folding is tested across stops and restarts too.
    auto monthlyRate = [](int m) { return m % 12 < 3 ? 0.0 : 100.0 + 10.0 * (m % 12); };
    // Gives the flat month of a day: the first 31 entries are 0, the next 29 are 1, and so on up
    // to 731 entries for the two years.
    std::vector<int> monthOfDay;
    for (std::size_t m = 0; m < days.size(); ++m)
        monthOfDay.insert(monthOfDay.end(), static_cast<std::size_t>(days[m]), static_cast<int>(m));

    ScratchFolder folder;
    Project monthly = ModifiedProject(folder.Path("m"), TimeUnits::Months, 2000, 2001);
    AddRecordSite(monthly, "W", PumpingType::Irrigation, 25, monthlyRate);
    Project daily = ModifiedProject(folder.Path("d"), TimeUnits::Days, 2000, 2001);
    // The monthly rate counts over an average month. Multiplying by kDaysPerAverageMonth and
    // dividing by the month's real days keeps the volume the same, so a 31-day month gets a
    // slightly lower daily rate than a 30-day month with an equal monthly rate.
    AddRecordSite(daily, "W", PumpingType::Irrigation, 25, [&](int i) {
        const int m = monthOfDay[static_cast<std::size_t>(i)];
        return static_cast<double>(static_cast<float>(monthlyRate(m) * kDaysPerAverageMonth /
                                                      days[static_cast<std::size_t>(m)]));
    });
    ASSERT_EQ(RunQuiet(monthly), "");
    ASSERT_EQ(RunQuiet(daily), "");

    const Site& m = monthly.sites[0];
    const Site& d = daily.sites[0];
    ASSERT_EQ(m.depletion.size(), 24u);
    ASSERT_EQ(d.depletion.size(), monthOfDay.size());
    EXPECT_EQ(m.timeUnits, TimeUnits::Months);
    const std::vector<double> outputDepletion =
        ItemValues(m.output, OutputDataTD::kDepletionVolume);
    ASSERT_EQ(outputDepletion.size(), 24u);
    // Runs on through all 24 months without a reset. After each inner loop it stands on the first
    // day of the next month, so day - 1 is the last day of the month just added: 30 after January,
    // 59 after February 2000.
    std::size_t day = 0;
    for (std::size_t month = 0; month < 24; ++month) {
        SCOPED_TRACE(month);
        double volume = 0, rate = 0;
        for (int k = 0; k < days[month]; ++k, ++day) {
            volume += d.depletion[day].volumeThisStep;
            rate += d.depletion[day].rate;
        }
        EXPECT_EQ(m.depletion[month].time, static_cast<double>(month + 1));
        // Each column folds in its own way. The volume of the step is the sum over its days, the
        // cumulative volume is the one reached on the last day, and the rate is the mean over the
        // month's real days. Summing the cumulative volumes would count earlier water again.
        EXPECT_NEAR(m.depletion[month].volumeThisStep, volume, 1e-12);
        EXPECT_NEAR(m.depletion[month].volume, d.depletion[day - 1].volume, 1e-9);
        EXPECT_NEAR(m.depletion[month].rate, rate / days[month], 1e-9);
        EXPECT_NEAR(outputDepletion[month], volume, 1e-5);  // stored as float
        // What a month pumps is its rate over an average month.
        EXPECT_NEAR(
            m.schedule[month].volumePumped,
            monthlyRate(static_cast<int>(month)) * kDaysPerAverageMonth * kAcreFeetPerDayPerGpm,
            1e-4);
        // The records come back as they were, not rescaled.
        EXPECT_EQ(m.pumpingRecords.GetValueAt(PumpingRecTD::kQ, static_cast<int>(month)),
                  monthlyRate(static_cast<int>(month)));
    }
    EXPECT_GT(m.depletion.back().volume, 0.0);
}

// The daily site has a monthly response and no daily one, so the run has to work in months and
// divide the result afterwards. A monthly project with the same rates is the reference; both use
// average months, so that a month pumps the same volume in either.
TEST(RunModel, DailySiteWithOnlyAMonthlyResponseRunsMonthlyAndIsSharedOverTheDays) {
    const std::vector<int> days = MonthDays(2001, 2001);
    const std::vector<double> urf = {0.2, 0.3, 0.2, 0.1, 0.1};
    // The rates differ from month to month, 50 in January up to 600 in December, so a day assigned
    // to the wrong month shows up.
    auto rate = [](int m) { return 50.0 * (m + 1); };

    ScratchFolder folder;
    Project monthly = ModifiedProject(folder.Path("m"), TimeUnits::Months, 2001, 2001);
    monthly.useAverageDaysPerMonth = true;
    Site& ms = AddRecordSite(monthly, "U", PumpingType::Irrigation, 0, rate);
    ms.boundaryCondition = BoundaryCondition::Urf;
    ms.monthlyUrf = urf;

    Project daily = ModifiedProject(folder.Path("d"), TimeUnits::Days, 2001, 2001);
    daily.useAverageDaysPerMonth = true;
    std::vector<int> monthOfDay;
    for (std::size_t m = 0; m < 12; ++m)
        monthOfDay.insert(monthOfDay.end(), static_cast<std::size_t>(days[m]), static_cast<int>(m));
    Site& ds = AddRecordSite(daily, "U", PumpingType::Irrigation, 0,
                             [&](int i) { return rate(monthOfDay[static_cast<std::size_t>(i)]); });
    ds.boundaryCondition = BoundaryCondition::Urf;
    ds.monthlyUrf = urf;

    ASSERT_EQ(RunQuiet(monthly), "");
    ASSERT_EQ(RunQuiet(daily), "");
    const Site& m = monthly.sites[0];
    const Site& d = daily.sites[0];
    // Although the response is applied in months, the site has to come back as a daily one: 365
    // rows for 2001, daily units and the daily records.
    ASSERT_EQ(d.depletion.size(), 365u);
    ASSERT_EQ(d.schedule.size(), 365u);
    EXPECT_EQ(d.timeUnits, TimeUnits::Days);
    EXPECT_EQ(d.pumpingRecords.TotalValueCount(PumpingRecTD::kQ), 365);
    std::size_t day = 0;
    for (std::size_t month = 0; month < 12; ++month) {
        SCOPED_TRACE(month);
        // Each day gets an equal share of its month's volume, a 31st in January and a 28th in
        // February. The rate q is not divided, since it holds throughout the month. The shares add
        // up again to the month's cumulative volume on its last day.
        for (int k = 0; k < days[month]; ++k, ++day) {
            EXPECT_EQ(d.depletion[day].time, static_cast<double>(day + 1));
            EXPECT_NEAR(d.depletion[day].volumeThisStep,
                        m.depletion[month].volumeThisStep / days[month], 1e-12);
            EXPECT_NEAR(d.schedule[day].volumePumped, m.schedule[month].volumePumped / days[month],
                        1e-12);
            EXPECT_EQ(d.schedule[day].q, m.schedule[month].q);
        }
        EXPECT_NEAR(d.depletion[day - 1].volume, m.depletion[month].volume, 1e-9);
    }
}

// A daily project with a site of every kind: each boundary condition, stream
// segments, a unit response function, a blocked aquifer, wells and recharge
// sites, one hidden site. Pumping starts in the second year at different
// days, pauses in winter and stops for good before the end, so every site
// has stretches of exactly zero depletion before it starts.
Project EveryKindProject(const std::string& name) {
    // 2000 is a leap year, so the three years have 366 + 365 + 365 = 1096 days and index 366 is 1
    // January 2001. Later tests count on 1096 rows per site and on 13 shown sites, which are the
    // 14 kinds below less the hidden one.
    Project project = ModifiedProject(name, TimeUnits::Days, 2000, 2002);
    struct Kind {
        const char* name;
        BoundaryCondition condition;
        bool segment;
        bool recharge;
    };
    const Kind kinds[] = {
        {"Infinite", BoundaryCondition::InfiniteAquifer, false, false},
        {"Alluvial", BoundaryCondition::AlluvialAquifer, false, false},
        {"No flow", BoundaryCondition::NoFlow, false, false},
        {"Effective SDF", BoundaryCondition::EffectiveSdf, false, false},
        {"Unit response", BoundaryCondition::Urf, false, false},
        {"Infinite segment", BoundaryCondition::InfiniteAquifer, true, false},
        {"No flow segment", BoundaryCondition::NoFlow, true, false},
        {"Alluvial segment", BoundaryCondition::AlluvialAquifer, true, false},
        {"Hidden", BoundaryCondition::InfiniteAquifer, false, false},
        {"Recharge pond", BoundaryCondition::NoFlow, false, true},
        {"Recharge ditch", BoundaryCondition::AlluvialAquifer, false, true},
        {"Streambed", BoundaryCondition::StreambedResistance, false, false},
        {"Streambed segment", BoundaryCondition::StreambedResistance, true, false},  // whole stream
        {"Leaky aquitard", BoundaryCondition::LeakyAquitard, false, false},
    };
    int k = 0;
    for (const Kind& kind : kinds) {
        // The window starts later and shrinks as k grows: site 0 may pump from index 366 to 830,
        // site 13 from 587 to 739. A start below 366 would break the test that counts a full first
        // year of zero rows.
        const int start = 366 + 17 * k;
        const int stop = 366 + 365 + 100 - 7 * k;
        // Days 60 to 120 of each 365-day count are switched off. Otherwise the rate takes one of
        // eleven values from 150 to 550 and changes from day to day, in a pattern shifted by k.
        auto rate = [=](int i) {
            const int day = i % 365;
            const bool on = i >= start && i < stop && (day < 60 || day > 120);
            return on ? 150.0 + 40.0 * ((i * 7 + k) % 11) : 0.0;
        };
        Site& site = AddRecordSite(project, kind.name,
                                   kind.recharge ? PumpingType::Recharge : PumpingType::Irrigation,
                                   30 + 15 * k, rate);
        site.boundaryCondition = kind.condition;
        site.transmissivity = 40000 + 5000 * k;
        site.specificYield = 0.2;
        site.distanceToStream = 800 + 150 * k;
        site.distanceToParallelBoundary = 4000 + 200 * k;
        site.distanceToPerpendicularBoundary = 2500;
        site.streambedConductance = 2 + k;
        site.aquitardConductivity = 0.05;
        site.aquitardThickness = 15;
        site.streambedToAquitardBottom = 2;
        site.aquitardSpecificYield = 0.1;
        site.streamWidth = 25;
        if (kind.segment) {
            site.useStreamSegment = true;
            site.segmentStart =
                kind.condition == BoundaryCondition::AlluvialAquifer ? -99999 : -700;
            site.segmentEnd = 1200;
        }
        // The response climbs over 20 days from 0 to a plateau of 0.0045 and stays there to the
        // end; entry 10, for instance, is 0.00225. It sums to about 0.853, so the depletion stays
        // below the volume pumped.
        if (kind.condition == BoundaryCondition::Urf) {
            for (int j = 0; j < 200; ++j)
                site.dailyUrf.push_back(0.9 / 200 * (j < 20 ? j / 20.0 : 1.0));
        }
        // The name is wrapped in a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(kind.name) == "Hidden") site.showInOutput = {false};
        ++k;
    }
    return project;
}

// Progress lines with the elapsed seconds taken out: a site may straddle a
// clock second in one run and not in another.
std::string WithoutSeconds(const std::string& progress) {
    // "Processing A... done in 3 seconds" becomes "Processing A... done", and lines without that
    // text stay whole. Each line gets a newline, even a last one that had none, so the progress of
    // a run that broke off in the middle of a site compares as a full line.
    std::string text;
    std::istringstream lines(progress);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" done in ");
        text += (at == std::string::npos ? line : line.substr(0, at) + " done") + "\n";
    }
    return text;
}

TEST(RunModel, ParallelRunWritesWhatTheSequentialRunWrites) {
    ScratchFolder folder;
    struct Run {
        int threads;
        bool keepResults;
        std::string dso;
        std::string progress;
        std::size_t rows = 0;  // depletion rows left in the project
    };
    // The first run, on one thread with results kept, is the reference for the others and must
    // stay first. The last one drops its results, which may change what is left in the project but
    // neither the file nor the progress lines.
    Run runs[] = {{1, true, "", ""}, {3, true, "", ""}, {0, true, "", ""}, {2, false, "", ""}};
    int n = 0;
    for (Run& run : runs) {
        Project project = EveryKindProject(folder.Path("p" + std::to_string(n++)));
        std::ostringstream lines;
        RunModelOptions options;
        options.progress = &lines;
        options.threads = run.threads;
        options.keepResults = run.keepResults;
        ASSERT_EQ(RunModel(project, options), "");
        run.dso = FileText(project.name + ".dso");
        run.progress = lines.str();
        for (const Site& site : project.sites) {
            run.rows += site.depletion.size();
            if (!run.keepResults) {
                EXPECT_EQ(site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ), 0);
                EXPECT_EQ(site.output.TotalValueCount(OutputDataTD::kDepletionVolume), 0);
            }
        }
    }
    EXPECT_THAT(WithoutSeconds(runs[0].progress),
                testing::StartsWith("Processing Infinite... done\nProcessing Alluvial... done\n"));
    for (const Run& run : runs) {
        SCOPED_TRACE(testing::Message() << run.threads << " threads");
        EXPECT_TRUE(run.dso == runs[0].dso);  // not printed: megabytes
        EXPECT_EQ(WithoutSeconds(run.progress), WithoutSeconds(runs[0].progress));
        EXPECT_EQ(run.rows, run.keepResults ? 13u * 1096 : 0u);
    }
}

// A superposition that speaks up for sites pumping 555 gallons per minute
// and fails for sites pumping 777, and is the direct sum otherwise.
void TalkativeSuperposition(const SuperpositionInputs& in, std::span<double> rate,
                            std::span<double> volume) {
    // The first rate identifies the site, which works because the test gives each site one
    // constant rate. Note and failure both arise inside the computation, where a parallel run has
    // to bring them back into site order. After the note the site is still computed in full.
    if (!in.rates.empty() && in.rates[0] == 555) Ui().ShowMessage("a note");
    if (!in.rates.empty() && in.rates[0] == 777) throw std::runtime_error("the site failed");
    SuperposeDirect(in, rate, volume);
}

// Messages go to the same place as the progress lines, as in the runner.
class LineUi : public test::RecordingUi {
  public:
    // Only a reference is kept, so the stream has to outlive this object. A site's name is written
    // before its computation and the time after it, so a message shown in between lands on the
    // name's line, as in "Processing Site 2...a note".
    explicit LineUi(std::ostream& out) : out_(out) {}
    void ShowMessage(const std::string& text) override { out_ << text << "\n"; }

  private:
    std::ostream& out_;
};

// On three threads the sites may finish in another order, yet messages, progress and failure must
// come out in site order. In the failing round site 4 throws, and site 6, which has a note to
// show, may already be computed by then; its note must not appear.
TEST(RunModel, ParallelRunShowsMessagesAndStopsAtAFailureAsTheSequentialRunDoes) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a site fails" : "every site runs");
        std::string lines[2];
        for (const int threads : {1, 3}) {
            ScratchFolder folder;
            WriteText(folder.Path("p.dso"), "old output\n");
            Project project = ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2000);
            // Keeps the run in monthly steps with the rates as given. In daily steps each rate
            // would be rescaled to the days of its month, and the exact comparisons with 555 and
            // 777 would miss.
            project.useAverageDaysPerMonth = true;
            for (int k = 0; k < 8; ++k) {
                const double q = k == 2 || k == 6 ? 555 : (fails && k == 4 ? 777 : 100);
                AddRecordSite(project, "Site " + std::to_string(k), PumpingType::Irrigation, 30,
                              [=](int) { return q; });
            }
            // Stream, interface and scope are declared in this order so that they are destroyed in
            // reverse, and the interface in use does not outlive its stream.
            std::ostringstream out;
            LineUi ui(out);
            const ScopedUserInterface scope(ui);
            RunModelOptions options;
            options.progress = &out;
            options.threads = threads;
            options.superpose = &TalkativeSuperposition;
            if (fails) {
                // A failure inside a site leaves RunModel as an exception and not as a message.
                // The old file stands even though the sites before it were complete.
                EXPECT_THROW(RunModel(project, options), std::runtime_error);
                EXPECT_EQ(FileText(folder.Path("p.dso")), "old output\n");
            } else {
                EXPECT_EQ(RunModel(project, options), "");
            }
            lines[threads == 1 ? 0 : 1] = WithoutSeconds(out.str());
        }
        EXPECT_EQ(lines[1], lines[0]);
        const std::string expected =
            fails ? "Processing Site 0... done\nProcessing Site 1... done\n"
                    "Processing Site 2...a note\n done\nProcessing Site 3... done\n"
                    "Processing Site 4...\n"
                  : "Processing Site 0... done\nProcessing Site 1... done\n"
                    "Processing Site 2...a note\n done\nProcessing Site 3... done\n"
                    "Processing Site 4... done\nProcessing Site 5... done\n"
                    "Processing Site 6...a note\n done\nProcessing Site 7... done\n";
        EXPECT_EQ(lines[0], expected);
    }
}

// The depletion rows of every block of a model output file: per block, the
// columns time, rate, volume and volume this step.
std::vector<std::vector<std::vector<double>>> DepletionColumns(const std::string& dso) {
    std::vector<std::vector<std::vector<double>>> blocks;
    std::istringstream in(dso);
    std::string line;
    // A line starting with "Time " opens a block and turns reading on; the next "Pumping Schedule"
    // heading turns it off. Every line in between counts as a row, and a field that cannot be read
    // becomes 0, so a stray line shows up in the caller's row counts.
    bool rows = false;
    while (std::getline(in, line)) {
        if (line.rfind("Pumping Schedule", 0) == 0) {
            rows = false;
        } else if (line.rfind("Time ", 0) == 0) {
            rows = true;
            blocks.emplace_back(4);
        } else if (rows) {
            std::istringstream fields(line);
            for (std::vector<double>& column : blocks.back()) {
                double value = 0;
                fields >> value;
                column.push_back(value);
            }
        }
    }
    return blocks;
}

TEST(ComputeModel, KeepsTheRunsResultsAndTotalsWritesNothingAndStopsWhenAsked) {
    ScratchFolder folder;
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        Project filed = EveryKindProject(folder.Path("filed"));
        Project memory = EveryKindProject(folder.Path("memory"));
        std::ostringstream lines;
        RunModelOptions options;
        options.progress = &lines;
        options.threads = threads;
        ASSERT_EQ(RunModel(filed, options), "");
        ASSERT_EQ(ComputeModel(memory, options), "");
        EXPECT_FALSE(std::filesystem::exists(memory.name + ".dso"));
        ASSERT_EQ(memory.sites.size(), filed.sites.size());
        for (std::size_t k = 0; k < filed.sites.size(); ++k) {
            EXPECT_EQ(ItemValues(memory.sites[k].output, OutputDataTD::kDepletionVolume),
                      ItemValues(filed.sites[k].output, OutputDataTD::kDepletionVolume));
        }
        // The totals are those the file read back gives.
        SummarizeRun(filed);
        EXPECT_EQ(ItemValues(memory.summary, SummaryOutputDataTD::kNetImpact),
                  ItemValues(filed.summary, SummaryOutputDataTD::kNetImpact));

        // Asked to stop before it starts, it computes no site.
        Project stopped = EveryKindProject(folder.Path("stopped"));
        // The options live inside the loop, so the flag set here does not carry over to the next
        // thread count. It has to be set after the two full runs above.
        const std::atomic<bool> stop{true};
        options.stop = &stop;
        EXPECT_EQ(ComputeModel(stopped, options), kRunStoppedMessage);
        EXPECT_EQ(RunModel(stopped, options), kRunStoppedMessage);
        EXPECT_FALSE(std::filesystem::exists(stopped.name + ".dso"));
        for (const Site& site : stopped.sites)
            EXPECT_TRUE(site.depletion.empty());
    }
}

TEST(RunModel, FastRunMatchesTheDirectSuperpositionForEveryKindOfSite) {
    ScratchFolder folder;
    std::string dso[2];
    std::vector<std::string> names;
    for (int fast = 0; fast < 2; ++fast) {
        Project project = EveryKindProject(folder.Path(fast ? "fast" : "direct"));
        RunModelOptions options;
        std::ostringstream lines;
        options.progress = &lines;
        options.superpose = fast ? &SuperposeFast : &SuperposeDirect;
        ASSERT_EQ(RunModel(project, options), "");
        dso[fast] = FileText(project.name + ".dso");
        // The names are taken after the run, when the hidden site is gone, so names[b] belongs to
        // block b of the file.
        names.clear();
        for (const Site& site : project.sites)
            names.push_back(site.name);
    }
    EXPECT_NE(dso[0], dso[1]);  // both paths ran: they round differently
    const auto direct = DepletionColumns(dso[0]);
    const auto fast = DepletionColumns(dso[1]);
    ASSERT_EQ(direct.size(), 13u);
    ASSERT_EQ(fast.size(), direct.size());
    for (std::size_t b = 0; b < direct.size(); ++b) {
        SCOPED_TRACE(names[b]);
        for (std::size_t c = 0; c < 4; ++c) {
            const std::vector<double>& d = direct[b][c];
            const std::vector<double>& f = fast[b][c];
            ASSERT_EQ(d.size(), 1096u);
            ASSERT_EQ(f.size(), d.size());
            // The allowance is relative to the largest value of the column: if that is 1000, rows
            // may differ by 1e-6. Small values beside large ones are therefore not held to nine
            // digits of their own.
            double largest = 0;
            for (const double v : d)
                largest = std::max(largest, std::abs(v));
            int zeros = 0;
            for (std::size_t i = 0; i < d.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "column " << c << " row " << i);
                ASSERT_LE(std::abs(f[i] - d[i]), 1e-9 * largest) << f[i] << " vs " << d[i];
                // Where the direct sum is exactly zero the fast one must be too. Rounding noise
                // there could pass the tolerance above but is not accepted.
                if (d[i] == 0) {
                    ASSERT_EQ(f[i], 0.0);
                    ++zeros;
                }
            }
            // The year before pumping starts is exactly zero in both.
            if (c > 0) {
                // The earliest site starts to pump at index 366, so rows 0 to 365 alone give 366
                // zeros. Column 0 is the time and is left out.
                EXPECT_GE(zeros, 366);
            }
        }
    }
}

// The example of the streambed conditions: three wells alike but for how
// the stream meets the aquifer. The silted bed holds back the stream's
// share of the pumping, the clay cap more so (its drainage supplies part of
// the pumping), and the difference fades over the years.
TEST(RunModel, StreambedExampleHoldsBackTheStreamBehindItsBedAndAquitard) {
    ScratchFolder folder;
    Project project;
    ASSERT_EQ(ReadProject(project, std::string(RUVOLA_EXAMPLES_DIR) + "/streambed_wells.dsi", true,
                          false, false),
              "");
    project.name = folder.Path("streambed_wells");  // the output goes there
    ASSERT_EQ(RunQuiet(project), "");
    ASSERT_EQ(project.sites.size(), 3u);
    // Cumulative depletion at the end of the first and of the last year.
    const auto cumulative = [&](std::size_t site, std::size_t month) {
        return project.sites[site].depletion[month].volume;
    };
    for (const std::size_t month : {std::size_t{11}, std::size_t{59}}) {
        SCOPED_TRACE(month);
        EXPECT_GT(cumulative(0, month), cumulative(1, month));
        EXPECT_GT(cumulative(1, month), cumulative(2, month));
        EXPECT_GT(cumulative(2, month), 0.0);
    }
    // After one year the silted bed lets through less than 40 percent of the first well's
    // depletion. The fading is checked on ratios, since the gap between the two volumes may still
    // widen while the bed matters less and less.
    EXPECT_LT(cumulative(1, 11), 0.4 * cumulative(0, 11));
    EXPECT_GT(cumulative(1, 59) / cumulative(0, 59), cumulative(1, 11) / cumulative(0, 11));
}

// The reference comes from RunSite itself, with the erfc pair and the superposition named
// outright. A run with default options must give the same report, so a change of those defaults
// that alters the printed numbers breaks this test.
TEST(RunModel, OriginalScheduleRunsAsItsOwnSiteComputation) {
    ScratchFolder folder;
    Project project;
    project.name = folder.Path("o");
    project.displayMode = DisplayMode::Original;
    project.AddSite("Well", "");
    Site& site = project.sites[0];
    site = test::ScheduleSite(TimeUnits::Weeks, {{500, 26}, {0, 26}}, 1, 3);
    site.name = "Well";
    site.showInOutput = {true};
    test::MakeInfinite(site);
    // Copied after the last setting and before the run, so that both computations begin from the
    // same site.
    Site expected = site;
    RunSite(expected, true, &SeriesErfcPair, DisplayMode::Original, &SuperposeFast);

    ASSERT_EQ(RunQuiet(project), "");
    EXPECT_EQ(FileText(folder.Path("o.dso")), SiteReport(expected));
    // 26 weeks of pumping and 26 of rest, three times over, make 156 weekly steps.
    EXPECT_EQ(project.sites[0].depletion.size(), 156u);
}

}  // namespace
}  // namespace ruvola
