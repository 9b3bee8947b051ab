#include "shell/app_settings.h"

#include <QDir>

namespace quarnet {

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("CORVASH Group"), QStringLiteral("Quarnet"));
}

QString ProjectsFolderSetting() {
    return OpenSettings()->value(QStringLiteral("TELMORA/TELMORA CWD")).toString();
}

void ChangeToProjectsFolder(const QString& fallbackBase) {
    QString folder = ProjectsFolderSetting();
    if (folder.isEmpty()) folder = fallbackBase + QStringLiteral("/../examples");
    // A missing folder is not worth a message: the user still gets file
    // dialogs, they just start elsewhere.
    QDir::setCurrent(folder);
}

QString HomePageSetting() {
    return OpenSettings()->value(QStringLiteral("Updates/Home Page")).toString().trimmed();
}

}  // namespace quarnet
