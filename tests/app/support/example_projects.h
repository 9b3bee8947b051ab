#pragma once

#include <QString>

namespace quarnet::test {

// Copies the example project `name` ("daily_wells", "irrigation_monthly")
// and its unit response function file into `folder`; returns the copy's
// project file path, or the empty text when a file could not be copied.
QString CopyExample(const QString& name, const QString& folder);

// Runs the model on the project file `path` in this process, as the runner
// does: the model output file (".dso") is written beside it. Returns the
// run's message, empty on success.
std::string RunProjectFile(const QString& path);

}  // namespace quarnet::test
