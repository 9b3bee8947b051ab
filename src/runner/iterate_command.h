#pragma once

#include <ostream>
#include <string>

// run_telmora --iterate: the return flow iterator on a project file from the
// shell, as the app's "Return Flow Iterator" command runs it. It writes
// NAME_iter.dsi and NAME_iter.dso beside NAME.dsi; the project file itself
// is only read.

namespace ruvola::runner {

struct IterateOptions {
    int threads = 0;  // sites iterated at once; 0: one per processor
    // Redraw one progress line in place (a terminal) rather than print a line
    // at every tenth of the way.
    bool terminal = false;
    int columns = 80;
};

// Iterates `projectFile` (read through the runner's console interface) and
// reports on `out`. Returns the exit code: 0 done, 1 failed (a line with
// "Error"). Ctrl+C, SIGTERM or SIGHUP stop the iteration, leaving the "_iter"
// files of an earlier iteration as they were (they are replaced only by a
// complete new set); the process then ends as the signal would have ended
// it.
int IterateProject(const std::string& projectFile, const IterateOptions& options,
                   std::ostream& out);

}  // namespace ruvola::runner
