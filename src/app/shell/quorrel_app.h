#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/enums.h"
#include "shell/command_target.h"
#include "shell/recent_file_list.h"

class QPrinter;

namespace quarnet {

class CMainFrame;
class CQuorrelDoc;
class InstanceChannel;
class ProjectTemplate;

// What the command line asks for: a file to open (empty for none) and whether
// to show the splash picture (not when a file is opened, nor with
// "--nosplash"). With "--help" or "--version" the application prints the
// usage or its version and does not start; nor does it start on an option it
// does not know or a second file, which `error` then names.
struct CommandLineInfo {
    QString fileName;
    bool showSplash = true;
    bool help = false;
    bool version = false;
    QString error;
};

// Reads `arguments` (the program name first). The window system's own
// options (-platform NAME, -style NAME, -reverse, ...) are accepted and left
// to it, so the words can be read before the application object exists:
// help and a bad command line need no display.
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// The text "--help" prints.
QString CommandLineUsage();

// Start-up choices that are not the user's to make.
struct StartOptions {
    // The HTML help file; empty means the bundled one, DefaultHelpPath().
    QString helpPath;
    // The local socket through which later launches hand files to this
    // instance; empty means none (the tests run without).
    QString instanceName;
};

// The application object: opens the settings and the help, creates the main
// window, opens the file named on the command line and carries the commands
// that work without a project (the two New commands, Open, the two imports,
// Print Setup, About and the recent files).
class CQuorrelApp : public QObject {
    Q_OBJECT

  public:
    explicit CQuorrelApp(QObject* parent = nullptr);
    ~CQuorrelApp() override;

    // Where the help file is installed: share/quarnet/quarnet.html beside the
    // executable's folder.
    static QString DefaultHelpPath();

    // Starts the application: numbers in the C library's own notation, the
    // settings, the main window and the file named on the command line.
    // False when start-up ended early (the help file is missing); the caller
    // then quits. Must follow the creation of the QApplication.
    bool InitInstance(const CommandLineInfo& info, const StartOptions& options = {});

    // Opens `path` in a new document and window, and puts it on the recent-file
    // list unless the path had to be renamed to a project file. Null on failure.
    CQuorrelDoc* OpenDocumentFile(const QString& path);

    // A new empty project in `mode`, in a window of its own.
    CQuorrelDoc* NewDocument(ruvola::DisplayMode mode);

    // Asks about every project with unsaved changes; false when the user
    // cancelled (or a save failed) and the application must stay open.
    bool SaveAllModified();

    CMainFrame* MainFrame() const;
    ProjectTemplate& Template() { return *template_; }
    RecentFileList& RecentFiles() { return recentFiles_; }
    const QString& HelpPath() const { return helpPath_; }
    CommandTarget& Commands() { return commands_; }
    // The printer all printing uses (AppPrinter); Print Setup changes it.
    QPrinter& Printer();

  private:
    void RegisterCommands();
    void AddToRecentFileList(const QString& path);
    void ImportWithDialog(const QString& title, const QString& filter);

    std::unique_ptr<ProjectTemplate> template_;
    QPointer<CMainFrame> mainFrame_;
    std::unique_ptr<InstanceChannel> channel_;
    RecentFileList recentFiles_;
    QString helpPath_;
    CommandTarget commands_;
};

}  // namespace quarnet
