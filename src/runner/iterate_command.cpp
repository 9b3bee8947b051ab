/*
 * Runs the return flow iterator for the shell, showing its progress and turning its outcome into a
 * closing line and an exit code. The progress callback is also where a signal is noticed: it
 * answers Cancel, the iterator returns, and the process ends by that signal once the outcome has
 * been reported.
 */
#include "runner/iterate_command.h"

#include <chrono>

#include "engine/return_flow_iterator.h"
#include "runner/interrupt_watch.h"
#include "runner/progress_bar.h"
#include "runner/runner_console.h"

namespace ruvola::runner {

namespace {

// Expects a four-character ending: "basin.dsi" with ".dso" gives "basin_iter.dso".
std::string IterName(const std::string& projectFile, const char* extension) {
    return projectFile.substr(0, projectFile.size() - 4) + "_iter" + extension;
}

}  // namespace

int IterateProject(const std::string& projectFile, const IterateOptions& options,
                   std::ostream& out) {
    // Made before any output or work, so that from here on a signal only sets the flag.
    const InterruptWatch interrupt;
    out << "Return flow iteration of " << projectFile << " into " << IterName(projectFile, ".dsi")
        << " and " << IterName(projectFile, ".dso") << '\n'
        << std::flush;

    ProgressBar bar(out, options.terminal, options.columns);
    const auto started = std::chrono::steady_clock::now();
    // Keeps the closing phase from being announced twice if the last step is reported again.
    bool finalPhase = false;
    ReturnFlowIteratorOptions iterator;
    iterator.threads = options.threads;
    iterator.progress = [&](const IteratorProgress& p) {
        if (interrupt.Signal() != 0) return IteratorReply::Cancel;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        bar.Update(p.stepsDone, p.stepCount, elapsed.count());
        if (p.stepsDone == p.stepCount && !finalPhase) {
            finalPhase = true;
            // Ends the redrawn line first; otherwise the text would continue on it.
            bar.Finish();
            out << "Writing the iterated project and running the model on it...\n" << std::flush;
        }
        return IteratorReply::Continue;
    };
    const IteratorResult result = RunReturnFlowIterator(projectFile, iterator);
    // Covers an iteration that ended early; after a Finish in the callback it does nothing.
    bar.Finish();

    if (const int signal = interrupt.Signal(); signal != 0) {
        // Stopped before its files were complete: those of an earlier
        // iteration are as they were. A signal that came once the new set had
        // replaced them is too late to undo a complete result: it stays.
        if (result.outcome == IteratorOutcome::Completed) {
            out << "Return flow iteration complete, then stopped: " << result.projectPath << " and "
                << IterName(projectFile, ".dso") << " are whole.\n";
        } else {
            out << "Return flow iteration stopped; no _iter file was changed.\n";
        }
        // Ending by a signal does not flush the stream, so the text must go out first.
        out << std::flush;
        InterruptWatch::Reraise(signal);
    }
    switch (result.outcome) {
        case IteratorOutcome::Completed:
            // Swaps the last letter: "basin_iter.dsi" gives "basin_iter.dso".
            out << "Return flow iteration complete: " << result.projectPath << " and "
                << result.projectPath.substr(0, result.projectPath.size() - 1) << "o\n"
                << std::flush;
            return 0;
        case IteratorOutcome::Failed:
            out << ErrorLine(result.message) << '\n' << std::flush;
            return 1;
        // Leaves the switch for the error line and exit code 1 below.
        case IteratorOutcome::Cancelled:
            break;
    }
    out << ErrorLine("the return flow iteration was cancelled") << '\n' << std::flush;
    return 1;
}

}  // namespace ruvola::runner
