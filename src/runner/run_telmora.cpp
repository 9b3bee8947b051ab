// run_telmora: runs the depletion model on a project file and writes the
// model output file beside it.
//
//   run_telmora [--direct] [--threads N] [--] NAME.dsi
//                                      run the model, write NAME.dso
//   run_telmora --summary [--] NAME.dsi
//                                      read NAME.dsi and NAME.dso back and
//                                      print the net impact per year
//   run_telmora --iterate [--threads N] [--] NAME.dsi
//                                      the return flow iterator: write
//                                      NAME_iter.dsi and NAME_iter.dso
//
// Progress lines go to standard output. Every failure prints a line with
// "Error" in it and ends with exit code 1 (2 for a bad command line); a
// successful run prints none of the words the app takes for failure (see
// runner_console.h) and exits with 0, or with 3 when it went on past
// something the user must know (a unit response file that could not be
// read), said on lines beginning "Warning:". The old NAME.dso is replaced only by a complete new
// one; a run stopped by SIGTERM, SIGINT or SIGHUP removes its partial file.

#include <charconv>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/stop_signals.h"
#include "common/user_interface.h"
#include "engine/run_model.h"
#include "engine/superposition.h"
#include "project/model_output_reader.h"
#include "project/project.h"
#include "project/project_file_reader.h"
#include "runner/iterate_command.h"
#include "runner/progress_bar.h"
#include "runner/run_summary.h"
#include "runner/runner_console.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ruvola::runner {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;
constexpr int kWarnings = 3;  // done, but a "Warning:" line says what to look at

const char* const kUsageText =
    "Usage: run_telmora [--direct] [--threads N] [--] NAME.dsi\n"
    "       run_telmora --summary [--] NAME.dsi\n"
    "       run_telmora --iterate [--threads N] [--] NAME.dsi\n"
    "Runs the depletion model on the project file NAME.dsi and writes NAME.dso beside it.\n"
    "  --direct     compute with the direct superposition (the reference path)\n"
    "  --threads N  compute N sites at once (default: one per processor)\n"
    "  --summary    print the net impact on the stream per year from NAME.dso\n"
    "  --iterate    run the return flow iterator: each site's depletion fed back into\n"
    "               its own pumping step by step; writes NAME_iter.dsi and\n"
    "               NAME_iter.dso beside NAME.dsi, which is only read. The _iter\n"
    "               files are replaced only by a complete new set: Ctrl+C stops it\n"
    "               and leaves them as they were\n"
    "  --           ends the options: a NAME.dsi that begins with \"-\" follows it\n"
    "Exit codes: 0 done, 1 failed (a line with \"Error\"), 2 a bad command line,\n"
    "3 done with warnings (lines beginning \"Warning:\", such as a unit response\n"
    "function file that could not be read).\n";

struct Arguments {
    bool direct = false;
    int threads = 0;  // 0: one per processor
    bool summary = false;
    bool iterate = false;
    std::string projectFile;
};

constexpr int kMaxThreads = 256;

bool ParseThreads(const std::string& text, int& threads) {
    int n = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, n);
    if (r.ec != std::errc() || r.ptr != end || n < 1 || n > kMaxThreads) return false;
    threads = n;
    return true;
}

bool EndsWithDsi(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".dsi";
}

// Reads the project file. Empty text on success, otherwise the message.
std::string ReadProjectFile(Project& project, const std::string& path, bool withOutput,
                            const RunnerConsole& console) {
    if (!EndsWithDsi(path)) return "the project file must end in .dsi: " + path;
    const std::string message = ReadProject(project, path, !withOutput, false, false);
    if (!message.empty()) return message;
    // A message shown on the way (a damaged site's output flags) marks the
    // log as failed for the app; the run stops here so that its exit code
    // says the same.
    if (console.SawFailure()) return "the project file " + path + " could not be read cleanly";
    return {};
}

int Fail(const std::string& message, const RunnerConsole& console) {
    // The reader shows some messages and also returns them: print them once,
    // on a line that begins with "Error" as the app and scripts expect.
    const std::string line = ErrorLine(TrimEnd(message));
    if (line != console.LastMessage()) std::cout << line << '\n';
    std::cout << std::flush;
    return kFailure;
}

int Run(const Arguments& args, RunnerConsole& console) {
    Project project;
    std::string message = ReadProjectFile(project, args.projectFile, false, console);
    if (!message.empty()) return Fail(message, console);

    RunModelOptions options;
    options.progress = &std::cout;
    options.keepResults = false;  // the file is all the runner hands on
    if (args.direct) options.superpose = &SuperposeDirect;
    options.threads = args.threads;
    // A site name that holds a failure word would make a good run look failed
    // to the app: such a site is named by its place in the run instead.
    options.progressName = [](const Site& site, int index) {
        return ContainsFailureWord(site.name) ? "site " + std::to_string(index + 1) : site.name;
    };
    const std::size_t siteCount = project.sites.size();
    message = RunModel(project, options);
    if (!message.empty()) return Fail(message, console);
    std::cout << "Model run complete: " << project.sites.size() << " of " << siteCount
              << " sites computed.\n"
              << std::flush;
    return kSuccess;
}

int Summarize(const Arguments& args, RunnerConsole& console) {
    Project project;
    const std::string message = ReadProjectFile(project, args.projectFile, false, console);
    if (!message.empty()) return Fail(message, console);
    // No output file is no run yet (below); one that is there but cannot be
    // read says why.
    const std::string output = ReadModelOutput(project, args.projectFile);
    std::error_code ec;
    if (!output.empty() && std::filesystem::exists(project.name + ".dso", ec))
        return Fail(output, console);
    // Totals of a file cut short would pass for the run's.
    if (!project.outputProblem.empty()) return Fail(project.outputProblem, console);
    bool hasResults = false;
    for (const Site& site : project.sites)
        hasResults = hasResults || !site.depletion.empty();
    if (!hasResults) {
        return Fail("no model results for " + args.projectFile + "; run the model first", console);
    }
    std::cout << "Project file: " << std::filesystem::absolute(args.projectFile).string() << '\n'
              << "Model output: " << std::filesystem::absolute(project.name + ".dso").string()
              << '\n';
    WriteRunSummary(project, std::cout);
    std::cout << std::flush;
    return kSuccess;
}

int Iterate(const Arguments& args, const RunnerConsole& console) {
    if (!EndsWithDsi(args.projectFile)) {
        return Fail("the project file must end in .dsi: " + args.projectFile, console);
    }
    IterateOptions options;
    options.threads = args.threads;
    options.terminal = StandardOutputIsTerminal();
    options.columns = TerminalColumns();
    return IterateProject(args.projectFile, options, std::cout);
}

int Main(const std::vector<std::string>& words) {
    Arguments args;
    bool options = true;  // "--" ends the options: a file name may begin with "-"
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!options || word.empty() || word[0] != '-') {
            if (!args.projectFile.empty()) {
                std::cout << "Error: more than one project file\n" << kUsageText;
                return kUsage;
            }
            args.projectFile = word;
        } else if (word == "--") {
            options = false;
        } else if (word == "--direct") {
            args.direct = true;
        } else if (word == "--threads") {
            if (i + 1 == words.size() || !ParseThreads(words[i + 1], args.threads)) {
                std::cout << "Error: --threads needs a number from 1 to " << kMaxThreads << "\n"
                          << kUsageText;
                return kUsage;
            }
            ++i;
        } else if (word == "--summary") {
            args.summary = true;
        } else if (word == "--iterate") {
            args.iterate = true;
        } else if (word == "--help" || word == "-h") {
            std::cout << kUsageText;
            return kSuccess;
        } else {
            std::cout << "Error: unknown option " << word << "\n" << kUsageText;
            return kUsage;
        }
    }
    if (args.projectFile.empty()) {
        std::cout << "Error: no project file given\n" << kUsageText;
        return kUsage;
    }
    if (args.iterate && (args.summary || args.direct)) {
        std::cout << "Error: --iterate cannot be used with "
                  << (args.summary ? "--summary" : "--direct") << "\n"
                  << kUsageText;
        return kUsage;
    }

    RunnerConsole console(std::cout);
    ScopedUserInterface scope(console);
    try {
        int code = kSuccess;
        if (args.iterate) {
            code = Iterate(args, console);
        } else {
            code = args.summary ? Summarize(args, console) : Run(args, console);
        }
        if (code == kSuccess && console.SawWarning()) {
            std::cout << "Completed with warnings (see the lines beginning \"Warning:\").\n"
                      << std::flush;
            return kWarnings;
        }
        return code;
    } catch (const std::exception& e) {
        std::cout << "Error: the run stopped: " << e.what() << '\n' << std::flush;
        return kFailure;
    }
}

}  // namespace
}  // namespace ruvola::runner

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Every site of a daily run allocates and frees buffers of a few
    // megabytes. By default the allocator maps each one fresh from the system
    // and gives it back when freed, and every fresh page costs a page fault:
    // keep freed memory in the process for the next site instead.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    ruvola::InstallStopSignalHandlers();
    std::vector<std::string> words(argv + 1, argv + argc);
    return ruvola::runner::Main(words);
}
