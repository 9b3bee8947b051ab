/*
 * Starts and runs the application's shell: it reads the command line, brings up the main window
 * and serves the commands that need no open project. Every file, whether from the command line, a
 * dialog, the recent list or a later launch, passes through OpenDocumentFile to the project
 * template. The template reports recent files back by signal, and the list is then saved at once.
 * The constructor registers the commands, but InitInstance must run before there is a window to
 * use them from.
 */
#include "shell/quorrel_app.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <clocale>

#include "common/user_interface.h"
#include "dialogs/file_dialogs.h"
#include "document/quorrel_doc.h"
#include "shell/about_dlg.h"
#include "shell/app_printer.h"
#include "shell/app_settings.h"
#include "shell/command_ids.h"
#include "shell/instance_channel.h"
#include "shell/main_frame.h"
#include "shell/project_template.h"
#include "shell/splash_wnd.h"

namespace quarnet {

using ruvola::DisplayMode;
using ruvola::Ui;

namespace {

// The window system's options, which QApplication takes out of the command
// line itself: those followed by a value, then the plain ones.
const char* const kQtValueOptions[] = {
    "platform",     "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon",  "qwindowtitle",       "style",         "stylesheet", "session",
    "display",      "geometry",           "title",         "name",       "dialogs",
    "qmljsdebugger"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: quarnet [--nosplash] [FILE]\n"
        "Quarnet, stream depletion accounting: opens FILE, a project file (.dsi), or a\n"
        "text (.txt) or Ambrel (.sdf) file to import as a new project. A second launch\n"
        "with a file hands it to the Quarnet already running.\n"
        "  --nosplash     start without the splash picture\n"
        "  -h, --help     show this text\n"
        "  -v, --version  show the version\n"
        "The window system's options (-platform NAME, -style NAME, ...) are accepted.\n");
}

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform offscreen" as Qt spells its options, with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption noSplash(QStringLiteral("nosplash"));
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({noSplash, help, version});
    // Declared only so that parsing accepts them; their values are not read. Because "platform"
    // takes a value, "-platform offscreen a.dsi" leaves a.dsi as the one file; without that,
    // "offscreen" would count as a file too.
    for (const char* name : kQtValueOptions)
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
    for (const char* name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    CommandLineInfo info;
    // On failure only `error` is filled in, so "--help" beside an unknown option reports the error
    // and leaves `help` false.
    if (!parser.parse(arguments)) {
        info.error = parser.errorText();
        // An unknown option is named as it was written, dashes and all.
        const QStringList unknown = parser.unknownOptionNames();
        // Looks for the word behind the first unknown name, skipping the program name. For
        // "--colour=red" the part before "=" is "--colour", which loses its dashes and matches
        // "colour", so the message reads "unknown option --colour=red". Other errors, such as a
        // missing value, leave `unknown` empty and keep the parser's own text.
        for (const QString& word : arguments.mid(1)) {
            QString name = word.section(QLatin1Char('='), 0, 0);
            while (name.startsWith(QLatin1Char('-')))
                name.remove(0, 1);
            if (!unknown.isEmpty() && word.startsWith(QLatin1Char('-')) &&
                name == unknown.first()) {
                info.error = QStringLiteral("unknown option ") + word;
                break;
            }
        }
        return info;
    }
    info.help = parser.isSet(help);
    info.version = parser.isSet(version);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        info.error = QStringLiteral("More than one file: %1, %2.").arg(files[0], files[1]);
        return info;
    }
    if (!files.isEmpty()) info.fileName = files.first();
    info.showSplash = info.fileName.isEmpty() && !parser.isSet(noSplash);
    return info;
}

CQuorrelApp::CQuorrelApp(QObject* parent)
    : QObject(parent), template_(std::make_unique<ProjectTemplate>()) {
    connect(template_.get(), &ProjectTemplate::RecentFileAdded, this,
            &CQuorrelApp::AddToRecentFileList);
    // The handlers look up the main window when they run, so they can be registered while it is
    // still null.
    RegisterCommands();
}

CQuorrelApp::~CQuorrelApp() {
    // Windows go before the documents they show.
    delete mainFrame_.data();
    // Reset here and not left to member destruction: template_ is declared first and would go
    // last, after the recent files and commands. The printer is released once no document remains.
    template_.reset();
    ReleaseAppPrinter();
}

CMainFrame* CQuorrelApp::MainFrame() const {
    return mainFrame_.data();
}

QString CQuorrelApp::DefaultHelpPath() {
    // With the program in /opt/quarnet/bin this gives /opt/quarnet/share/quarnet/quarnet.html. It
    // needs the application object, which knows the folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/quarnet/quarnet.html"));
}

bool CQuorrelApp::InitInstance(const CommandLineInfo& info, const StartOptions& options) {
    // The application object set the C library's locale from the desktop's.
    // Project and output files are read and written with printf and strtod in
    // places, and must hold "1.5" on a German or French desktop as anywhere.
    std::setlocale(LC_NUMERIC, "C");

    // The help file comes with the application; without it the installation
    // is broken and we stop before showing anything.
    helpPath_ = options.helpPath.isEmpty() ? DefaultHelpPath() : options.helpPath;
    if (!QFileInfo::exists(helpPath_)) {
        Ui().ShowMessage("Help file not found:\r\n" + helpPath_.toStdString());
        return false;
    }

    {
        std::unique_ptr<QSettings> settings = OpenSettings();
        recentFiles_.Load(*settings);
    }

    mainFrame_ = new CMainFrame(*this);
    // Must precede any open, since the template adds a new window to the main frame only when it
    // has one.
    template_->SetMainFrame(mainFrame_);
    connect(template_.get(), &ProjectTemplate::DocumentsChanged, mainFrame_.data(),
            &CMainFrame::UpdateCommandUi);
    if (info.showSplash) CSplashWnd::ShowSplashScreen(mainFrame_);

    if (!options.instanceName.isEmpty()) {
        channel_ = std::make_unique<InstanceChannel>();
        // Runs when a later launch hands over a file. The window pointer is guarded, so it reads
        // as null once the window is gone.
        channel_->SetOpenHandler([this](const QString& path) {
            if (mainFrame_) mainFrame_->activateWindow();
            OpenDocumentFile(path);
        });
        channel_->Listen(options.instanceName);
    }

    // The result is not used: if the file fails to open, the application still starts, with no
    // project.
    if (!info.fileName.isEmpty()) OpenDocumentFile(info.fileName);

    mainFrame_->show();
    mainFrame_->UpdateCommandUi();

    // Comes after the open above, so a relative file name has already been resolved against the
    // folder the program was started in.
    ChangeToProjectsFolder(QDir::currentPath());
    return true;
}

CQuorrelDoc* CQuorrelApp::OpenDocumentFile(const QString& path) {
    // To the template an empty path means a new project, so it is stopped here; NewDocument asks
    // for that on purpose.
    if (path.isEmpty()) return nullptr;
    return template_->OpenDocumentFile(path);
}

CQuorrelDoc* CQuorrelApp::NewDocument(DisplayMode mode) {
    CQuorrelDoc* doc = template_->OpenDocumentFile(QString());
    if (doc) doc->ReopenInMode(mode);
    return doc;
}

bool CQuorrelApp::SaveAllModified() {
    // Stops at the first refusal. Projects saved before it stay saved, and no document is closed
    // here.
    for (CQuorrelDoc* doc : template_->Documents()) {
        if (!doc->SaveModified()) return false;
    }
    return true;
}

QPrinter& CQuorrelApp::Printer() {
    return AppPrinter();
}

void CQuorrelApp::AddToRecentFileList(const QString& path) {
    recentFiles_.Add(path);
    // Written at every change, so the list does not depend on an orderly exit.
    std::unique_ptr<QSettings> settings = OpenSettings();
    recentFiles_.Save(*settings);
    if (mainFrame_) mainFrame_->RebuildRecentFileMenu();
}

void CQuorrelApp::ImportWithDialog(const QString& title, const QString& filter) {
    const QString path = Dialogs().GetOpenFileName(mainFrame_, title, filter);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) OpenDocumentFile(path);
}

void CQuorrelApp::RegisterCommands() {
    commands_.Add(cmd::kNewOriginal, [this] { NewDocument(DisplayMode::Original); });
    commands_.Add(cmd::kNewModified, [this] { NewDocument(DisplayMode::Modified); });
    commands_.Add(cmd::kFileOpen, [this] {
        ImportWithDialog(QStringLiteral("Open"), ProjectTemplate::OpenFilter());
    });
    // With a project open the same command number is the project's Add to
    // Project; the application's Import only serves while none is open.
    commands_.Add(
        cmd::kImport,
        [this] {
            ImportWithDialog(QStringLiteral("Choose a well data file."),
                             QStringLiteral("Tab-delimited files (*.txt);;All Files (*)"));
        },
        [this] { return template_->Documents().isEmpty(); });
    commands_.Add(cmd::kImportAmbrel, [this] {
        ImportWithDialog(QStringLiteral("Choose an Ambrel file."),
                         QStringLiteral("Ambrel files (*.sdf);;All Files (*)"));
    });
    commands_.Add(cmd::kFilePrintSetup, [this] {
        // Works on the shared printer itself, so the choices made here hold for later printing.
        QPageSetupDialog dialog(&Printer(), mainFrame_);
        dialog.exec();
    });
    commands_.Add(cmd::kAppAbout, [this] {
        CAboutDlg dialog(mainFrame_);
        dialog.exec();
    });
    // One command is registered for each possible slot, filled or not, because the list grows and
    // shrinks later. Slot 0 is the newest file; the second function enables a slot only while the
    // list reaches it, so with three files slots 0 to 2 are enabled.
    for (int i = 0; i < recentFiles_.Capacity(); ++i) {
        commands_.Add(
            cmd::kFileMruFirst + i,
            [this, i] {
                if (i >= recentFiles_.Files().size()) return;
                // A copy, not a reference: a successful open can reorder the list while the path
                // is still in use.
                const QString path = recentFiles_.Files()[i];
                if (!OpenDocumentFile(path)) {
                    // An entry that does not open is dropped, and the shorter list is saved and
                    // shown at once.
                    recentFiles_.Remove(i);
                    std::unique_ptr<QSettings> settings = OpenSettings();
                    recentFiles_.Save(*settings);
                    if (mainFrame_) mainFrame_->RebuildRecentFileMenu();
                }
            },
            [this, i] { return i < recentFiles_.Files().size(); });
    }
}

}  // namespace quarnet
