/*
 * Keeps the update server's settings in the application's settings store: loading trims the host
 * and checks the port, saving writes all five values back, and the password key is put together
 * from account, host and port without touching the store.
 */
#include "shell/update_settings.h"

#include "shell/app_settings.h"

namespace quarnet {

namespace {
const QString kHost = QStringLiteral("Updates/Server");
const QString kPort = QStringLiteral("Updates/Port");
const QString kAccount = QStringLiteral("Updates/Account");
const QString kSchema = QStringLiteral("Updates/Schema");
const QString kHomePage = QStringLiteral("Updates/Home Page");
}  // namespace

UpdateServerSettings LoadUpdateServerSettings() {
    const auto stored = OpenSettings();
    UpdateServerSettings settings;
    settings.host = stored->value(kHost).toString().trimmed();
    bool numeric = false;
    const int port = stored->value(kPort).toInt(&numeric);
    // Text that is no number, 0 or 70000 leaves the structure's default port, 3306, in place.
    if (numeric && port > 0 && port <= 65535) settings.port = port;
    settings.account = stored->value(kAccount).toString();
    settings.schema = stored->value(kSchema).toString();
    settings.homePage = HomePageSetting();
    return settings;
}

void SaveUpdateServerSettings(const UpdateServerSettings& settings) {
    const auto stored = OpenSettings();
    stored->setValue(kHost, settings.host.trimmed());
    stored->setValue(kPort, settings.port);
    stored->setValue(kAccount, settings.account);
    stored->setValue(kSchema, settings.schema);
    stored->setValue(kHomePage, settings.homePage.trimmed());
}

QString UpdatePasswordKey(const UpdateServerSettings& settings) {
    // Schema and home page stay out, so changing them keeps the key; another account, host or port
    // gives another key.
    return QStringLiteral("update server %1@%2:%3")
        .arg(settings.account, settings.host)
        .arg(settings.port);
}

}  // namespace quarnet
