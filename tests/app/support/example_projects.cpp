/*
 * Copies an example project into a folder and runs a project file directly through the engine.
 * CopyExample reports a failed copy as an empty path; RunProjectFile returns the reader's error
 * text, or else the result of the run.
 */
#include "support/example_projects.h"

#include <QDir>
#include <QFile>
#include <sstream>

#include "engine/run_model.h"
#include "project/project.h"
#include "project/project_file_reader.h"

namespace quarnet::test {

QString CopyExample(const QString& name, const QString& folder) {
    const QDir examples(QStringLiteral(RUVOLA_EXAMPLES_DIR));
    const QDir target(folder);
    for (const QString& suffix : {QStringLiteral(".dsi"), QStringLiteral(".dsu")}) {
        const QString from = examples.filePath(name + suffix);
        const QString to = target.filePath(name + suffix);
        // QFile::copy refuses to overwrite, so an earlier copy has to go first. A missing source
        // is skipped, and the .dsi path is returned even then.
        QFile::remove(to);
        if (QFile::exists(from) && !QFile::copy(from, to)) return QString();
    }
    return target.filePath(name + QStringLiteral(".dsi"));
}

std::string RunProjectFile(const QString& path) {
    ruvola::Project project;
    const std::string read = ruvola::ReadProject(project, QFile::encodeName(path).toStdString(),
                                                 /*skipOutput=*/true, false, false);
    if (!read.empty()) return read;
    std::ostringstream progress;
    ruvola::RunModelOptions options;
    options.progress = &progress;
    return ruvola::RunModel(project, options);
}

}  // namespace quarnet::test
