// The input and output floor under a model run: what run_telmora reads and
// writes, without the computation. bench/io_floor.sh makes a basin-wide
// daily project and runs this program on it:
//
//   io_floor NAME.dsi --runner=PATH [--repeat=N]
//
// Runs PATH (run_telmora) on NAME.dsi once for its results, then N times
// (default 3), in turn:
//   floor  in this process, timed by its processor clock (all threads):
//          ReadProject of NAME.dsi as the runner reads it (the project file
//          and its companion, every number parsed), then the ".dso" text of
//          the results written with the run's writer (ModelOutputWriter:
//          the report blocks, fsync and rename) to NAME-floor.dso
//   run    run_telmora NAME.dsi as a process, timed by its processor time
// and prints the medians, the run as a multiple of the floor (the target is
// at most 1.3), and whether NAME-floor.dso is NAME.dso byte for byte (it must
// be: the floor writes exactly what the run does). The run's peak memory is
// not among them: a child spawned from this process, which holds the
// results, would be charged with its memory; /usr/bin/time -v tells it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/model_output_writer.h"
#include "project/project.h"
#include "project/project_file_reader.h"

extern char** environ;

namespace {

using namespace ruvola;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: io_floor NAME.dsi --runner=PATH [--repeat=N]\n"
    "Times reading NAME.dsi and writing its results as run_telmora does (the floor), against\n"
    "run_telmora NAME.dsi itself, N times each (default 3), and prints the ratio.\n";

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

struct ChildRun {
    bool ok = false;
    double cpuSeconds = 0;
};

ChildRun RunChild(const std::string& program, const std::string& project) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(project.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Reads the project as the runner does and writes the results' text as the
// run does, to `name`.dso. Empty text on success.
std::string Floor(const std::string& path, const Project& results, const std::string& name) {
    Project project;
    std::string message = ReadProject(project, path, true, false, false);
    if (!message.empty()) return message;
    ModelOutputWriter writer(name);
    if (!writer.IsOpen()) return writer.OpenMessage();
    for (const Site& site : results.sites) {
        if (results.customOutputs.IsShownInOutput(site)) writer.Append(site);
    }
    return writer.Commit();
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string project, runner;
    int repeat = 3;
    for (int a = 1; a < argc; ++a) {
        const std::string word = argv[a];
        if (word == "--help" || word == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (word.rfind("--runner=", 0) == 0) {
            runner = word.substr(9);
        } else if (word.rfind("--repeat=", 0) == 0) {
            repeat = std::max(1, std::atoi(word.c_str() + 9));
        } else if (!word.empty() && word[0] == '-') {
            std::cerr << "io_floor: unknown option " << word << "\n" << kUsage;
            return 2;
        } else if (project.empty()) {
            project = word;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (project.empty() || runner.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string stem = project.substr(0, project.find_last_of('.'));
    const std::string floorName = stem + "-floor";

    if (!RunChild(runner, project).ok) {
        std::cerr << "io_floor: " << runner << " failed on " << project << "\n";
        return 1;
    }
    Project results;
    if (const std::string message = ReadProject(results, project, false, false, false);
        !message.empty()) {
        std::cerr << "io_floor: " << message << "\n";
        return 1;
    }

    std::vector<double> floorSeconds, runSeconds;
    for (int r = 0; r < repeat; ++r) {
        const double started = ProcessCpuSeconds();
        if (const std::string message = Floor(project, results, floorName); !message.empty()) {
            std::cerr << "io_floor: " << message << "\n";
            return 1;
        }
        floorSeconds.push_back(ProcessCpuSeconds() - started);
        const ChildRun run = RunChild(runner, project);
        if (!run.ok) {
            std::cerr << "io_floor: " << runner << " failed on " << project << "\n";
            return 1;
        }
        runSeconds.push_back(run.cpuSeconds);
    }
    const bool same = FileText(floorName + ".dso") == FileText(stem + ".dso");
    fs::remove(floorName + ".dso");

    const double floor = Median(floorSeconds), run = Median(runSeconds);
    std::printf("Processor time, median of %d, interleaved:\n", repeat);
    std::printf("  floor (read the project, write its .dso): %.2f s\n", floor);
    std::printf("  run_telmora: %.2f s, %.2f x the floor (target at most 1.3)\n", run, run / floor);
    std::printf("  the floor's .dso is the run's byte for byte: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
