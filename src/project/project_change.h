#pragma once

#include <memory>
#include <vector>

#include "project/project.h"

// The edits of a project that the app's pages, its undo stack and the Python
// module make alike. An edit function makes its change to the project at
// once and returns it as a ProjectChange that keeps only what it needs to go
// back and forth (a field's two values, the record values that changed, a
// removed site), never a copy of a whole site or project. The app puts the
// changes on its undo stack; a caller without undo drops them.

namespace ruvola {

// One reversible change to a project. Undo and Redo are called alternately,
// Undo first, each on the project as the other left it.
class ProjectChange {
  public:
    virtual ~ProjectChange() = default;
    virtual void Undo(Project& project) = 0;
    virtual void Redo(Project& project) = 0;
};

using ProjectChanges = std::vector<std::unique_ptr<ProjectChange>>;

// Whether `site` is a position in the project's list of sites. A change
// checks it before it touches a site, so that one replayed on a project that
// lost the site changes nothing rather than something else.
inline bool IsSiteIndex(const Project& project, int site) {
    return site >= 0 && site < static_cast<int>(project.sites.size());
}

}  // namespace ruvola
