// The return flow iterator on a 20-year monthly project with 10 wells and 4
// recharge ponds (14 sites, 240 steps, 1200 passes), incremental against the
// plain form that saves, runs and reads the whole project at every pass.
//
// Two settings of the same project: monthly steps (the project uses average
// days per month) and the default daily steps (monthly rates run on the real
// month lengths, 7,305 days). The plain form is run whole once for monthly
// steps, on the disk and on a memory file system: the difference is the cost
// of syncing three files per pass to the disk. With daily steps a plain
// iteration takes hours, so one of its passes is measured instead; every pass
// costs the same, and the whole takes 1200 times as long.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/return_flow_iterator.h"
#include "engine/run_model.h"
#include "project/model_output_reader.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "timeseries/calendar.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstYear = 2001;
constexpr int kYears = 20;
constexpr int kPasses = 5;

// Irrigation from April to September, a little different every year.
double WellRate(int well, int i) {
    const int month = i % 12;
    const int year = i / 12;
    if (month < 3 || month > 8) return 0.0;
    return 200.0 + 30.0 * well + 80.0 * std::sin(0.5 * (month - 3)) + 10.0 * (year % 4);
}

// Ponds filled in spring and early summer.
double PondRate(int pond, int i) {
    const int month = i % 12;
    return month >= 2 && month <= 6 ? 120.0 + 25.0 * pond : 0.0;
}

Project BenchProject(bool dailySteps) {
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.startYear = project.historicalStartYear = project.runStartYear = kFirstYear;
    project.endYear = project.historicalEndYear = project.runEndYear = project.runIgnoreYear =
        kFirstYear + kYears - 1;
    project.SetTimeUnits(TimeUnits::Months);
    project.useAverageDaysPerMonth = !dailySteps;
    const BoundaryCondition kinds[] = {BoundaryCondition::InfiniteAquifer,
                                       BoundaryCondition::AlluvialAquifer,
                                       BoundaryCondition::EffectiveSdf, BoundaryCondition::NoFlow};
    auto add = [&](const std::string& name, PumpingType type, auto rate) -> Site& {
        Site& site = project.sites[static_cast<std::size_t>(project.AddSite(name, ""))];
        site.SetPumpingType(type);
        const int m = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
        for (int i = 0; i < m; ++i) {
            site.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, rate(i));
            site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, 1.0);
        }
        return site;
    };
    for (int w = 0; w < 10; ++w) {
        Site& well = add("Well " + std::to_string(w + 1), PumpingType::Irrigation,
                         [w](int i) { return WellRate(w, i); });
        well.boundaryCondition = kinds[w % 4];
        well.transmissivity = 30000 + 5000 * w;  // gallons per day per foot
        well.specificYield = 0.15 + 0.01 * w;
        well.distanceToStream = 400 + 250 * w;  // feet
        well.distanceToParallelBoundary = 6000;
        well.distanceToPerpendicularBoundary = 3000;
        well.effectiveSdf = 20 + 15 * w;  // days
    }
    for (int p = 0; p < 4; ++p) {
        Site& pond = add("Pond " + std::to_string(p + 1), PumpingType::Recharge,
                         [p](int i) { return PondRate(p, i); });
        pond.boundaryCondition = BoundaryCondition::EffectiveSdf;
        pond.effectiveSdf = 30 + 30 * p;
    }
    return project;
}

// A folder on the disk (the system's temporary folder) or in memory.
class BenchFolder {
  public:
    explicit BenchFolder(bool inMemory) {
        static int counter = 0;
        const fs::path parent = inMemory ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = parent / ("ruvola-iter-bench-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Saves the bench project here and returns its path.
    std::string Save(bool dailySteps) const {
        Project project = BenchProject(dailySteps);
        const std::string path = (path_ / "bench.dsi").string();
        const std::string message = WriteProject(project, path);
        if (!message.empty()) throw std::runtime_error(message);
        return path;
    }

  private:
    fs::path path_;
};

void Iterate(benchmark::State& state, bool dailySteps, IterationMethod method, bool inMemory) {
    if (inMemory && !fs::is_directory("/dev/shm")) {
        state.SkipWithError("no memory file system at /dev/shm");
        return;
    }
    const BenchFolder folder(inMemory);
    const std::string path = folder.Save(dailySteps);
    ReturnFlowIteratorOptions options;
    options.method = method;
    for (auto _ : state) {
        const IteratorResult result = RunReturnFlowIterator(path, options);
        if (result.outcome != IteratorOutcome::Completed) {
            state.SkipWithError(result.message.c_str());
            return;
        }
    }
    state.counters["passes"] = 12.0 * kYears * kPasses;
}

// One pass of the plain form: save the working copy, run the model on a copy
// and read the results back.
void PlainPass(benchmark::State& state, bool dailySteps) {
    const BenchFolder folder(false);
    const std::string path = folder.Save(dailySteps);
    Project working;
    if (!ReadProject(working, path, true, false, false).empty()) {
        state.SkipWithError("cannot read the bench project");
        return;
    }
    const std::string iterPath = working.name + "_iter.dsi";
    std::ostringstream log;
    RunModelOptions runOptions;
    runOptions.progress = &log;
    for (auto _ : state) {
        std::string message = WriteProject(working, iterPath);
        if (message.empty()) {
            Project run = working;
            message = RunModel(run, runOptions);
        }
        if (message.empty()) message = ReadModelOutput(working, iterPath);
        if (!message.empty()) {
            state.SkipWithError(message.c_str());
            return;
        }
        log.str({});
    }
    state.counters["passes"] = 12.0 * kYears * kPasses;
}

void BM_Iterator_MonthlySteps_Incremental(benchmark::State& s) {
    Iterate(s, false, IterationMethod::Incremental, false);
}
void BM_Iterator_MonthlySteps_FullRuns(benchmark::State& s) {
    Iterate(s, false, IterationMethod::FullRuns, false);
}
void BM_Iterator_MonthlySteps_FullRunsInMemory(benchmark::State& s) {
    Iterate(s, false, IterationMethod::FullRuns, true);
}
void BM_Iterator_MonthlySteps_OnePlainPass(benchmark::State& s) {
    PlainPass(s, false);
}
void BM_Iterator_DailySteps_Incremental(benchmark::State& s) {
    Iterate(s, true, IterationMethod::Incremental, false);
}
void BM_Iterator_DailySteps_OnePlainPass(benchmark::State& s) {
    PlainPass(s, true);
}

BENCHMARK(BM_Iterator_MonthlySteps_Incremental)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterator_MonthlySteps_FullRuns)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Iterator_MonthlySteps_FullRunsInMemory)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Iterator_MonthlySteps_OnePlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterator_DailySteps_Incremental)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterator_DailySteps_OnePlainPass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ruvola
