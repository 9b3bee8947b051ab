// The whole-run benchmark on a basin-wide daily project (bench/basin.sh makes
// the project with make_basin and runs this program on it):
//
//   basin_bench NAME.dsi [--runner=PATH] [Google Benchmark flags]
//
// Times, on the project file NAME.dsi:
//   EndToEnd/fast               run_telmora NAME.dsi as a process: read the
//                               project, compute, write NAME.dso; with its
//                               peak resident memory
//   EndToEnd/direct             the same with --direct: the direct
//                               superposition, on all processors
//   EndToEnd/direct_one_thread  --direct --threads 1: the direct sum, one
//                               site after the other
//   ReadProject                 ReadProject of NAME.dsi alone
//   WriteOutput/threads:N       formatting and writing NAME.dso from results
//                               already computed, on 1 and on all processors:
//                               the floor under any run
//   ReadOutputAndSummarize      ReadModelOutput of NAME.dso, which rebuilds the
//                               totals with SummarizeRun
// and then prints the figures: the run's time, the direct runs' times and
// their ratios to it, the run as a multiple of the writing floor, the read
// back, the peak memory, and how far the fast results are from the direct
// ones, and both from the same superposition added in extended precision
// (which tells the direct sum's own rounding apart). run_telmora is looked for beside this program
// unless --runner names it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/model_output_writer.h"
#include "engine/run_model.h"
#include "engine/site_report.h"
#include "engine/superposition.h"
#include "project/model_output_reader.h"
#include "project/project.h"
#include "project/project_file_reader.h"

extern char** environ;

namespace ruvola {
namespace {

namespace fs = std::filesystem;

std::string gProject;  // NAME.dsi
std::string gRunner;   // run_telmora

std::string WithoutExtension(const std::string& path) {
    return path.substr(0, path.find_last_of('.'));
}

// ---- Whole runs as processes.

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of all its threads
    double peakMegabytes = 0;
};

// Runs `arguments` (the program first) with its output thrown away, and
// measures its wall time and peak resident memory.
ProcessRun RunProcess(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    ProcessRun run;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void EndToEnd(benchmark::State& state, const std::vector<std::string>& options,
              const std::string& keepAs) {
    std::vector<std::string> arguments = {gRunner};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(gProject);
    for (auto _ : state) {
        const ProcessRun run = RunProcess(arguments);
        if (!run.ok) {
            state.SkipWithError(("run_telmora failed: " + gRunner).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_MB"] = run.peakMegabytes;
        state.counters["cpu_s"] = run.cpuSeconds;
    }
    // The direct run's output is kept for the comparison with the fast one.
    if (!keepAs.empty()) {
        fs::copy_file(WithoutExtension(gProject) + ".dso", keepAs,
                      fs::copy_options::overwrite_existing);
    }
}

// ---- Parts of a run in process.

void ReadProjectFile(benchmark::State& state) {
    for (auto _ : state) {
        Project project;
        if (!ReadProject(project, gProject, true, false, false).empty()) {
            state.SkipWithError("the project file could not be read");
            return;
        }
        benchmark::DoNotOptimize(project.sites.data());
    }
}

// Formats the blocks of the computed sites on `threads` threads and writes
// them in site order, as the run does, to `name`.dso.
void WriteOutput(const Project& project, const std::string& name, unsigned threads) {
    std::vector<const Site*> shown;
    for (const Site& site : project.sites) {
        if (project.customOutputs.IsShownInOutput(site)) shown.push_back(&site);
    }
    std::vector<std::string> blocks(shown.size());
    std::vector<char> ready(shown.size(), 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t k = next++; k < shown.size(); k = next++) {
                std::string block = SiteReport(*shown[k]);
                const std::lock_guard<std::mutex> lock(mutex);
                blocks[k] = std::move(block);
                ready[k] = 1;
                done.notify_all();
            }
        });
    }
    ModelOutputWriter writer(name);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        std::string block;
        {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [&] { return ready[k] != 0; });
            block = std::move(blocks[k]);
        }
        writer.AppendBlock(block);
    }
    for (std::thread& worker : workers)
        worker.join();
    const std::string message = writer.Commit();
    if (!message.empty()) std::cerr << message;
}

void WriteOutputFloor(benchmark::State& state) {
    Project project;
    ReadProject(project, gProject, false, false, false);  // with the results of NAME.dso
    const std::string name = WithoutExtension(gProject) + "-floor";
    for (auto _ : state)
        WriteOutput(project, name, static_cast<unsigned>(state.range(0)));
    fs::remove(name + ".dso");
}

void ReadOutputAndSummarize(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Project project;
        ReadProject(project, gProject, true, false, false);
        state.ResumeTiming();
        ReadModelOutput(project, gProject);
        benchmark::DoNotOptimize(project.summary.ItemCount());
    }
}

// ---- The figures.

// The median real time of each benchmark (its only one when it ran once),
// in seconds, and its counters.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double seconds = 0;
        double cpuSeconds = 0;
        double peakMegabytes = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred || !(median || single)) continue;
            Figure& figure = figures_[run.run_name.function_name + Arguments(run)];
            figure.seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end()) figure.peakMegabytes = peak->second;
            const auto cpu = run.counters.find("cpu_s");
            if (cpu != run.counters.end()) figure.cpuSeconds = cpu->second;
        }
    }

    const std::map<std::string, Figure>& Figures() const { return figures_; }

  private:
    static std::string Arguments(const Run& run) {
        return run.run_name.args.empty() ? "" : "/" + run.run_name.args;
    }
    std::map<std::string, Figure> figures_;
};

// How far one run's depletion rows are from another's, column by column
// (rate, cumulative volume, volume this step): the largest difference as a
// share of the column's largest magnitude in the second, and the number of
// entries that are exactly 0 in the second but not in the first. Sites are
// matched by name.
struct Agreement {
    double worst[3] = {0, 0, 0};
    std::string worstSite[3];
    long long lostZeros = 0;
    bool compared = false;
};

Agreement Compare(const std::vector<Site>& runSites, const std::vector<Site>& referenceSites) {
    Agreement agreement;
    std::map<std::string, const Site*> byName;
    for (const Site& site : runSites)
        byName[site.name] = &site;
    constexpr double DepletionStep::*kColumns[3] = {&DepletionStep::rate, &DepletionStep::volume,
                                                    &DepletionStep::volumeThisStep};
    for (const Site& reference : referenceSites) {
        const auto found = byName.find(reference.name);
        if (found == byName.end()) return agreement;
        const std::vector<DepletionStep>& d = reference.depletion;
        const std::vector<DepletionStep>& f = found->second->depletion;
        if (d.size() != f.size()) return agreement;
        for (int c = 0; c < 3; ++c) {
            const auto column = kColumns[c];
            double largest = 0;
            for (const DepletionStep& row : d)
                largest = std::max(largest, std::abs(row.*column));
            for (std::size_t i = 0; i < d.size(); ++i) {
                const double difference = std::abs(f[i].*column - d[i].*column);
                if (largest > 0 && difference / largest > agreement.worst[c]) {
                    agreement.worst[c] = difference / largest;
                    agreement.worstSite[c] = reference.name;
                }
                if (d[i].*column == 0 && f[i].*column != 0) ++agreement.lostZeros;
            }
        }
    }
    agreement.compared = true;
    return agreement;
}

// The sites of the project with the results of a model output file; empty
// when either cannot be read.
std::vector<Site> SitesWithResults(const std::string& outputFile) {
    Project project;
    if (!ReadProject(project, gProject, true, false, false).empty() ||
        !ReadModelOutput(project, outputFile).empty()) {
        return {};
    }
    return std::move(project.sites);
}

// The direct sum with the cumulative volume's terms added in extended
// precision (64 significant bits rather than 53). The direct sum in doubles
// rounds every partial sum at the scale of its largest term, the whole run's
// volume; this one rounds 2048 times finer, so the difference of successive
// cumulative volumes, a single step's volume, is accurate here to well below
// what either run can reach. The rate, whose terms are of its own size, is
// the direct sum's.
void ExtendedSuperposition(const SuperpositionInputs& in, std::span<double> rate,
                           std::span<double> volume) {
    const std::size_t n = rate.size();
    std::vector<double> directVolume(n, 0.0);
    SuperposeDirect(in, rate, directVolume);
    std::vector<long double> v(n, 0.0L), unitVolume(n);
    for (std::size_t k = 0; k < n; ++k) {
        unitVolume[k] = static_cast<long double>(in.volumeResponse[k]) *
                        static_cast<long double>(k + 1) * in.stepLength;
    }
    auto add = [&](double q, double days, std::size_t start, long double sign) {
        const long double factor = sign * static_cast<long double>(days) * q * in.sign;
        for (std::size_t k = 0; start + k < n; ++k)
            v[start + k] += factor * unitVolume[k];
    };
    const std::size_t records = in.rates.size();
    long long start = 0;
    for (std::size_t i = 0; i < records; ++i) {
        const double q = in.rates[i];
        if (q != 0 && start >= 0 && static_cast<std::size_t>(start) < n) {
            add(q, in.days(i), static_cast<std::size_t>(start), 1.0L);
            if (records > 1 && in.endSteps[i] >= 0) {
                add(q, in.days(i), static_cast<std::size_t>(in.endSteps[i]), -1.0L);
            }
        }
        start = in.endSteps[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        volume[i] += static_cast<double>(v[i]);
}

// The project's sites computed with ExtendedSuperposition (and otherwise the
// direct path's arithmetic) on all processors, for the agreement of both runs
// with it. Empty when the project cannot be read or prepared.
std::vector<Site> ExtendedReference(unsigned threads) {
    Project project;
    if (!ReadProject(project, gProject, true, false, false).empty() ||
        !PrepareModelRun(project).empty()) {
        return {};
    }
    const ModelSiteSettings settings = ModelSiteSettingsOf(project, &ExtendedSuperposition);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t k = next++; k < project.sites.size(); k = next++)
                ComputeModelSite(settings, project.sites[k]);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return std::move(project.sites);
}

void PrintFigures(const FigureReporter& reporter, unsigned processors,
                  const std::string& directFile, double loadBefore) {
    const auto& figures = reporter.Figures();
    const FigureReporter::Figure none;
    auto figure = [&](const std::string& name) -> const FigureReporter::Figure& {
        const auto it = figures.find(name);
        return it == figures.end() ? none : it->second;
    };
    const FigureReporter::Figure& fast = figure("EndToEnd/fast");
    const FigureReporter::Figure& direct = figure("EndToEnd/direct");
    const FigureReporter::Figure& directOne = figure("EndToEnd/direct_one_thread");
    const double floorOne = figure("WriteOutput/1").seconds;
    const double floorAll = figure("WriteOutput/" + std::to_string(processors)).seconds;
    const double read = figure("ReadOutputAndSummarize").seconds;
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };

    std::printf("\nBasin figures (%s; %u processors; load average %.1f before; medians)\n",
                gProject.c_str(), processors, loadBefore);
    std::printf("                                        wall        cpu\n");
    std::printf("  run_telmora end to end (fast)        %6.2f s  %6.2f s   target < 3 s wall\n",
                fast.seconds, fast.cpuSeconds);
    std::printf("  run_telmora --direct                 %6.2f s  %6.2f s   %5.1f x (cpu %.1f x)\n",
                direct.seconds, direct.cpuSeconds, ratio(direct.seconds, fast.seconds),
                ratio(direct.cpuSeconds, fast.cpuSeconds));
    std::printf("  run_telmora --direct --threads 1     %6.2f s  %6.2f s   %5.1f x (cpu %.1f x)\n",
                directOne.seconds, directOne.cpuSeconds, ratio(directOne.seconds, fast.seconds),
                ratio(directOne.cpuSeconds, fast.cpuSeconds));
    std::printf(
        "  writing the .dso alone, 1 thread     %6.2f s              the run is %.1f x this\n",
        floorOne, ratio(fast.seconds, floorOne));
    std::printf(
        "  writing the .dso alone, %u threads    %6.2f s              the run is %.1f x this\n",
        processors, floorAll, ratio(fast.seconds, floorAll));
    std::printf("  ReadModelOutput + SummarizeRun       %6.2f s              target < 2 s\n", read);
    std::printf("  peak resident memory of the run      %6.0f MB             target < 1024 MB\n",
                fast.peakMegabytes);
    const std::vector<Site> fastSites = SitesWithResults(WithoutExtension(gProject) + ".dso");
    const std::vector<Site> directSites = SitesWithResults(WithoutExtension(directFile) + ".dso");
    const Agreement agreement = Compare(fastSites, directSites);
    std::printf("  largest difference as a share of the column's largest value:\n");
    if (agreement.compared) {
        std::printf(
            "    fast vs direct          rate %.2g, volume %.2g, volume this step %.2g; "
            "%lld exact zeros lost\n",
            agreement.worst[0], agreement.worst[1], agreement.worst[2], agreement.lostZeros);
    }
    // Both against the same superposition added in extended precision: how
    // much of the difference above is the direct sum's own rounding.
    const std::vector<Site> extended = ExtendedReference(processors);
    const Agreement fastExact = Compare(fastSites, extended);
    const Agreement directExact = Compare(directSites, extended);
    if (fastExact.compared && directExact.compared) {
        std::printf("    fast vs extended sum    volume %.2g, volume this step %.2g (%s)\n",
                    fastExact.worst[1], fastExact.worst[2], fastExact.worstSite[2].c_str());
        std::printf("    direct vs extended sum  volume %.2g, volume this step %.2g (%s)\n",
                    directExact.worst[1], directExact.worst[2], directExact.worstSite[2].c_str());
    }
    if (loadBefore > 0.5) {
        std::printf(
            "  (other work was running: wall times are longer than on an idle "
            "machine)\n");
    }
}

}  // namespace
}  // namespace ruvola

namespace {

const char* const kUsage =
    "Usage: basin_bench NAME.dsi [--runner=PATH] [Google Benchmark flags]\n"
    "Times reading, running (run_telmora as a process), writing and reading back\n"
    "the basin project NAME.dsi (bench/basin.sh makes it with make_basin), and\n"
    "prints the basin figures.\n"
    "  --runner=PATH  the run_telmora to time (default: the one beside this program)\n"
    "  -h, --help     show this text\n"
    "and Google Benchmark's own flags:\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace ruvola;
#if defined(__GLIBC__)
    // As the runner does: keep freed buffers rather than fault in fresh pages.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    // Its own help first: Google Benchmark's would not name the project.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-h" || word == "--help") {
            std::cout << kUsage << std::flush;
            benchmark::PrintDefaultHelp();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--runner=", 0) == 0) {
            gRunner = word.substr(9);
        } else if (gProject.empty() && word.size() > 4 && word.substr(word.size() - 4) == ".dsi") {
            gProject = word;
        } else {
            std::cerr << "basin_bench: unknown argument " << word << "\n" << kUsage;
            return 2;
        }
    }
    if (gProject.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (gRunner.empty()) {
        gRunner = (fs::read_symlink("/proc/self/exe").parent_path() / "run_telmora").string();
    }
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::string directFile = WithoutExtension(gProject) + "-direct.dsi";

    // The slow direct runs once each, the fast ones three times and last, so
    // that NAME.dso is the fast run's output for the parts that read it.
    benchmark::RegisterBenchmark("EndToEnd/direct_one_thread", EndToEnd,
                                 std::vector<std::string>{"--direct", "--threads", "1"},
                                 std::string())
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("EndToEnd/direct", EndToEnd, std::vector<std::string>{"--direct"},
                                 WithoutExtension(directFile) + ".dso")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("EndToEnd/fast", EndToEnd, std::vector<std::string>{},
                                 std::string())
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadProject", ReadProjectFile)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::internal::Benchmark* floor =
        benchmark::RegisterBenchmark("WriteOutput", WriteOutputFloor)->Arg(1);
    if (processors > 1) floor->Arg(static_cast<int>(processors));
    floor->UseRealTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadOutputAndSummarize", ReadOutputAndSummarize)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);

    double load[1] = {0};
    getloadavg(load, 1);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintFigures(reporter, processors, directFile, load[0]);
    benchmark::Shutdown();
    return 0;
}
