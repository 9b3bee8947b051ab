#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "project/project.h"

// ruvola.Project and ruvola.Site: a project file read into memory, its sites
// and their parameters, and saving it again.

namespace ruvola::python {

// A site of a project, by its place in the project's list. Holds the project
// alive; a place past the list's end (a site removed since) raises
// IndexError.
struct SiteHandle {
    std::shared_ptr<Project> project;
    int index = 0;

    Site& Get() const;
};

// Reads the project file at `path` (".dsi", every format version the reader
// takes), with its model output file beside it when `withResults`. Raises
// ruvola.Error with the reader's message.
std::shared_ptr<Project> ReadProjectFile(const std::string& path, bool withResults);

void BindProject(pybind11::module_& m);

}  // namespace ruvola::python
