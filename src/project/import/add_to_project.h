#pragma once

#include <string>

#include "project/project.h"

// The merge commands "&Add to Project" and "Add Special": they bring the
// sites and records of another file (a project file, a text exchange file,
// a consumptive-use model file or an Ambrel file) into the open project
// instead of opening it as a new document. The document asks for the file
// (and, for Add Special, how to name the sites) and passes the answers;
// the rest of the conversation (the period question, messages) goes
// through Ui().

namespace ruvola {

// "&Add to Project": merges the file at `path` into `project` by site name.
//   - A text file without a full project header (a data-only file, or a
//     consumptive-use model file) is read straight into the project; it
//     needs a project with a period ("Error: this dataset can only be
//     imported into an existing project." otherwise).
//   - Any other file is read into a project of its own first; its message,
//     if any, is shown and nothing is merged. An Original-mode project is
//     refused ("Can't import Dravlin (original) mode datasaets.").
//     Otherwise the imported project takes this project's year type, the
//     user is asked "Expand period of record to include new project?" when
//     its period reaches beyond this one's (Yes widens the period; without
//     forecasting the historical years follow), it takes this project's
//     time units, and each of its sites is merged (MergeSite) into the site
//     of the same name (FindSiteByName), added when there is none.
// Returns whether the project may have changed: the document then marks
// itself modified and refreshes its views. `failure`, when given, receives
// the message shown that refused the merge or cut it short (empty when the
// merge went through), for callers without a person to read it.
bool AddToProject(Project& project, const std::string& path, std::string* failure = nullptr);

}  // namespace ruvola
