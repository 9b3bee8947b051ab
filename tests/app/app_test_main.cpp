// Entry point of the GUI tests: a headless QApplication whose settings and
// runtime folders are private temporary folders, never the user's own.
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    QDir(home.path()).mkpath("runtime");
    // No test reaches the user's own keyring: the keyring tests start a
    // session bus of their own.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Every test process has settings of its own: tests run side by side, and
    // one test's SetUp clears the settings another has just written. (The
    // standard paths' test mode would put them in one folder under the home
    // folder, shared by all.)
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home.path() + "/config");

    QApplication app(argc, argv);
    QApplication::setOrganizationName("CORVASH Group");
    QApplication::setApplicationName("Quarnet");
    return RUN_ALL_TESTS();
}
