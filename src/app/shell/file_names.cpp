/*
 * Converts file names between Qt text and system bytes, and detects names the round trip would
 * change.
 */
#include "shell/file_names.h"

#include <QFile>

namespace quarnet {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool FileNameSurvivesText(const QByteArray& name) {
    // Bytes that cannot be decoded become replacement characters, which encode to different bytes.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

std::string UnreadableFileNameMessage(const QByteArray& name) {
    return "Unable to open " + QFile::decodeName(name).toStdString() +
           ": its file name is not valid UTF-8 text. Rename the file and open it again.";
}

}  // namespace quarnet
