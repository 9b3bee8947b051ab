#pragma once

#include <QByteArray>
#include <string>

// File names as the system gives them (bytes) and as the application holds
// them (text). Qt takes file names as UTF-8; a name whose bytes are not
// valid UTF-8 cannot be held as text and given back to the system, so such
// a file cannot be opened or run by its name from the application (the
// runner, which takes the bytes as they are, can).

namespace quarnet {

// Whether `name` comes back as the same bytes through the application's text.
bool FileNameSurvivesText(const QByteArray& name);

// The message for a file named on the command line that cannot be held.
std::string UnreadableFileNameMessage(const QByteArray& name);

}  // namespace quarnet
