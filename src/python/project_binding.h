#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/project.h"

// ruvola.Project and ruvola.Site: a project file read into memory, its sites
// and their parameters, the changes the app's wells tables make to them, and
// saving it again.
//
// A ruvola.Project is read and changed only while the interpreter's lock is
// held (its save keeps the lock; a run copies it first), so that a thread
// changing it never meets one reading it.

namespace ruvola::python {

// A project open in Python, with an identity for each of its sites: a
// ruvola.Site keeps naming the same site when others are added or removed.
struct ProjectState {
    Project project;
    std::vector<std::uint64_t> siteIds;  // one per site, in the project's order
    std::uint64_t nextId = 1;

    explicit ProjectState(Project read);
    std::uint64_t NewId() { return nextId++; }
};

// A site of a project. Holds the project alive; once the site is removed
// from its project, using it raises IndexError.
struct SiteHandle {
    std::shared_ptr<ProjectState> state;
    std::uint64_t id = 0;
    mutable int place = 0;  // where the site was last found

    int Index() const;
    Site& Get() const;
};

// Reads the project file at `path` (".dsi", every format version the reader
// takes), with its model output file beside it when `withResults`. Raises
// ruvola.Error with the reader's message.
std::shared_ptr<Project> ReadProjectFile(const std::string& path, bool withResults);

void BindProject(pybind11::module_& m);

}  // namespace ruvola::python
