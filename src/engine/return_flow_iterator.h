#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// The return flow iterator: lets each site's stream depletion feed back into
// its own pumping, one time step at a time, on a working copy of a project.
//
// The working copy is read from the project file and saved beside it as the
// project's name followed by "_iter.dsi"; the project file itself is only
// read, and what it holds is the base pumping (a document with unsaved edits
// saves them first). For every time step in time order (the months of the project's years
// in year-type order, or their days in a daily project), each site computed by
// the model (shown in an active output column) gets five passes: the first
// writes the base pumping (the volume the project file holds at that step),
// each later one writes the base plus the depletion that a model run on the
// working copy as it stands gives at that step. After a step, its pumping is
// the base plus the depletion of the fifth run, and later steps are iterated
// with it fixed. A recharge site's depletion is negative, so its recharge is
// lowered by its accretion. A site shown in no active output column is not
// run and keeps its base pumping. Steps in years outside the run window and
// steps before the run start have no depletion and keep their base pumping;
// after the ignore date the run ignores the pumping, but the depletion that
// goes on there is still added to it. Every model run works on a copy of the
// working copy, which keeps all its sites and its period.
//
// At the end the working copy is saved and run once more, so "NAME_iter.dsi"
// (with its unit response file) and "NAME_iter.dso" both describe the final
// state. The three are written in full before they replace the files of a
// previous iteration, together: until then nothing under the "_iter" names
// changes, so a failure or a cancel (or a process killed on the way) leaves
// a previous iteration's files whole and none of its own. (The plain form
// saves and runs the working copy at every pass in a hidden folder of its
// own beside the project file, removed at the end.)

namespace ruvola {

// How far the iteration is, given to the progress callback.
struct IteratorProgress {
    std::size_t stepsDone = 0;  // time steps iterated so far
    std::size_t stepCount = 0;  // time steps to iterate
};

enum class IteratorReply { Continue, Cancel };

// Called on the calling thread when the iteration starts (stepsDone 0), as it
// goes (the incremental methods: every few tens of milliseconds, with the
// steps that every site has done; the full runs: before every time step),
// once when all are done (stepsDone == stepCount, before the final save and
// run) and once more with the same numbers when the final files are written,
// just before they replace the old ones. Returning Cancel stops the
// iteration; the old files stay. Keep it cheap.
using IteratorProgressCallback = std::function<IteratorReply(const IteratorProgress&)>;

enum class IterationMethod {
    // Each site's responses are computed once and the depletion at each step
    // is what the pumping fixed so far gives there (an online convolution,
    // engine/online_convolution.h) plus what the step's own pumping gives;
    // sites are iterated at once on worker threads, each depending only on
    // its own depletion. A few model runs' worth of work, with no file
    // written until the end.
    Incremental,
    // The same with the fixed steps' depletion summed term by term at every
    // step: quadratic in the number of steps (minutes for a daily project of
    // decades), the check of the convolution on projects too large for full
    // runs.
    DirectSums,
    // The plain form, kept as the reference the incremental one is checked
    // against: every pass saves the working copy, runs the model on a copy of
    // it (writing the model output file) and reads the results back from that
    // file. Five full runs per step: hours for a real project.
    FullRuns,
};

struct ReturnFlowIteratorOptions {
    IteratorProgressCallback progress;  // none: run to the end
    IterationMethod method = IterationMethod::Incremental;
    // Where the model runs write their progress lines; nullptr discards them.
    std::ostream* runLog = nullptr;
    // How many sites the incremental methods iterate at once: 0 means one per
    // processor. The results are the same for any number.
    int threads = 0;
};

enum class IteratorOutcome { Completed, Failed, Cancelled };

struct IteratorResult {
    IteratorOutcome outcome = IteratorOutcome::Completed;
    // Failed: the first message of the project reader, the project writer or a
    // model run (or of an unusable project), to be shown to the user.
    std::string message;
    // Completed: the working copy's project file ("NAME_iter.dsi"); its model
    // output file is beside it ("NAME_iter.dso").
    std::string projectPath;
};

// Iterates the project file at `projectPath` (a Modified-mode project). The
// file is read, never written; the results are the "_iter" files beside it,
// replaced only by a complete new set.
// No exception escapes: an error of the data layer is reported as Failed.
IteratorResult RunReturnFlowIterator(const std::string& projectPath,
                                     const ReturnFlowIteratorOptions& options = {});

}  // namespace ruvola
