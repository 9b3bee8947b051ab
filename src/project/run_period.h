#pragma once

#include <memory>

#include "project/project_change.h"

// The run window and the ignore date of a project as one value, and the edit
// that changes them.

namespace ruvola {

struct RunPeriod {
    int runStartYear = 0;
    int runStartMonth = 0;
    int runEndYear = 0;
    bool useRunIgnoreYear = false;
    int runIgnoreMonth = 11;
    int runIgnoreYear = 0;

    static RunPeriod Of(const Project& project);
    void ApplyTo(Project& project) const;
    friend bool operator==(const RunPeriod&, const RunPeriod&) = default;
};

// Gives the project the run period `period` and, with `refit`, fits every
// site's results to the new run window (FitOutputsToRunWindow); undo gives
// back the period and the result years the refit dropped. Null when nothing
// changes.
std::unique_ptr<ProjectChange> ChangeRunPeriod(Project& project, const RunPeriod& period,
                                               bool refit);

}  // namespace ruvola
