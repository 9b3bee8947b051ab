#pragma once

#include <QString>

namespace quarnet {

// Where Check for Updates asks for the newest release, and the home page it
// offers: section "Updates" of the settings ("Server", "Port", "Account",
// "Schema", "Home Page"). Nothing is built in. An installation may set them
// for all users in the system-wide settings; a user's own values come first.
// The password is not among them: it lives in the system keyring
// (Passwords(), under UpdatePasswordKey).
struct UpdateServerSettings {
    QString host;
    int port = 3306;
    QString account;
    QString schema;
    QString homePage;
};

UpdateServerSettings LoadUpdateServerSettings();
void SaveUpdateServerSettings(const UpdateServerSettings& settings);

// The keyring entry of the update server's password. One per account and
// server, so that a password is only ever sent to the server it was entered
// for, even when someone changes the server in the settings file.
QString UpdatePasswordKey(const UpdateServerSettings& settings);

}  // namespace quarnet
