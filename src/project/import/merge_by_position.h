#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// The "Add Special" dialog's choice.
enum class SiteNaming {
    KeepOriginal,  // "Keep Original Site Name" (the dialog's default)
    UseUpdated,    // "Change Site Name to Updated Name"
};

// "Add Special": merges the file at `path` into `project` by position.
//   - A file that is not a project file (".txt", ".sdf") is read straight
//     into the project, its importer updating the k-th site from the k-th
//     entry of the file.
//   - A project file (".dsi") is read into a project of its own, which
//     takes this project's year type; the period question of AddToProject
//     is asked, the time units aligned, and imported site i is merged
//     (MergeSite) into site i, added when the project has fewer. With
//     SiteNaming::KeepOriginal the merged sites keep their own names and
//     descriptions.
// A message of the reader or importer is shown through Ui(). Sites read
// before a failure stay merged, so the document always marks itself
// modified and refreshes its views afterwards. `failure`, when given,
// receives that message (empty when the merge went through).
void AddSpecial(Project& project, const std::string& path, SiteNaming naming,
                std::string* failure = nullptr);

}  // namespace ruvola
