#include "engine/return_flow_iterator.h"

#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/user_interface.h"
#include "engine/iteration_steps.h"
#include "engine/model_output_writer.h"
#include "engine/run_model.h"
#include "engine/site_walks.h"
#include "engine/step_depletion.h"
#include "project/model_output_reader.h"
#include "project/project_file_format.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr int kPassesPerStep = 5;

// How often the calling thread reports the progress while sites are walked.
constexpr int kProgressIntervalMs = 50;

const char* const kNotModifiedMessage =
    "The return flow iterator works only on projects in the Modified mode.";
const char* const kUnexpectedMessage = "The return flow iterator stopped on an unexpected error.";

// A folder of the plain form's own beside the project file, for the working
// copy it saves, runs and reads back at every pass; removed with all it holds
// when the iteration ends, however it ends. (The "_iter" files are written
// only once, at the end, whole.)
class PassFolder {
  public:
    explicit PassFolder(const std::string& projectName) {
        const std::filesystem::path parent = std::filesystem::path(projectName).parent_path();
        std::string pattern =
            (parent.empty() ? std::string(".") : parent.string()) + "/.ruvola-iter-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        } else {
            error_ = std::strerror(errno);
        }
    }
    ~PassFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    PassFolder(const PassFolder&) = delete;
    PassFolder& operator=(const PassFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Error() const { return error_; }
    // The working copy's project file in it.
    std::string ProjectPath(const std::string& projectName) const {
        return path_ + "/" + std::filesystem::path(projectName).filename().string() + "_iter.dsi";
    }

  private:
    std::string path_;
    std::string error_;
};

struct Iteration {
    Project& working;
    const Project& base;  // the project as read: the base pumping
    const std::vector<IterationStep>& steps;
    std::vector<std::size_t> shown;  // the sites the model computes
    std::string passProject;         // the plain form's working file
    const ReturnFlowIteratorOptions& options;
    std::ostream& runLog;
    bool cancelled = false;

    // Asks the caller whether to go on before step `done`.
    bool Cancel(std::size_t done) {
        if (!options.progress) return false;
        cancelled = options.progress({done, steps.size()}) == IteratorReply::Cancel;
        return cancelled;
    }
};

bool StoresYear(const TimeData& series, int year) {
    return series.YearCount() > 0 && year >= series.FirstYear() && year <= series.LastYear();
}

bool StoresStep(const Site& working, const Site& base, const IterationStep& step) {
    return StoresYear(working.pumpingRecords, step.year) &&
           StoresYear(base.pumpingRecords, step.year);
}

// Writes the base pumping plus `depletion` (acre-feet) into the working site
// at a step, as a volume, which stores the matching rate. Missing base
// pumping counts as none; it stays missing while there is no depletion.
void WriteIterated(Site& working, const Site& base, const IterationStep& step, double depletion) {
    const ValueKind kind = step.IsDaily() ? ValueKind::Day : ValueKind::Month;
    const double volume = base.pumpingRecords.GetValue(
        YearType::Calendar, kind, PumpingRecTD::kVolume, step.year, step.month, step.day);
    double value = volume + depletion;
    if (volume <= kMissingValue) value = depletion == 0 ? kMissingValue : depletion;
    working.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume, value, step.year,
                                        step.month, step.day);
}

// Runs the model on a copy of the working copy, which keeps every site.
std::string RunOnCopy(const Project& working, std::ostream& log) {
    Project run = working;
    RunModelOptions options;
    options.progress = &log;
    return RunModel(run, options);
}

// The final state, saved and run once more into NAME_iter.dsi, its URF file
// and NAME_iter.dso. The three are written in full first and replace the
// files of a previous iteration together, after a last word from the caller
// (which may still cancel): a failure or a cancel leaves the previous set as
// it was. The run works on a copy named after the saved file, so the save
// (one thread) and the run (one per processor) go on at once. The save's
// message first, then the run's.
std::string SaveAndRun(Iteration& it, const std::string& projectPath) {
    Project run = it.working;
    run.name = ProjectNameFromPath(projectPath);
    ProjectFileSave save(projectPath);
    ModelOutputWriter output(run.name);
    std::string saved;
    std::thread saver([&] { saved = save.Write(it.working); });
    std::string ran;
    try {
        RunModelOptions options;
        options.progress = &it.runLog;
        options.keepResults = false;  // the file is all the iteration hands on
        options.output = &output;
        ran = RunModel(run, options);
    } catch (...) {
        saver.join();
        throw;
    }
    saver.join();
    if (!saved.empty()) return saved;
    if (!ran.empty()) return ran;
    if (it.Cancel(it.steps.size())) return {};
    AtomicFile* failed = nullptr;
    if (!CommitAll({&save.Urf(), &output.File(), &save.File()}, failed)) {
        return failed == &output.File() ? output.WriteMessage() : save.FailureMessage(failed);
    }
    it.working.name = run.name;
    return {};
}

// The plain form: five saves, full runs and reads of the model output file
// per step. Returns the first message, empty when all went well.
std::string IterateWithFullRuns(Iteration& it) {
    for (std::size_t s = 0; s < it.steps.size(); ++s) {
        if (it.Cancel(s)) return {};
        const IterationStep& step = it.steps[s];
        for (int pass = 1; pass <= kPassesPerStep; ++pass) {
            std::string message = SaveProjectFiles(it.working, it.passProject);
            if (message.empty()) message = RunOnCopy(it.working, it.runLog);
            if (message.empty()) message = ReadModelOutput(it.working, it.passProject);
            if (!message.empty()) return message;
            for (const std::size_t k : it.shown) {
                Site& site = it.working.sites[k];
                const Site& base = it.base.sites[k];
                if (!StoresStep(site, base, step)) continue;
                const double depletion = pass == 1 ? 0.0 : OutputDepletion(site, step);
                WriteIterated(site, base, step, depletion);
            }
        }
    }
    return {};
}

// One site's walk over every step: the five passes of each step, each run's
// depletion at the step taken from the site's incremental source.
void IterateSite(Iteration& it, std::size_t k, StepDepletion& source, SiteWalks& walks) {
    Site& site = it.working.sites[k];
    const Site& base = it.base.sites[k];
    std::size_t reported = 0;
    for (std::size_t s = 0; s < it.steps.size(); ++s) {
        if (walks.Stopped()) return;  // a step may be slow: a site computed alone
        if (s - reported == SiteWalks::kReportEvery) {
            walks.Report(s - reported);
            reported = s;
        }
        const IterationStep& step = it.steps[s];
        if (!StoresStep(site, base, step)) continue;
        double depletion = 0.0;
        for (int pass = 1; pass <= kPassesPerStep; ++pass) {
            if (pass > 1) depletion = source.At(site, s);
            WriteIterated(site, base, step, depletion);
        }
    }
    walks.Report(it.steps.size() - reported);
}

// The same passes with every site walked on its own: a site's pumping
// depends only on its own depletion, so sites are iterated on worker threads
// at once, while the calling thread reports the progress and shows the
// messages the walks put to the user.
std::string IterateIncrementally(Iteration& it, bool directSums) {
    StepDepletions sources = BuildStepDepletions(it.working, it.steps, directSums);
    if (!sources.error.empty()) return sources.error;
    std::vector<std::size_t> walked;
    for (const std::size_t k : it.shown) {
        if (sources.sites[k]) walked.push_back(k);
    }
    if (it.Cancel(0)) return {};  // the first report comes before any work
    SiteWalks walks;
    {
        DeferredUi deferred(Ui());
        const ScopedUserInterface scope(deferred);
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            walks.Run([&] {
                for (;;) {
                    const std::size_t w = next.fetch_add(1);
                    if (w >= walked.size() || walks.Stopped()) return;
                    const std::size_t k = walked[w];
                    IterateSite(it, k, *sources.sites[k], walks);
                    sources.sites[k].reset();  // its responses and sums are done with
                }
            });
        };
        std::vector<std::thread> workers;
        const unsigned threads = WorkerCount(it.options.threads, walked.size());
        try {
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back(work);
        } catch (...) {
            // No thread to be had: stop those started before going on.
            walks.Stop();
            for (std::thread& worker : workers)
                worker.join();
            throw;
        }
        // Until every worker is done: progress (whole steps of all sites) and
        // messages, on this thread.
        while (!walks.WaitDone(threads, std::chrono::milliseconds(kProgressIntervalMs))) {
            deferred.ShowHeld();
            if (!walks.Stopped() && it.Cancel(walks.Done() / walked.size())) walks.Stop();
        }
        for (std::thread& worker : workers)
            worker.join();
        deferred.ShowHeld();
    }
    walks.Rethrow();
    return {};
}

IteratorResult Failed(std::string message) {
    IteratorResult result;
    result.outcome = IteratorOutcome::Failed;
    result.message = message.empty() ? kUnexpectedMessage : std::move(message);
    return result;
}

}  // namespace

IteratorResult RunReturnFlowIterator(const std::string& projectPath,
                                     const ReturnFlowIteratorOptions& options) {
    std::ostream discard(nullptr);
    std::ostream& runLog = options.runLog ? *options.runLog : discard;
    // Nothing is written under the "_iter" names before the end: every way
    // out before then leaves the files of a previous iteration as they were.
    try {
        Project working;
        std::string message = ReadProject(working, projectPath, /*skipOutput=*/true,
                                          /*askYearType=*/false, /*sitesOnly=*/false);
        if (!message.empty()) return Failed(message);
        if (working.displayMode != DisplayMode::Modified) return Failed(kNotModifiedMessage);
        const Project base = working;
        const std::string iterProject = working.name + "_iter.dsi";

        const std::vector<IterationStep> steps = IterationSteps(working);
        Iteration it{working, base, steps, {}, {}, options, runLog};
        for (std::size_t k = 0; k < working.sites.size(); ++k) {
            if (working.customOutputs.IsShownInOutput(working.sites[k])) it.shown.push_back(k);
        }
        if (options.method == IterationMethod::FullRuns) {
            // The plain form saves and runs the working copy at every pass, in
            // a folder of its own.
            const PassFolder folder(working.name);
            if (!folder.Made()) {
                return Failed("Unable to create a working folder beside " + projectPath + " (" +
                              folder.Error() + ")");
            }
            it.passProject = folder.ProjectPath(working.name);
            message = SaveProjectFiles(working, it.passProject);
            if (message.empty()) message = IterateWithFullRuns(it);
        } else {
            message = IterateIncrementally(it, options.method == IterationMethod::DirectSums);
        }
        if (!message.empty()) return Failed(message);
        if (!it.cancelled && !it.Cancel(steps.size())) {
            message = SaveAndRun(it, iterProject);
            if (!message.empty()) return Failed(message);
        }
        IteratorResult result;
        if (it.cancelled) {
            result.outcome = IteratorOutcome::Cancelled;
        } else {
            result.projectPath = iterProject;
        }
        return result;
    } catch (const std::exception& e) {
        return Failed(e.what());
    } catch (...) {
        return Failed(kUnexpectedMessage);
    }
}

}  // namespace ruvola
