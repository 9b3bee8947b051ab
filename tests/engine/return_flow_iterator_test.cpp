#include "engine/return_flow_iterator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/recording_ui.h"
#include "engine/iteration_steps.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_model.h"
#include "project/item_values.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "support/file_size_limit.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

using test::AddRecordSite;
using test::FileText;
using test::ModifiedProject;
using test::ScratchFolder;

namespace fs = std::filesystem;

// ---- Fixtures

// Seasonal pumping by calendar month of a flat index (calendar storage).
double Seasonal(int i) {
    const int month = i % 12;
    return month >= 3 && month <= 8 ? 150.0 + 40.0 * (month - 3) : 20.0;
}

void AddInfiniteAquiferWell(Project& project) {
    Site& well = AddRecordSite(project, "Well A", PumpingType::Irrigation, 0, Seasonal);
    well.boundaryCondition = BoundaryCondition::InfiniteAquifer;
    well.transmissivity = 60000;
    well.specificYield = 0.2;
    well.distanceToStream = 900;
}

// A well depleting by a unit response given for one scale only.
void AddUnitResponseWell(Project& project, bool monthly) {
    Site& urf = AddRecordSite(project, "URF well", PumpingType::Irrigation, 0, Seasonal);
    urf.boundaryCondition = BoundaryCondition::Urf;
    std::vector<double>& table = monthly ? urf.monthlyUrf : urf.dailyUrf;
    const int length = monthly ? 8 : 150;
    for (int j = 0; j < length; ++j)
        table.push_back(monthly ? 0.3 * std::exp(-j / 2.0) : 0.015 * std::exp(-j / 25.0));
}

// Sites of every kind the run computes, behind a hidden well that pumps
// hard: a well in an infinite aquifer, a recharge pond, a well with a daily
// unit response and a well between the stream and a boundary.
void AddSites(Project& project) {
    AddRecordSite(project, "Hidden well", PumpingType::Irrigation, 30, [](int) {
        return 900.0;
    }).showInOutput = {false};
    AddInfiniteAquiferWell(project);
    AddRecordSite(project, "Pond", PumpingType::Recharge, 40,
                  [](int i) { return 60.0 + 5.0 * (i % 7); });
    AddUnitResponseWell(project, false);
    Site& alluvial = AddRecordSite(project, "Alluvial", PumpingType::Irrigation, 0,
                                   [](int i) { return 80.0 + i % 5; });
    alluvial.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    alluvial.transmissivity = 40000;
    alluvial.specificYield = 0.15;
    alluvial.distanceToStream = 700;
    alluvial.distanceToParallelBoundary = 2500;
}

// Irrigation years 2001 and 2002 (Nov 2000 .. Oct 2002) in daily steps; the
// run starts in January 2001 and ignores pumping after July 2002.
Project IrrigationMonthly(const std::string& name) {
    Project project = ModifiedProject(name, TimeUnits::Months, 2000, 2002);
    project.viewYearMode = YearType::Irrigation;
    project.useAverageDaysPerMonth = false;
    project.runStartMonth = 2;  // January in irrigation order
    project.useRunIgnoreYear = true;
    project.runIgnoreYear = 2002;
    project.runIgnoreMonth = 8;  // July
    AddSites(project);
    return project;
}

// Calendar years 2000..2002 in monthly steps; the run window is April 2001
// to the end of 2002, so the year 2000 lies outside it.
Project CalendarMonthlyNarrowWindow(const std::string& name) {
    Project project = ModifiedProject(name, TimeUnits::Months, 2000, 2002);
    project.useAverageDaysPerMonth = true;
    project.runStartYear = 2001;
    project.runStartMonth = 3;
    AddSites(project);
    // Repeated records do not fit the incremental scheme: this site is
    // computed by runs of its own.
    AddRecordSite(project, "Two cycles", PumpingType::Irrigation, 25, Seasonal).cycleCount = 2;
    return project;
}

// A daily leap year; the run starts in February. The unit-response well has
// only a monthly response, so the run takes its days as months. Two sites
// only: the plain form makes 1830 runs of it.
Project DailyYear(const std::string& name) {
    Project project = ModifiedProject(name, TimeUnits::Days, 2004, 2004);
    project.runStartMonth = 1;
    AddInfiniteAquiferWell(project);
    AddUnitResponseWell(project, true);
    return project;
}

// A scratch folder in memory where the system has one: the plain form of the
// iteration syncs three files to the disk at every pass, which on a disk
// costs far more than the computation it checks.
class MemoryScratchFolder {
  public:
    MemoryScratchFolder() {
        static int counter = 0;
        const fs::path memory = "/dev/shm";
        std::error_code error;
        const fs::path parent =
            fs::is_directory(memory, error) ? memory : fs::temp_directory_path();
        path_ = parent /
                ("ruvola-iter-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_, error);
        fs::create_directories(path_);
    }
    ~MemoryScratchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    MemoryScratchFolder(const MemoryScratchFolder&) = delete;
    MemoryScratchFolder& operator=(const MemoryScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Saves `project` as NAME.dsi in a folder of its own and returns the path.
template <class Folder>
std::string SaveProject(Project project, const Folder& folder, const std::string& name) {
    const std::string path = folder.Path(name + ".dsi");
    EXPECT_EQ(WriteProject(project, path), "");
    return path;
}

Project Read(const std::string& path, bool withOutput) {
    Project project;
    EXPECT_EQ(ReadProject(project, path, !withOutput, false, false), "") << path;
    return project;
}

IteratorResult Iterate(const std::string& path, IterationMethod method,
                       IteratorProgressCallback progress = {}) {
    ReturnFlowIteratorOptions options;
    options.method = method;
    options.progress = std::move(progress);
    return RunReturnFlowIterator(path, options);
}

std::string IterPath(const std::string& projectPath, const char* extension) {
    return projectPath.substr(0, projectPath.size() - 4) + "_iter" + extension;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The volume (acre-feet) a site's pumping holds at a step.
double Volume(const Site& site, const IterationStep& step) {
    const ValueKind kind = step.IsDaily() ? ValueKind::Day : ValueKind::Month;
    return site.pumpingRecords.GetValue(YearType::Calendar, kind, PumpingRecTD::kVolume, step.year,
                                        step.month, step.day);
}

const Site& Named(const Project& project, const std::string& name) {
    for (const Site& site : project.sites) {
        if (site.name == name) return site;
    }
    ADD_FAILURE() << "no site " << name;
    return project.sites.front();
}

Site& Named(Project& project, const std::string& name) {
    return const_cast<Site&>(Named(static_cast<const Project&>(project), name));
}

// The depletion at `step` of a model run on a copy of `project` whose site
// `name` has `volume` at that step, read back from the run's output series.
double DepletionOfRun(Project project, const std::string& name, const IterationStep& step,
                      double volume, const std::string& runName) {
    Named(project, name)
        .pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume, volume, step.year,
                                     step.month, step.day);
    project.name = runName;
    std::ostringstream log;
    RunModelOptions options;
    options.progress = &log;
    EXPECT_EQ(RunModel(project, options), "");
    const ValueKind kind = step.IsDaily() ? ValueKind::Day : ValueKind::Month;
    return static_cast<float>(Named(project, name)
                                  .output.GetValue(YearType::Calendar, kind,
                                                   OutputDataTD::kDepletionVolume, step.year,
                                                   step.month, step.day));
}

// ---- The iteration's meaning, checked with plain model runs

// After a step's five passes its pumping is the base plus the depletion that
// the fifth run gives; each run sees the pumping the pass before it wrote,
// and the steps before it as they ended. Checked step by step against model
// runs on the finished working copy (later steps cannot change a step's
// depletion).
TEST(ReturnFlowIterator, EachStepEndsAtTheBasePlusTheFifthRunsDepletion) {
    struct Case {
        const char* label;
        Project (*make)(const std::string&);
        std::vector<IterationStep> checked;
    };
    const Case cases[] = {
        {"monthly project in daily steps, irrigation years",
         IrrigationMonthly,
         {{2001, 0, -1}, {2001, 1, -1}, {2001, 6, -1}, {2002, 3, -1}}},
        {"monthly steps, narrow run window", CalendarMonthlyNarrowWindow, {{2001, 4, -1}}},
        // Last days of months: the monthly unit response takes a month's
        // days together, so a day's depletion waits for the rest of its month.
        {"daily", DailyYear, {{2004, 1, 28}, {2004, 6, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder folder;
        const std::string path = SaveProject(c.make(""), folder, "p");
        const Project base = Read(path, false);
        ASSERT_EQ(Iterate(path, IterationMethod::Incremental).outcome, IteratorOutcome::Completed);
        const Project done = Read(IterPath(path, ".dsi"), false);
        for (const Site& site : base.sites) {
            if (!base.customOutputs.IsShownInOutput(site)) continue;
            const std::string& name = site.name;
            for (const IterationStep& step : c.checked) {
                SCOPED_TRACE(name + " " + std::to_string(step.year) + "-" +
                             std::to_string(step.month + 1) + "-" + std::to_string(step.day));
                const double b = Volume(Named(base, name), step);
                double r = 0.0;
                for (int pass = 2; pass <= 5; ++pass)
                    r = DepletionOfRun(done, name, step, b + r, folder.Path("check"));
                ASSERT_NE(r, 0.0);
                if (name == "Pond") {
                    EXPECT_LT(r, 0.0);  // its accretion lowers the recharge
                }
                const double ended = Volume(Named(done, name), step);
                EXPECT_NEAR(ended, b + r, 1e-6 * std::fabs(b + r));
            }
        }
    }
}

// A site shown in no active column is not run and keeps its base pumping;
// so do the steps before the run start and in years outside the run window
// (the pumping the walk does not reach is left alone), exactly: no rate is
// rescaled along the way.
TEST(ReturnFlowIterator, HiddenSitesAndStepsWithoutFeedbackKeepTheirBasePumping) {
    struct Case {
        const char* label;
        Project (*make)(const std::string&);
        std::size_t firstFed, lastFed;  // monthly positions that may change
    };
    const Case cases[] = {
        {"monthly project in daily steps, irrigation years", IrrigationMonthly, 12, 33},
        {"monthly steps, narrow run window", CalendarMonthlyNarrowWindow, 15, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder folder;
        const std::string path = SaveProject(c.make(""), folder, "p");
        const Project base = Read(path, false);
        ASSERT_EQ(Iterate(path, IterationMethod::Incremental).outcome, IteratorOutcome::Completed);
        const Project done = Read(IterPath(path, ".dsi"), false);
        ASSERT_EQ(done.sites.size(), base.sites.size());
        for (std::size_t k = 0; k < base.sites.size(); ++k) {
            SCOPED_TRACE(base.sites[k].name);
            EXPECT_EQ(done.sites[k].name, base.sites[k].name);
            const std::vector<double> q0 =
                ItemValues(base.sites[k].pumpingRecords, PumpingRecTD::kQ);
            const std::vector<double> q1 =
                ItemValues(done.sites[k].pumpingRecords, PumpingRecTD::kQ);
            ASSERT_EQ(q1.size(), q0.size());
            const bool hidden = k == 0;
            for (std::size_t i = 0; i < q0.size(); ++i) {
                if (hidden || i < c.firstFed || i > c.lastFed) {
                    EXPECT_EQ(q1[i], q0[i]) << i;
                }
            }
            if (!hidden) {
                EXPECT_NE(q1[c.firstFed + 4], q0[c.firstFed + 4]);
            }
        }
    }
}

TEST(ReturnFlowIterator, LeavesTheIterFilesBesideTheProjectAndTheProjectFileAsItWas) {
    ScratchFolder folder;
    const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
    const std::string before = FileText(path);
    std::vector<std::size_t> reports;
    const IteratorResult result =
        Iterate(path, IterationMethod::Incremental, [&](const IteratorProgress& p) {
            EXPECT_EQ(p.stepCount, 36u);
            reports.push_back(p.stepsDone);
            return IteratorReply::Continue;
        });
    ASSERT_EQ(result.outcome, IteratorOutcome::Completed) << result.message;
    // From 0 to the step count, never backwards.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front(), 0u);
    EXPECT_EQ(reports.back(), 36u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(result.projectPath, IterPath(path, ".dsi"));
    EXPECT_EQ(FileText(path), before);
    EXPECT_EQ(FilesIn(folder.Path("")), (std::vector<std::string>{"p.dsi", "p.dsu", "p_iter.dsi",
                                                                  "p_iter.dso", "p_iter.dsu"}));
    // The model output is the run of the final working copy.
    Project final = Read(IterPath(path, ".dsi"), false);
    final.name = folder.Path("rerun");
    std::ostringstream log;
    RunModelOptions options;
    options.progress = &log;
    ASSERT_EQ(RunModel(final, options), "");
    EXPECT_EQ(FileText(folder.Path("rerun.dso")), FileText(IterPath(path, ".dso")));
}

// ---- The incremental form against the plain one

struct Columns {
    std::vector<std::vector<double>> values;  // per site and quantity
};

// Every site's pumping rates and, for the sites in the model output, the
// output series and depletion rows read back from the "_iter" files.
Columns ResultColumns(const std::string& iterProject) {
    const Project p = Read(iterProject, true);
    Columns c;
    for (const Site& site : p.sites) {
        c.values.push_back(ItemValues(site.pumpingRecords, PumpingRecTD::kQ));
        if (!p.customOutputs.IsShownInOutput(site)) continue;
        c.values.push_back(ItemValues(site.output, OutputDataTD::kVolumePumped));
        c.values.push_back(ItemValues(site.output, OutputDataTD::kDepletionVolume));
        std::vector<double> rate, volume, step;
        for (const DepletionStep& row : site.depletion) {
            rate.push_back(row.rate);
            volume.push_back(row.volume);
            step.push_back(row.volumeThisStep);
        }
        c.values.push_back(rate);
        c.values.push_back(volume);
        c.values.push_back(step);
    }
    return c;
}

void ExpectSameResults(const Columns& a, const Columns& b) {
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t c = 0; c < a.values.size(); ++c) {
        const std::vector<double>& x = a.values[c];
        const std::vector<double>& y = b.values[c];
        ASSERT_EQ(x.size(), y.size()) << "column " << c;
        double largest = 0.0;
        for (const double v : x)
            largest = std::max(largest, std::fabs(v));
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_NEAR(x[i], y[i], 1e-9 * largest) << "column " << c << " value " << i;
            // No depletion where the other has exactly none, and no missing
            // pumping filled.
            ASSERT_EQ(x[i] == 0, y[i] == 0) << "column " << c << " value " << i;
            ASSERT_EQ(x[i] == kMissingValue, y[i] == kMissingValue)
                << "column " << c << " value " << i;
        }
    }
}

// Both forms on copies of one project file; the same working-copy pumping and
// model output, to 1e-9 of each column's largest magnitude.
void ExpectIncrementalMatchesFullRuns(Project (*make)(const std::string&)) {
    test::RecordingUi ui;  // a site of two cycles leaves rows the reader warns about
    ScopedUserInterface scoped(ui);
    MemoryScratchFolder full, fast;
    const std::string fullPath = SaveProject(make(""), full, "p");
    const std::string fastPath = SaveProject(make(""), fast, "p");
    const IteratorResult a = Iterate(fullPath, IterationMethod::FullRuns);
    const IteratorResult b = Iterate(fastPath, IterationMethod::Incremental);
    ASSERT_EQ(a.outcome, IteratorOutcome::Completed) << a.message;
    ASSERT_EQ(b.outcome, IteratorOutcome::Completed) << b.message;
    ExpectSameResults(ResultColumns(a.projectPath), ResultColumns(b.projectPath));
}

TEST(ReturnFlowIterator, IncrementalMatchesFullRunsMonthlyProjectInDailySteps) {
    ExpectIncrementalMatchesFullRuns(IrrigationMonthly);
}

TEST(ReturnFlowIterator, IncrementalMatchesFullRunsMonthlyStepsNarrowRunWindow) {
    ExpectIncrementalMatchesFullRuns(CalendarMonthlyNarrowWindow);
}

TEST(ReturnFlowIterator, IncrementalMatchesFullRunsDailyProject) {
    ExpectIncrementalMatchesFullRuns(DailyYear);
}

// Every boundary condition, with and without a stream segment, unit
// responses of both scales, parameters that block their condition (a
// response of 1 at once), a well so far from the stream that its depletion
// is exactly 0 for weeks, pumping that starts late or is missing at first,
// and a recharge pond: a monthly project run in daily steps over two years
// (730 run records: the convolution's transforms take the older ones).
Project EveryBoundaryCondition(const std::string& name) {
    Project project = ModifiedProject(name, TimeUnits::Months, 2001, 2002);
    project.useAverageDaysPerMonth = false;
    auto well = [&](const std::string& siteName, BoundaryCondition condition, double toStream,
                    const std::function<double(int)>& rate = Seasonal) -> Site& {
        Site& site = AddRecordSite(project, siteName, PumpingType::Irrigation, 0, rate);
        site.boundaryCondition = condition;
        site.transmissivity = 45000;
        site.specificYield = 0.18;
        site.distanceToStream = toStream;
        site.distanceToParallelBoundary = 2400;
        site.distanceToPerpendicularBoundary = 1200;
        return site;
    };
    well("Infinite, late and missing", BoundaryCondition::InfiniteAquifer, 600, [](int i) {
        return i < 2 ? kMissingValue : i < 5 ? 0.0 : Seasonal(i);
    });
    well("Far", BoundaryCondition::InfiniteAquifer, 9000).transmissivity = 8000;
    well("Alluvial", BoundaryCondition::AlluvialAquifer, 800);
    well("No flow", BoundaryCondition::NoFlow, 700);
    for (const BoundaryCondition condition :
         {BoundaryCondition::InfiniteAquifer, BoundaryCondition::NoFlow,
          BoundaryCondition::AlluvialAquifer}) {
        Site& segment =
            well("Segment " + std::to_string(static_cast<int>(condition)), condition, 500);
        segment.useStreamSegment = true;
        segment.segmentStart = condition == BoundaryCondition::NoFlow ? -99999 : -300;
        segment.segmentEnd = 900;
    }
    well("Streambed", BoundaryCondition::StreambedResistance, 650).streambedConductance = 4;
    Site& leaky = well("Leaky aquitard", BoundaryCondition::LeakyAquitard, 550);
    leaky.aquitardConductivity = 0.05;
    leaky.aquitardThickness = 15;
    leaky.streambedToAquitardBottom = 2;
    leaky.aquitardSpecificYield = 0.1;
    leaky.streamWidth = 25;
    AddUnitResponseWell(project, false);
    AddUnitResponseWell(project, true);
    project.sites.back().name = "Monthly URF well";
    AddRecordSite(project, "Pond", PumpingType::Recharge, 45,
                  [](int i) { return i % 12 < 4 ? 90.0 : 0.0; });
    return project;
}

TEST(ReturnFlowIterator, IncrementalMatchesFullRunsForEveryBoundaryCondition) {
    ExpectIncrementalMatchesFullRuns(EveryBoundaryCondition);
}

// The convolution against the same walk with every depletion summed term by
// term, and one site at a time against all at once: the same files.
TEST(ReturnFlowIterator, ConvolutionMatchesDirectSumsAndThreadsChangeNothing) {
    test::RecordingUi ui;
    ScopedUserInterface scoped(ui);
    for (Project (*make)(const std::string&) : {EveryBoundaryCondition, IrrigationMonthly}) {
        MemoryScratchFolder direct, one, all;
        const std::string directPath = SaveProject(make(""), direct, "p");
        const std::string onePath = SaveProject(make(""), one, "p");
        const std::string allPath = SaveProject(make(""), all, "p");
        ASSERT_EQ(Iterate(directPath, IterationMethod::DirectSums).outcome,
                  IteratorOutcome::Completed);
        ReturnFlowIteratorOptions options;
        options.threads = 1;
        ASSERT_EQ(RunReturnFlowIterator(onePath, options).outcome, IteratorOutcome::Completed);
        options.threads = 3;
        ASSERT_EQ(RunReturnFlowIterator(allPath, options).outcome, IteratorOutcome::Completed);
        ExpectSameResults(ResultColumns(IterPath(directPath, ".dsi")),
                          ResultColumns(IterPath(onePath, ".dsi")));
        EXPECT_EQ(FileText(IterPath(onePath, ".dsi")), FileText(IterPath(allPath, ".dsi")));
        EXPECT_EQ(FileText(IterPath(onePath, ".dso")), FileText(IterPath(allPath, ".dso")));
    }
}

// ---- Failures and cancelling

TEST(ReturnFlowIterator, ReportsTheFirstErrorAndLeavesNoIterFiles) {
    test::RecordingUi ui;
    ScopedUserInterface scoped(ui);
    for (const IterationMethod method : {IterationMethod::Incremental, IterationMethod::FullRuns}) {
        SCOPED_TRACE(method == IterationMethod::FullRuns ? "full runs" : "incremental");
        {
            // The reader's message for a project file that is not there.
            ScratchFolder folder;
            const IteratorResult r = Iterate(folder.Path("none.dsi"), method);
            EXPECT_EQ(r.outcome, IteratorOutcome::Failed);
            EXPECT_FALSE(r.message.empty());
            EXPECT_TRUE(FilesIn(folder.Path("")).empty());
        }
        {
            // The writer's: the working copy's file cannot be replaced.
            ScratchFolder folder;
            const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
            fs::create_directory(folder.Path("p_iter.dsi"));
            const IteratorResult r = Iterate(path, method);
            EXPECT_EQ(r.outcome, IteratorOutcome::Failed);
            EXPECT_NE(r.message.find("p_iter.dsi"), std::string::npos) << r.message;
            EXPECT_EQ(FilesIn(folder.Path("")),
                      (std::vector<std::string>{"p.dsi", "p.dsu", "p_iter.dsi"}));
            EXPECT_TRUE(fs::is_directory(folder.Path("p_iter.dsi")));
        }
        {
            // The run's: an alluvial well farther from the stream than the
            // stream is from its boundary, after the working copy was saved.
            ScratchFolder folder;
            Project project = CalendarMonthlyNarrowWindow("");
            Named(project, "Alluvial").distanceToStream = 3000;
            const std::string path = SaveProject(project, folder, "p");
            const IteratorResult r = Iterate(path, method);
            EXPECT_EQ(r.outcome, IteratorOutcome::Failed);
            EXPECT_EQ(r.message,
                      "Error in Alluvial: distance from river to boundary is less than the "
                      "distance from the well to the river.");
            EXPECT_EQ(FilesIn(folder.Path("")), (std::vector<std::string>{"p.dsi", "p.dsu"}));
        }
        {
            // The model output file cannot be replaced: the run fails (at the
            // end, or at the first pass) and the saved working copy goes too.
            ScratchFolder folder;
            const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
            fs::create_directory(folder.Path("p_iter.dso"));
            fs::create_directory(folder.Path("p_iter.dso/keep"));
            const IteratorResult r = Iterate(path, method);
            EXPECT_EQ(r.outcome, IteratorOutcome::Failed);
            EXPECT_NE(r.message.find("Unable to open output save file"), std::string::npos)
                << r.message;
            EXPECT_EQ(FilesIn(folder.Path("")),
                      (std::vector<std::string>{"p.dsi", "p.dsu", "p_iter.dso"}));
        }
    }
}

TEST(ReturnFlowIterator, CancelStopsAndRemovesTheIterFiles) {
    test::RecordingUi ui;  // a site of two cycles leaves rows the reader warns about
    ScopedUserInterface scoped(ui);
    ScratchFolder folder;
    const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
    // At the first report, before any step, and at the last, once every step
    // is done; the plain form also at a step on the way.
    struct Case {
        IterationMethod method;
        std::size_t at;
    };
    for (const Case c :
         {Case{IterationMethod::Incremental, 0}, Case{IterationMethod::Incremental, 36},
          Case{IterationMethod::FullRuns, 3}}) {
        SCOPED_TRACE(c.at);
        std::size_t calls = 0;
        const IteratorResult r = Iterate(path, c.method, [&](const IteratorProgress& p) {
            ++calls;
            return p.stepsDone == c.at ? IteratorReply::Cancel : IteratorReply::Continue;
        });
        EXPECT_EQ(r.outcome, IteratorOutcome::Cancelled);
        if (c.at == 0) {
            EXPECT_EQ(calls, 1u);
        }
        EXPECT_EQ(FilesIn(folder.Path("")), (std::vector<std::string>{"p.dsi", "p.dsu"}));
    }
}

// The "_iter" files beside a project file, by name.
std::vector<std::pair<std::string, std::string>> IterFiles(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* extension : {".dsi", ".dsu", ".dso"})
        files.emplace_back(extension, FileText(IterPath(path, extension)));
    return files;
}

// An iteration that fails (the model run, a full disk) or is cancelled, at
// any point up to the last report before its files replace the old ones,
// leaves the "_iter" files of the previous one as they were and none of its
// own: the previous set stays whole until a new one is complete.
TEST(ReturnFlowIterator, AFailedOrCancelledIterationKeepsThePreviousIterFiles) {
    test::RecordingUi ui;
    ScopedUserInterface scoped(ui);
    const std::vector<std::string> all = {"p.dsi", "p.dsu", "p_iter.dsi", "p_iter.dso",
                                          "p_iter.dsu"};
    struct Case {
        const char* name;
        std::function<IteratorResult(const std::string& path)> iterate;
        IteratorOutcome outcome;
    };
    auto cancelAt = [](IterationMethod method, std::size_t at, int call = 1) {
        return [=](const std::string& path) {
            int seen = 0;
            return Iterate(path, method, [&](const IteratorProgress& p) {
                return p.stepsDone == at && ++seen == call ? IteratorReply::Cancel
                                                           : IteratorReply::Continue;
            });
        };
    };
    const Case cases[] = {
        {"cancelled at the start", cancelAt(IterationMethod::Incremental, 0),
         IteratorOutcome::Cancelled},
        {"cancelled when every step is done", cancelAt(IterationMethod::Incremental, 36),
         IteratorOutcome::Cancelled},
        {"cancelled before the files replace the old ones",
         cancelAt(IterationMethod::Incremental, 36, 2), IteratorOutcome::Cancelled},
        {"full runs, cancelled on the way", cancelAt(IterationMethod::FullRuns, 3),
         IteratorOutcome::Cancelled},
        {"full runs, cancelled before the files replace the old ones",
         cancelAt(IterationMethod::FullRuns, 36, 2), IteratorOutcome::Cancelled},
        {"a full disk",
         [](const std::string& path) {
             test::FileSizeLimit full(4096);
             return Iterate(path, IterationMethod::Incremental);
         },
         IteratorOutcome::Failed},
        {"full runs, a full disk",
         [](const std::string& path) {
             test::FileSizeLimit full(4096);
             return Iterate(path, IterationMethod::FullRuns);
         },
         IteratorOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScratchFolder folder;
        const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
        ASSERT_EQ(Iterate(path, IterationMethod::Incremental).outcome, IteratorOutcome::Completed);
        const auto previous = IterFiles(path);
        // The project changes, so that a new set would differ.
        Project changed = Read(path, false);
        changed.sites[1].transmissivity *= 2;
        SaveProject(changed, folder, "p");

        EXPECT_EQ(c.iterate(path).outcome, c.outcome);
        EXPECT_EQ(FilesIn(folder.Path("")), all);
        EXPECT_TRUE(IterFiles(path) == previous);  // (the texts are long to print)

        // Without a previous set, nothing is left.
        for (const char* extension : {".dsi", ".dsu", ".dso"})
            fs::remove(IterPath(path, extension));
        EXPECT_EQ(c.iterate(path).outcome, c.outcome);
        EXPECT_EQ(FilesIn(folder.Path("")), (std::vector<std::string>{"p.dsi", "p.dsu"}));
    }

    // A run that fails: the model refuses the changed project.
    for (const IterationMethod method : {IterationMethod::Incremental, IterationMethod::FullRuns}) {
        MemoryScratchFolder folder;
        const std::string path = SaveProject(CalendarMonthlyNarrowWindow(""), folder, "p");
        ASSERT_EQ(Iterate(path, IterationMethod::Incremental).outcome, IteratorOutcome::Completed);
        const auto previous = IterFiles(path);
        Project changed = Read(path, false);
        Named(changed, "Alluvial").distanceToStream = 3000;
        SaveProject(changed, folder, "p");
        EXPECT_EQ(Iterate(path, method).outcome, IteratorOutcome::Failed);
        EXPECT_EQ(FilesIn(folder.Path("")), all);
        EXPECT_TRUE(IterFiles(path) == previous);  // (the texts are long to print)
    }
}

TEST(ReturnFlowIterator, RefusesAnOriginalModeProject) {
    ScratchFolder folder;
    Project project;
    project.displayMode = DisplayMode::Original;
    const std::string path = SaveProject(project, folder, "p");
    const IteratorResult r = Iterate(path, IterationMethod::Incremental);
    EXPECT_EQ(r.outcome, IteratorOutcome::Failed);
    EXPECT_EQ(r.message, "The return flow iterator works only on projects in the Modified mode.");
    EXPECT_EQ(FilesIn(folder.Path("")), (std::vector<std::string>{"p.dsi", "p.dsu"}));
}

// ---- The steps walked

TEST(IterationSteps, WalkTheWaterYearsOfThePeriodInTimeOrder) {
    Project irrigation = ModifiedProject("", TimeUnits::Months, 2000, 2002);
    irrigation.viewYearMode = YearType::Irrigation;
    const std::vector<IterationStep> months = IterationSteps(irrigation);
    ASSERT_EQ(months.size(), 24u);
    EXPECT_EQ(months.front().year, 2000);
    EXPECT_EQ(months.front().month, 10);  // November
    EXPECT_EQ(months.back().year, 2002);
    EXPECT_EQ(months.back().month, 9);  // October

    const Project daily = ModifiedProject("", TimeUnits::Days, 2003, 2004);
    const std::vector<IterationStep> days = IterationSteps(daily);
    ASSERT_EQ(days.size(), 365u + 366u);
    EXPECT_EQ(days[59].month, 2);       // 1 March 2003
    EXPECT_EQ(days[365 + 59].day, 28);  // 29 February 2004
    for (std::size_t i = 1; i < days.size(); ++i) {
        const IterationStep& a = days[i - 1];
        const IterationStep& b = days[i];
        EXPECT_LT(std::tie(a.year, a.month, a.day), std::tie(b.year, b.month, b.day));
    }
}

}  // namespace
}  // namespace ruvola
