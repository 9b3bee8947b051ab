#include "engine/return_flow_iterator.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/iteration_steps.h"
#include "engine/run_model.h"
#include "engine/step_depletion.h"
#include "project/model_output_reader.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr int kPassesPerStep = 5;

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

// The same passes, each run's depletion at the step taken from the sites'
// incremental sources.
std::string IterateIncrementally(Iteration& it) {
    StepDepletions sources = BuildStepDepletions(it.working, it.steps);
    if (!sources.error.empty()) return sources.error;
    for (std::size_t s = 0; s < it.steps.size(); ++s) {
        if (it.Cancel(s)) return {};
        const IterationStep& step = it.steps[s];
        for (const std::size_t k : it.shown) {
            Site& site = it.working.sites[k];
            const Site& base = it.base.sites[k];
            StepDepletion* source = sources.sites[k].get();
            if (!source || !StoresStep(site, base, step)) continue;
            double depletion = 0.0;
            for (int pass = 1; pass <= kPassesPerStep; ++pass) {
                if (pass > 1) depletion = source->At(site, s);
                WriteIterated(site, base, step, depletion);
            }
        }
    }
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
        message = WriteProject(working, files->project);
        if (!message.empty()) return fail(message);

        const std::vector<IterationStep> steps = IterationSteps(working);
        Iteration it{working, base, steps, {}, *files, options, runLog};
        for (std::size_t k = 0; k < working.sites.size(); ++k) {
            if (working.customOutputs.IsShownInOutput(working.sites[k])) it.shown.push_back(k);
        }
        message = options.method == IterationMethod::FullRuns ? IterateWithFullRuns(it)
                                                              : IterateIncrementally(it);
        if (!message.empty()) return fail(message);
        if (it.cancelled || it.Cancel(steps.size())) {
            files->Remove();
            IteratorResult result;
            result.outcome = IteratorOutcome::Cancelled;
            return result;
        }

        // The final state, saved and run once more.
        message = WriteProject(working, files->project);
        if (message.empty()) message = RunOnCopy(working, runLog);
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
