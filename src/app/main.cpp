// Quarnet: the desktop application. A launch that names a file while Quarnet
// is already running hands the file to the running instance and ends.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "common/stop_signals.h"
#include "common/user_interface.h"
#include "shell/file_names.h"
#include "shell/instance_channel.h"
#include "shell/message_box_ui.h"
#include "shell/product_art.h"
#include "shell/quorrel_app.h"

int main(int argc, char** argv) {
    // A save or an iterator run stopped by a signal removes its partial file.
    ruvola::InstallStopSignalHandlers();

    // Help, the version and a command line that cannot be followed are
    // answered before the window system is opened: they need no display.
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    quarnet::CommandLineInfo info = quarnet::ParseCommandLine(words);
    if (!info.error.isEmpty()) {
        std::fprintf(stderr, "Error: %s\nRun quarnet --help for the options.\n",
                     qPrintable(info.error));
        return 2;
    }
    if (info.help || info.version) {
        const QString text = info.help
                                 ? quarnet::CommandLineUsage()
                                 : QStringLiteral("quarnet %1\n").arg(quarnet::GetProductVersion());
        std::fputs(qPrintable(text), stdout);
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CORVASH Group"));
    QApplication::setApplicationName(QStringLiteral("Quarnet"));
    QApplication::setApplicationVersion(quarnet::GetProductVersion());
    QApplication::setWindowIcon(quarnet::AppIcon());

    // A file whose name the application cannot hold as text is not opened
    // under a mangled name: the user is told why.
    QByteArray unreadableName;
    for (int i = 1; i < argc && !info.fileName.isEmpty(); ++i) {
        const QByteArray word(argv[i]);
        if (word.startsWith('-')) continue;
        if (!quarnet::FileNameSurvivesText(word)) {
            unreadableName = word;
            info.fileName.clear();
        }
        break;
    }
    const QString instanceName = quarnet::InstanceChannel::DefaultName();
    if (!info.fileName.isEmpty() &&
        quarnet::InstanceChannel::ForwardOpen(instanceName, info.fileName)) {
        return 0;
    }

    quarnet::MessageBoxUi ui;
    ruvola::SetUserInterface(&ui);
    if (!unreadableName.isEmpty())
        ui.ShowMessage(quarnet::UnreadableFileNameMessage(unreadableName));

    int result = 1;
    {
        quarnet::CQuorrelApp app;
        quarnet::StartOptions options;
        options.instanceName = instanceName;
        if (app.InitInstance(info, options)) result = QApplication::exec();
    }
    ruvola::SetUserInterface(nullptr);
    return result;
}
