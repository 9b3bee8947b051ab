#include "document/run_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "document/quorrel_doc.h"

namespace quarnet {

namespace {

// `path` with its last character replaced: ".dsi" -> ".dsu", ".dso".
QString WithLast(const QString& path, QChar last) {
    return path.left(path.size() - 1) + last;
}

}  // namespace

RunCopy::RunCopy(CQuorrelDoc& doc, const QString& folder, const QString& baseName) {
    // The name is taken by creating the file, so no other file is replaced.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".%1-run-XXXXXX.dsi").arg(baseName)));
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return;
    }
    path_ = file.fileName();
    file.close();
    baseName_ = QFileInfo(path_).completeBaseName();
    const std::string error = doc.WriteRunCopy(path_);
    if (!error.empty()) error_ = QString::fromStdString(error).trimmed();
}

RunCopy::~RunCopy() {
    if (path_.isEmpty()) return;
    for (QChar last : {QLatin1Char('i'), QLatin1Char('u'), QLatin1Char('o')})
        QFile::remove(WithLast(path_, last));
}

}  // namespace quarnet
