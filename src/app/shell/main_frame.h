#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include "shell/command_target.h"
#include "shell/help_viewer.h"

class QMdiArea;
class QMenu;
class QToolBar;

namespace quarnet {

class CChildFrame;
class CQuorrelApp;
class CQuorrelDoc;
class CQuorrelView;

// The main window: the project windows inside an MDI area, the menu bar, the
// toolbar and the status bar. While no project is open it shows the short menu
// (File, View, Help); while one is, the project menu (File, Edit, Functions,
// View, Window, Help). Files dropped on it are opened one by one.
//
// Commands are routed through the active window, its document, this window and
// the application, in that order; a command nobody handles is disabled.
class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    static const QString kTitle;  // "RUVOLA -- Quarnet"

    explicit CMainFrame(CQuorrelApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return mdiArea_; }
    QToolBar* ToolBar() const { return toolBar_; }

    // Adds a project window to the MDI area.
    void AddFrame(CChildFrame* frame);

    CChildFrame* ActiveFrame() const;
    CQuorrelView* ActiveView() const;
    CQuorrelDoc* ActiveDocument() const;

    // Runs command `id` when some target handles it and it is enabled.
    // Returns whether it ran.
    bool RunCommand(int id);
    const CommandHandler* FindHandler(int id) const;

    // Re-evaluates the enabled and checked state of every command and which
    // menu is shown.
    void UpdateCommandUi();
    // True while the project menu is shown.
    bool ShowsProjectMenu() const;

    // Shows the help window at `topic` (an anchor of the help file; empty for
    // the contents). A help file that has gone missing is reported.
    void ShowHelp(const QString& topic = QString());
    HelpViewer* Help() const { return help_; }

    // The help topic for what the user is looking at.
    QString ContextHelpTopic() const;

    // Rebuilds the recent-file entries of both File menus.
    void RebuildRecentFileMenu();

    // Opens the home-page address of the settings in the desktop's browser;
    // says so and returns false when it is not set or cannot be opened.
    bool OpenHomePage();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QAction* MakeAction(int id, const QString& text, const QList<QKeySequence>& shortcuts = {});
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RegisterCommands();
    void RebuildWindowMenu();
    // Marks this window's title as modified while the project in front
    // has unsaved changes.
    void FollowModifiedFlag();

    CQuorrelApp& app_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CommandTarget commands_;
    QList<QAction*> commandActions_;

    // The menu bar's pop-ups; which are visible depends on the menu shown.
    QMenu* fileMenu_ = nullptr;         // no project open
    QMenu* projectFileMenu_ = nullptr;  // a project open
    QMenu* editMenu_ = nullptr;
    QMenu* functionsMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* recentAnchor_ = nullptr;         // recent files go before this, in fileMenu_
    QAction* projectRecentAnchor_ = nullptr;  // and before this, in projectFileMenu_
    QList<QAction*> recentActions_;
    QList<QAction*> windowListActions_;

    QPointer<HelpViewer> help_;
    bool destroying_ = false;
};

}  // namespace quarnet
