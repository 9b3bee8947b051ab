// The model run's computation alone, as run_telmora computes a project (the
// fast superposition, one site per processor) but without reading the
// project file or writing the model output file: the figure the Python
// module's in-memory run (ruvola.run) is held to. bench/python.sh runs it.
//
//   model_compute_bench NAME.dsi [REPEATS]
//
// Reads NAME.dsi once, then computes a fresh copy of it REPEATS times
// (default 3; the copy is not timed) and prints the median seconds on a line
// "compute_seconds S".

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_model.h"
#include "engine/superposition_fast.h"
#include "project/project.h"
#include "project/project_file_reader.h"

namespace {

const char* const kUsage =
    "Usage: model_compute_bench NAME.dsi [REPEATS]\n"
    "Times the model run's computation of NAME.dsi in memory (no file written),\n"
    "REPEATS times (default 3), and prints the median as \"compute_seconds S\".\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && (words[0] == "-h" || words[0] == "--help")) {
        std::cout << kUsage;
        return 0;
    }
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') {
            std::cerr << "model_compute_bench: unknown option " << word << "\n" << kUsage;
            return 2;
        }
    }
    int repeats = 3;
    if (words.size() == 2) {
        const char* end = words[1].data() + words[1].size();
        if (std::from_chars(words[1].data(), end, repeats).ptr != end || repeats < 1) {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (words.empty() || words.size() > 2) {
        std::cerr << kUsage;
        return 2;
    }

    ruvola::Project project;
    if (std::string message = ruvola::ReadProject(project, words[0], true, false, false);
        !message.empty()) {
        std::cerr << "Error: " << message << "\n";
        return 1;
    }
    std::vector<double> seconds;
    for (int r = 0; r < repeats; ++r) {
        ruvola::Project run = project;
        std::ostringstream progress;
        ruvola::RunModelOptions options;
        options.progress = &progress;
        options.superpose = &ruvola::SuperposeFast;
        const auto started = std::chrono::steady_clock::now();
        if (std::string message = ruvola::ComputeModel(run, options); !message.empty()) {
            std::cerr << "Error: " << message << "\n";
            return 1;
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::cout << "compute_seconds " << seconds[seconds.size() / 2] << "\n";
    return 0;
}
