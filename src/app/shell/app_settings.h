#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace quarnet {

// The per-user settings: the profile of organisation "CORVASH Group",
// application "Quarnet" (on Linux a file under the user's configuration
// folder). Opened anew wherever needed, so every reader sees the latest values.
std::unique_ptr<QSettings> OpenSettings();

// Section "TELMORA", entry "TELMORA CWD": the projects folder made current at
// start and whenever a document is constructed. The application never writes it.
QString ProjectsFolderSetting();

// Makes the projects folder current: the setting when it is not empty,
// otherwise `fallbackBase` followed by "/../examples". A folder that does not
// exist leaves the current folder as it was.
void ChangeToProjectsFolder(const QString& fallbackBase);

// Section "Updates", entry "Home Page": the product's home-page address. No
// address is built in; empty when nobody set one.
QString HomePageSetting();

}  // namespace quarnet
