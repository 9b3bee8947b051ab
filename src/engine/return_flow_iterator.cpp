#include "engine/return_flow_iterator.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "common/user_interface.h"
#include "engine/iteration_steps.h"
#include "engine/run_model.h"
#include "engine/site_walks.h"
#include "engine/step_depletion.h"
#include "project/model_output_reader.h"
#include "project/project_file_format.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr int kPassesPerStep = 5;

// How often the calling thread reports the progress while sites are walked.
constexpr int kProgressIntervalMs = 50;

const char* const kNotModifiedMessage =
    "The return flow iterator works only on projects in the Modified mode.";
const char* const kUnexpectedMessage = "The return flow iterator stopped on an unexpected error.";

// The working copy's files beside the project file.
struct WorkingFiles {
    std::string project;  // NAME_iter.dsi
    std::string urf;      // its unit response function file
    std::string output;   // NAME_iter.dso

    explicit WorkingFiles(const std::string& projectName)
        : project(projectName + "_iter.dsi"),
          urf(UrfFilePath(project)),
          output(projectName + "_iter.dso") {}

    // Whatever is left of them; a file that is not there is no error, and a
    // folder of that name is not ours.
    void Remove() const {
        for (const std::string* path : {&project, &urf, &output}) {
            std::error_code error;
            if (!std::filesystem::is_directory(*path, error)) std::filesystem::remove(*path, error);
        }
    }
};

struct Iteration {
    Project& working;
    const Project& base;  // the project as read: the base pumping
    const std::vector<IterationStep>& steps;
    std::vector<std::size_t> shown;  // the sites the model computes
    const WorkingFiles& files;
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

// The final state, saved and run once more. The run works on a copy named
// after the saved file, so the save (one thread) and the run (one per
// processor) go on at once. The save's message first, then the run's.
std::string SaveAndRun(Project& working, const WorkingFiles& files, std::ostream& log) {
    Project run = working;
    run.name = ProjectNameFromPath(files.project);
    std::string saved;
    std::thread saver([&] { saved = WriteProject(working, files.project); });
    std::string ran;
    try {
        RunModelOptions options;
        options.progress = &log;
        options.keepResults = false;  // the file is all the iteration hands on
        ran = RunModel(run, options);
    } catch (...) {
        saver.join();
        throw;
    }
    saver.join();
    return saved.empty() ? ran : saved;
}

// The plain form: five saves, full runs and reads of the model output file
// per step. Returns the first message, empty when all went well.
std::string IterateWithFullRuns(Iteration& it) {
    for (std::size_t s = 0; s < it.steps.size(); ++s) {
        if (it.Cancel(s)) return {};
        const IterationStep& step = it.steps[s];
        for (int pass = 1; pass <= kPassesPerStep; ++pass) {
            std::string message = WriteProject(it.working, it.files.project);
            if (message.empty()) message = RunOnCopy(it.working, it.runLog);
            if (message.empty()) message = ReadModelOutput(it.working, it.files.project);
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
    std::unique_ptr<WorkingFiles> files;  // set once the first of them is written
    try {
        Project working;
        std::string message = ReadProject(working, projectPath, /*skipOutput=*/true,
                                          /*askYearType=*/false, /*sitesOnly=*/false);
        if (!message.empty()) return Failed(message);
        if (working.displayMode != DisplayMode::Modified) return Failed(kNotModifiedMessage);
        const Project base = working;

        files = std::make_unique<WorkingFiles>(working.name);
        // From here on every failure removes the working files.
        auto fail = [&](std::string text) {
            files->Remove();
            return Failed(std::move(text));
        };
        // The plain form saves and runs the working copy at every pass; the
        // incremental ones write it once, at the end, whole.
        if (options.method == IterationMethod::FullRuns) {
            message = WriteProject(working, files->project);
            if (!message.empty()) return fail(message);
        }

        const std::vector<IterationStep> steps = IterationSteps(working);
        Iteration it{working, base, steps, {}, *files, options, runLog};
        for (std::size_t k = 0; k < working.sites.size(); ++k) {
            if (working.customOutputs.IsShownInOutput(working.sites[k])) it.shown.push_back(k);
        }
        if (options.method == IterationMethod::FullRuns) {
            message = IterateWithFullRuns(it);
        } else {
            message = IterateIncrementally(it, options.method == IterationMethod::DirectSums);
        }
        if (!message.empty()) return fail(message);
        if (it.cancelled || it.Cancel(steps.size())) {
            files->Remove();
            IteratorResult result;
            result.outcome = IteratorOutcome::Cancelled;
            return result;
        }

        message = SaveAndRun(working, *files, runLog);
        if (!message.empty()) return fail(message);
        IteratorResult result;
        result.projectPath = files->project;
        return result;
    } catch (const std::exception& e) {
        if (files) files->Remove();
        return Failed(e.what());
    } catch (...) {
        if (files) files->Remove();
        return Failed(kUnexpectedMessage);
    }
}

}  // namespace ruvola
