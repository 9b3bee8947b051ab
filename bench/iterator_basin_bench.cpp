// The return flow iterator on basin-wide daily projects (bench/iterator_basin.sh
// makes them with make_basin and runs this program on them):
//
//   iterator_basin_bench time NAME.dsi --runner=PATH [--repeat=N]
//       run_telmora --iterate NAME.dsi as a process, N times (default 3): the
//       median wall time and the largest peak resident memory, and the same
//       iteration in process split into its parts (reading the project,
//       preparing the sites, walking the steps with each site's responses,
//       saving and running the final state)
//   iterator_basin_bench agree-full NAME.dsi
//       the iterator against its plain form (five full model runs per step,
//       IterationMethod::FullRuns), and, for scale, the fast model run
//       against the direct one on the same project: the largest difference
//       per kind of column as a share of that column's largest value, and
//       exact zeros (or missing values) one has where the other has not.
//       Full runs take 5 x steps runs: use a small project.
//   iterator_basin_bench agree-direct NAME.dsi
//       the iterator against the same walk with every depletion summed term
//       by term (IterationMethod::DirectSums): quadratic, minutes on the
//       50-year basin.
//
// Figures go to standard output, one block per mode.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/iteration_steps.h"
#include "engine/return_flow_iterator.h"
#include "engine/run_model.h"
#include "engine/step_depletion.h"
#include "project/item_values.h"
#include "project/model_output_reader.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "timeseries/unit_constants.h"

extern char** environ;

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ---- Timing

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of all its threads
    double peakMegabytes = 0;
};

ProcessRun RunIterate(const std::string& runner, const std::string& project) {
    const fs::path path(project);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, path.parent_path().c_str());
    std::string file = path.filename().string();
    std::string program = runner;
    std::string flag = "--iterate";
    char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
    ProcessRun run;
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, runner.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = Seconds(start, Clock::now());
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

int Time(const std::string& project, const std::string& runner, int repeat) {
    Project read;
    if (!ReadProject(read, project, true, false, false).empty()) {
        std::cerr << "cannot read " << project << "\n";
        return 1;
    }
    const std::size_t steps = IterationSteps(read).size();
    std::vector<double> times, cpu;
    double peak = 0;
    for (int k = 0; k < repeat; ++k) {
        const ProcessRun run = RunIterate(runner, project);
        if (!run.ok) {
            std::cerr << "run_telmora --iterate failed on " << project << "\n";
            return 1;
        }
        times.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());

    // The parts, in process (one thread per processor, as the runner).
    const auto t0 = Clock::now();
    Project working;
    ReadProject(working, project, true, false, false);
    const auto t1 = Clock::now();
    const std::vector<IterationStep> iterationSteps = IterationSteps(working);
    StepDepletions sources = BuildStepDepletions(working, iterationSteps);
    const auto t2 = Clock::now();
    sources.sites.clear();
    const auto t3 = Clock::now();
    const IteratorResult result = RunReturnFlowIterator(project);
    const auto t4 = Clock::now();
    Project final;
    ReadProject(final, result.projectPath, true, false, false);
    std::ostringstream log;
    RunModelOptions runOptions;
    runOptions.progress = &log;
    runOptions.keepResults = false;
    const auto t5 = Clock::now();
    WriteProject(final, result.projectPath);
    RunModel(final, runOptions);
    const auto t6 = Clock::now();

    // The processor time does not grow with the machine's load as the wall
    // time does: on a shared machine it tells more.
    std::printf(
        "%6zu sites %6zu steps  run_telmora --iterate %6.2f s (median of %d, fastest "
        "%.2f s), processor time %.2f s, peak %4.0f MB\n",
        read.sites.size(), steps, times[times.size() / 2], repeat, times.front(),
        cpu[cpu.size() / 2], peak);
    std::printf(
        "%27s in process %.2f s: read %.2f s, preparing %.2f s, final save and run "
        "%.2f s, the walk over the steps (with each site's responses) the rest\n",
        "", Seconds(t3, t4), Seconds(t0, t1), Seconds(t1, t2), Seconds(t5, t6));
    return 0;
}

// ---- Agreement

// One kind of column across sites: the largest difference as a share of its
// column's largest value, and the values where one is exactly 0 or missing
// and the other not.
struct ColumnAgreement {
    double largestShare = 0;
    std::size_t exactLost = 0;
    std::size_t values = 0;

    void Compare(const std::vector<double>& a, const std::vector<double>& b) {
        if (a.size() != b.size()) {
            largestShare = INFINITY;
            return;
        }
        double largest = 0;
        for (const double v : a)
            if (v != kMissingValue) largest = std::max(largest, std::fabs(v));
        for (std::size_t i = 0; i < a.size(); ++i) {
            ++values;
            const bool exactA = a[i] == 0 || a[i] == kMissingValue;
            const bool exactB = b[i] == 0 || b[i] == kMissingValue;
            if (exactA != exactB || (exactA && a[i] != b[i])) ++exactLost;
            if (largest > 0 && !exactA && !exactB)
                largestShare = std::max(largestShare, std::fabs(a[i] - b[i]) / largest);
        }
    }
};

const char* const kColumnNames[] = {"pumping rate (q)",         "output: volume pumped",
                                    "output: depletion volume", "rows: depletion rate",
                                    "rows: cumulative volume",  "rows: volume this step"};

struct Agreement {
    ColumnAgreement columns[6];
};

std::vector<std::vector<double>> SiteColumns(const Site& site) {
    std::vector<std::vector<double>> c(6);
    c[0] = ItemValues(site.pumpingRecords, PumpingRecTD::kQ);
    c[1] = ItemValues(site.output, OutputDataTD::kVolumePumped);
    c[2] = ItemValues(site.output, OutputDataTD::kDepletionVolume);
    for (const DepletionStep& row : site.depletion) {
        c[3].push_back(row.rate);
        c[4].push_back(row.volume);
        c[5].push_back(row.volumeThisStep);
    }
    return c;
}

void AddProjects(Agreement& agreement, const Project& a, const Project& b) {
    for (std::size_t k = 0; k < std::min(a.sites.size(), b.sites.size()); ++k) {
        const auto ca = SiteColumns(a.sites[k]);
        const auto cb = SiteColumns(b.sites[k]);
        for (int c = 0; c < 6; ++c)
            agreement.columns[c].Compare(ca[c], cb[c]);
    }
}

void Print(const char* title, const Agreement& agreement) {
    std::printf("%s\n", title);
    for (int c = 0; c < 6; ++c) {
        const ColumnAgreement& col = agreement.columns[c];
        std::printf(
            "  %-26s largest difference %.2e of the column's largest value, "
            "%zu of %zu exact zeros or missing values not shared\n",
            kColumnNames[c], col.largestShare, col.exactLost, col.values);
    }
}

// A copy of the project in a folder of its own; the copy's path.
std::string CopyInto(const std::string& project, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path from(project);
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
    fs::path urf = from;
    urf.replace_extension(".dsu");
    if (fs::exists(urf))
        fs::copy_file(urf, folder / urf.filename(), fs::copy_options::overwrite_existing);
    return (folder / from.filename()).string();
}

Project ReadWithOutput(const std::string& path) {
    Project p;
    ReadProject(p, path, false, false, false);
    return p;
}

int Agree(const std::string& project, IterationMethod reference) {
    const fs::path scratch =
        fs::temp_directory_path() / ("ruvola-iter-agree-" + std::to_string(::getpid()));
    const std::string online = CopyInto(project, scratch / "online");
    const std::string other = CopyInto(project, scratch / "reference");
    ReturnFlowIteratorOptions options;
    const auto t0 = Clock::now();
    const IteratorResult a = RunReturnFlowIterator(online, options);
    const auto t1 = Clock::now();
    options.method = reference;
    const IteratorResult b = RunReturnFlowIterator(other, options);
    const auto t2 = Clock::now();
    if (a.outcome != IteratorOutcome::Completed || b.outcome != IteratorOutcome::Completed) {
        std::cerr << "an iteration failed: " << a.message << b.message << "\n";
        return 1;
    }
    const bool full = reference == IterationMethod::FullRuns;
    Agreement iterated;
    AddProjects(iterated, ReadWithOutput(a.projectPath), ReadWithOutput(b.projectPath));
    std::printf("%s: the iterator (%.2f s) against %s (%.1f s)\n",
                fs::path(project).filename().c_str(), Seconds(t0, t1),
                full ? "five full model runs per step" : "direct sums", Seconds(t1, t2));
    Print(full ? "Iterator against full runs" : "Iterator against direct sums", iterated);

    if (full) {
        // For scale: the fast model run against the direct one.
        Project fast = ReadWithOutput(online), direct = ReadWithOutput(other);
        std::ostringstream log;
        RunModelOptions runOptions;
        runOptions.progress = &log;
        RunModel(fast, runOptions);
        runOptions.superpose = &SuperposeDirect;
        RunModel(direct, runOptions);
        Agreement runs;
        AddProjects(runs, ReadWithOutput(online), ReadWithOutput(other));
        Print("Fast model run against the direct one (same project)", runs);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return 0;
}

}  // namespace
}  // namespace ruvola

int main(int argc, char** argv) {
    using namespace ruvola;
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* const usage =
        "usage: iterator_basin_bench time|agree-full|agree-direct NAME.dsi "
        "[--runner=PATH] [--repeat=N]\n";
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << usage;
        return 0;
    }
    if (!args.empty() && args[0].rfind('-', 0) == 0) {
        std::cerr << "unknown option " << args[0] << "\n" << usage;
        return 2;
    }
    if (args.size() < 2) {
        std::cerr << usage;
        return 2;
    }
    std::string runner = (fs::path(argv[0]).parent_path() / "run_telmora").string();
    int repeat = 3;
    for (std::size_t k = 2; k < args.size(); ++k) {
        const std::string& word = args[k];
        const std::string value = word.substr(std::min<std::size_t>(word.size(), 9));
        if (word.rfind("--runner=", 0) == 0) {
            runner = value;
        } else if (word.rfind("--repeat=", 0) == 0 && !value.empty() && value.size() < 4 &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            repeat = std::max(1, std::stoi(value));
        } else {
            std::cerr << "unknown option " << word << "\n" << usage;
            return 2;
        }
    }
    const std::string project = fs::absolute(args[1]).string();
    if (args[0] == "time") return Time(project, runner, repeat);
    if (args[0] == "agree-full") return Agree(project, IterationMethod::FullRuns);
    if (args[0] == "agree-direct") return Agree(project, IterationMethod::DirectSums);
    std::cerr << "unknown mode " << args[0] << "\n";
    return 2;
}
