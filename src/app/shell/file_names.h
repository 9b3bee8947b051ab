#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// File names as the system gives them (bytes) and as the application holds
// them (text). Qt takes file names as UTF-8; a name whose bytes are not
// valid UTF-8 cannot be held as text and given back to the system, so such
// a file cannot be opened or run by its name from the application (the
// runner, which takes the bytes as they are, can).

namespace quarnet {

// A file name as the core takes it: the bytes the file system uses.
std::string LocalPath(const QString& path);
// A file name from the core, as the application holds it.
QString FromLocalPath(const std::string& path);

// Whether `name` comes back as the same bytes through the application's text.
bool FileNameSurvivesText(const QByteArray& name);

// The message for a file named on the command line that cannot be held.
std::string UnreadableFileNameMessage(const QByteArray& name);

}  // namespace quarnet
