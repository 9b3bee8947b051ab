/*
 * Builds the main window and keeps its menus, toolbar and project windows in step. A command is a
 * number: MakeAction ties it to a menu item or key, RunCommand finds its handler when it is
 * triggered, and UpdateCommandUi asks the same handlers what to enable, check or relabel. The
 * active project window decides which handlers are found first and which menus show, so changes of
 * window, page, focus or document state lead back to UpdateCommandUi. The recent-file and window
 * lists are rebuilt from scratch when needed. Closing settles unsaved projects first, and
 * destroying_ stops updates during teardown.
 */
#include "shell/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "common/user_interface.h"
#include "dialogs/update_server_dlg.h"
#include "document/quorrel_doc.h"
#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "shell/app_settings.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/command_prompts.h"
#include "shell/focus_edit.h"
#include "shell/help_viewer.h"
#include "shell/product_art.h"
#include "shell/project_template.h"
#include "shell/quorrel_app.h"
#include "shell/screen_fit.h"
#include "shell/update_check_command.h"
#include "shell/whats_this.h"

namespace quarnet {

using ruvola::Ui;

const QString CMainFrame::kTitle = QStringLiteral("RUVOLA -- Quarnet");

namespace {

// Local files among dropped data, in the order given.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        // Web links and other remote URLs are left out, so a drop of two files and one link yields
        // two names.
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

}  // namespace

// The order of the steps matters. CreateToolBar looks up actions that CreateMenus has made,
// RebuildRecentFileMenu inserts at the separators placed by CreateMenus, and UpdateCommandUi
// touches all the menus and so can run only once they exist.
CMainFrame::CMainFrame(CQuorrelApp& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setWindowTitle(kTitle);
    setWindowIcon(AppIcon());
    setAcceptDrops(true);
    ResizeWithinScreen(*this, QSize(1100, 760));

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setWhatsThis(WorkspaceWhatsThis());
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommandUi);

    RegisterCommands();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    RebuildRecentFileMenu();
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    // The project windows go first, while this window is still whole: as they
    // close, their documents and the MDI area report back to it.
    destroying_ = true;
    // While this delete runs, mdiArea_ still points at the half-destroyed area. It is destroying_,
    // not a null test, that keeps UpdateCommandUi and changeEvent from asking it for the active
    // window.
    delete mdiArea_;
    mdiArea_ = nullptr;
}

// Makes the action for one command and records it in commandActions_, from which UpdateCommandUi
// refreshes it and CreateToolBar finds it. The action carries only the number; the handler is
// looked up anew at each trigger, so the same item can act on a different view or document every
// time.
QAction* CMainFrame::MakeAction(int id, const QString& text, const QList<QKeySequence>& shortcuts) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setStatusTip(StatusPrompt(id));
    const QString tip = ToolTipPrompt(id);
    // Without a prompt the tool tip is left unset, and Qt then derives one from the action's text.
    if (!tip.isEmpty()) action->setToolTip(tip);
    action->setWhatsThis(CommandWhatsThis(id, text));
    if (!shortcuts.isEmpty()) {
        action->setShortcuts(shortcuts);
        // The accelerators work whichever menu is shown.
        addAction(action);
    }
    // Menu click, toolbar button and shortcut all arrive here, so RunCommand's checks apply to
    // each of them.
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    commandActions_ << action;
    return action;
}

// Creates every menu once and never rebuilds the fixed items. Two menus are titled File, one for
// when no project window is shown and one for when there is; UpdateCommandUi shows one and hides
// the other. The text after a tab in an item is only what the menu displays, while the working key
// is the sequence passed to MakeAction, so the two have to be changed together.
void CMainFrame::CreateMenus() {
    using cmd::kAppExit;
    QMenuBar* bar = menuBar();

    // Ctrl+N in this title is display text only. The key belongs to the kFileNew action made near
    // the end of this method.
    auto* newMenu = new QMenu(QStringLiteral("&New\tCtrl+N"), this);
    QAction* newOriginal = MakeAction(cmd::kNewOriginal, QStringLiteral("&Dravlin (Original)"));
    QAction* newModified = MakeAction(cmd::kNewModified, QStringLiteral("&CORVASH (Modified)"));
    newOriginal->setIcon(CommandIcon(QStringLiteral("new_original")));
    newModified->setIcon(CommandIcon(QStringLiteral("new_modified")));
    newMenu->addAction(newOriginal);
    newMenu->addAction(newModified);

    // One action serves both File menus, as do Exit and the New submenu. A second action with the
    // same key would make the shortcut ambiguous in Qt, and an ambiguous shortcut does not trigger
    // its action.
    QAction* open = MakeAction(cmd::kFileOpen, QStringLiteral("&Open...\tCtrl+O"),
                               {QKeySequence(Qt::CTRL | Qt::Key_O)});
    open->setIcon(CommandIcon(QStringLiteral("open")));
    QAction* exitAction =
        MakeAction(kAppExit, QStringLiteral("E&xit\tCtrl+Q"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    // The short File menu, while no project is open.
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    fileMenu_->addMenu(newMenu);
    fileMenu_->addAction(open);
    fileMenu_->addAction(MakeAction(cmd::kImportAmbrel, QStringLiteral("Import from &Ambrel")));
    QAction* import = MakeAction(cmd::kImport, QStringLiteral("&Import"));
    // The same number is Add to Project while a project is open.
    import->setWhatsThis(QStringLiteral(
        "<p><b>Import</b></p><p>Opens a tab-delimited text file (.txt) as a new project.</p>"));
    fileMenu_->addAction(import);
    fileMenu_->addSeparator();
    // Two separators in a row on purpose: the recent files are inserted before this second one and
    // so end up between them.
    recentAnchor_ = fileMenu_->addSeparator();
    fileMenu_->addAction(exitAction);

    // The project's File menu.
    projectFileMenu_ = bar->addMenu(QStringLiteral("&File"));
    projectFileMenu_->addMenu(newMenu);
    projectFileMenu_->addAction(open);
    projectFileMenu_->addAction(MakeAction(cmd::kAddToProject, QStringLiteral("&Add to Project")));
    projectFileMenu_->addAction(MakeAction(cmd::kAddSpecial, QStringLiteral("Add Special")));
    projectFileMenu_->addAction(MakeAction(cmd::kFileClose, QStringLiteral("&Close\tCtrl+W"),
                                           {QKeySequence(Qt::CTRL | Qt::Key_W)}));
    QAction* save = MakeAction(cmd::kFileSave, QStringLiteral("&Save\tCtrl+S"),
                               {QKeySequence(Qt::CTRL | Qt::Key_S)});
    save->setIcon(CommandIcon(QStringLiteral("save")));
    projectFileMenu_->addAction(save);
    projectFileMenu_->addAction(MakeAction(cmd::kFileSaveAs,
                                           QStringLiteral("Save &As...\tCtrl+Shift+S"),
                                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    projectFileMenu_->addSeparator();
    QAction* print = MakeAction(cmd::kFilePrint, QStringLiteral("&Print...\tCtrl+P"),
                                {QKeySequence(Qt::CTRL | Qt::Key_P)});
    print->setIcon(CommandIcon(QStringLiteral("print")));
    projectFileMenu_->addAction(print);
    projectFileMenu_->addAction(
        MakeAction(cmd::kFilePrintPreview, QStringLiteral("Print Pre&view")));
    projectFileMenu_->addAction(
        MakeAction(cmd::kFilePrintSetup, QStringLiteral("P&rint Setup...")));
    projectFileMenu_->addSeparator();
    // The project menu's counterpart of recentAnchor_; the same recent-file actions go in front of
    // both.
    projectRecentAnchor_ = projectFileMenu_->addSeparator();
    projectFileMenu_->addAction(exitAction);

    // Undo and redo of the user's changes to the project in front, and the
    // clipboard commands of the table or text field with the focus.
    editMenu_ = bar->addMenu(QStringLiteral("&Edit"));
    // Both key sequences trigger Undo, but the menu text names only the first. A handler with a
    // label rule replaces this text in UpdateCommandUi.
    editMenu_->addAction(MakeAction(
        cmd::kEditUndo, QStringLiteral("&Undo\tCtrl+Z"),
        {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    editMenu_->addAction(MakeAction(
        cmd::kEditRedo, QStringLiteral("&Redo\tCtrl+Y"),
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    editMenu_->addSeparator();
    editMenu_->addAction(MakeAction(cmd::kEditCut, QStringLiteral("Cu&t\tCtrl+X"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_X)}));
    editMenu_->addAction(MakeAction(cmd::kEditCopy, QStringLiteral("&Copy\tCtrl+C"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_C)}));
    editMenu_->addAction(MakeAction(cmd::kEditPaste, QStringLiteral("&Paste\tCtrl+V"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_V)}));
    editMenu_->addSeparator();
    editMenu_->addAction(MakeAction(cmd::kEditSelectAll, QStringLiteral("Select &All\tCtrl+A"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_A)}));

    functionsMenu_ = bar->addMenu(QStringLiteral("F&unctions"));
    // Running the model is the command users look for most; the toolbar
    // carries it too.
    QAction* execute =
        MakeAction(cmd::kExecute, QStringLiteral("&Execute\tF5"), {QKeySequence(Qt::Key_F5)});
    execute->setIcon(CommandIcon(QStringLiteral("execute")));
    // Buttons that show text use the icon text, so this keeps the mnemonic mark and the key out of
    // the toolbar.
    execute->setIconText(QStringLiteral("Execute"));
    functionsMenu_->addAction(execute);
    functionsMenu_->addSeparator();
    functionsMenu_->addAction(
        MakeAction(cmd::kToggleDisplayMode, QStringLiteral("&Toggle Display Mode")));
    functionsMenu_->addAction(MakeAction(cmd::kAddFromDb, QStringLiteral("&Add From DB")));
    functionsMenu_->addAction(
        MakeAction(cmd::kShowAllWells, QStringLiteral("Show All Wells In &Output")));
    functionsMenu_->addAction(MakeAction(cmd::kSortSites, QStringLiteral("&Sort Sites")));
    QAction* copyHeader =
        MakeAction(cmd::kTableCopyIncludesHeader, QStringLiteral("Table Copy Includes Header"));
    // UpdateCommandUi sets the check mark only on checkable actions, so without this the handler's
    // checked rule would never show.
    copyHeader->setCheckable(true);
    functionsMenu_->addAction(copyHeader);
    functionsMenu_->addSeparator();
    functionsMenu_->addAction(
        MakeAction(cmd::kReturnFlowIterator, QStringLiteral("Return Flow Iterator")));

    viewMenu_ = bar->addMenu(QStringLiteral("&View"));
    QAction* toolbar = MakeAction(cmd::kViewToolbar, QStringLiteral("&Toolbar"));
    QAction* statusbar = MakeAction(cmd::kViewStatusBar, QStringLiteral("&Status Bar"));
    toolbar->setCheckable(true);
    statusbar->setCheckable(true);
    viewMenu_->addAction(toolbar);
    viewMenu_->addAction(statusbar);

    windowMenu_ = bar->addMenu(QStringLiteral("&Window"));
    windowMenu_->addAction(MakeAction(cmd::kWindowNew, QStringLiteral("&New Window")));
    windowMenu_->addAction(MakeAction(cmd::kWindowCascade, QStringLiteral("&Cascade")));
    windowMenu_->addAction(MakeAction(cmd::kWindowTile, QStringLiteral("&Tile")));
    windowMenu_->addAction(MakeAction(cmd::kWindowArrange, QStringLiteral("&Arrange Icons")));
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);

    helpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    helpMenu_->addAction(MakeAction(cmd::kHelpFinder, QStringLiteral("&Help Topics")));
    helpMenu_->addSeparator();
    QAction* about = MakeAction(cmd::kAppAbout, QStringLiteral("&About CORVASH RUVOLA..."));
    about->setIcon(CommandIcon(QStringLiteral("about")));
    helpMenu_->addAction(about);
    helpMenu_->addAction(MakeAction(cmd::kCheckForUpdates, QStringLiteral("&Check for Updates")));
    helpMenu_->addAction(MakeAction(cmd::kHomePage, QStringLiteral("&CORVASH RUVOLA Homepage")));
    helpMenu_->addAction(MakeAction(cmd::kUpdateServer, QStringLiteral("Update &Server...")));

    // Keys without a menu item.
    MakeAction(cmd::kFileNew, QStringLiteral("New"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    MakeAction(cmd::kHelp, QStringLiteral("Help"), {QKeySequence(Qt::Key_F1)});
    MakeAction(cmd::kContextHelp, QStringLiteral("Context Help"),
               {QKeySequence(Qt::SHIFT | Qt::Key_F1)});
    MakeAction(cmd::kNextPane, QStringLiteral("Next Pane"), {QKeySequence(Qt::Key_F6)});
    MakeAction(cmd::kPrevPane, QStringLiteral("Previous Pane"),
               {QKeySequence(Qt::SHIFT | Qt::Key_F6)});

    // Some rules depend on things that send no signal to this window, such as the text selection
    // in the focused field. Refreshing just before a menu opens makes sure it shows the current
    // state.
    for (QMenu* menu : {fileMenu_, projectFileMenu_, editMenu_, functionsMenu_, viewMenu_,
                        windowMenu_, helpMenu_}) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
}

void CMainFrame::CreateToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so changing
    // it would lose a saved position.
    toolBar_->setObjectName(QStringLiteral("toolbar128"));
    toolBar_->setIconSize(QSize(22, 15));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    // Reuses the menu's action instead of making a second one, so the button and the menu item are
    // enabled, disabled and triggered as one. It gives null for a number that CreateMenus has not
    // made into an action; the numbers used below all have one.
    auto find = [this](int id) -> QAction* {
        for (QAction* a : commandActions_) {
            if (a->data().toInt() == id) return a;
        }
        return nullptr;
    };
    toolBar_->addAction(find(cmd::kNewOriginal));
    toolBar_->addAction(find(cmd::kNewModified));
    toolBar_->addAction(find(cmd::kFileOpen));
    toolBar_->addAction(find(cmd::kFileSave));
    toolBar_->addSeparator();
    toolBar_->addAction(find(cmd::kFilePrint));
    toolBar_->addAction(find(cmd::kAppAbout));
    toolBar_->addSeparator();
    toolBar_->addAction(find(cmd::kExecute));
    // The toolbar can also be hidden without the View menu, for example by its own close button
    // when it floats; this keeps the menu's check mark right.
    connect(toolBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUi);
}

void CMainFrame::CreateStatusBar() {
    // The idle text; command prompts cover it while the pointer is on a command.
    statusBar()->addWidget(new QLabel(QStringLiteral("Ready"), statusBar()), 1);
    statusBar()->setWhatsThis(StatusBarWhatsThis());
}

// Fills the window's own command table, which FindHandler asks after the active view and its
// document. The rules are called again at each update, so they read the present state rather than
// keep a copy of it.
void CMainFrame::RegisterCommands() {
    commands_.Add(cmd::kAppExit, [this] { close(); });
    // The commands are registered before CreateToolBar runs, which is why the check mark rule
    // tests toolBar_ for null.
    commands_.Add(
        cmd::kViewToolbar, [this] { toolBar_->setVisible(!toolBar_->isVisible()); }, {},
        [this] { return toolBar_ && !toolBar_->isHidden(); });
    // Both rules use isHidden, the bar's own state. isVisible would also be false while the main
    // window itself is not shown.
    commands_.Add(
        cmd::kViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
        [this] { return !statusBar()->isHidden(); });

    // Shared by the window commands below, which are greyed out while no project window is shown.
    auto hasDocument = [this] { return ActiveDocument() != nullptr; };
    commands_.Add(
        cmd::kWindowNew,
        [this] {
            CQuorrelDoc* doc = ActiveDocument();
            if (!doc || !doc->Template()) return;
            // The new frame shows the same document, so one document can have several project
            // windows.
            doc->Template()->InitialUpdateFrame(doc->Template()->CreateNewFrame(doc), doc);
        },
        hasDocument);
    // Cascading restores maximized windows to their size hint, which
    // CChildFrame keeps usable.
    commands_.Add(
        cmd::kWindowCascade, [this] { mdiArea_->cascadeSubWindows(); }, hasDocument);
    commands_.Add(
        cmd::kWindowTile, [this] { mdiArea_->tileSubWindows(); }, hasDocument);
    // Minimized windows are lined up by the MDI area itself; nothing to do.
    commands_.Add(
        cmd::kWindowArrange, [] {}, hasDocument);
    commands_.Add(cmd::kNextPane, [this] { mdiArea_->activateNextSubWindow(); });
    commands_.Add(cmd::kPrevPane, [this] { mdiArea_->activatePreviousSubWindow(); });

    commands_.Add(cmd::kHelpFinder, [this] { ShowHelp(); });
    commands_.Add(cmd::kHelp, [this] { ShowHelp(ContextHelpTopic()); });
    commands_.Add(cmd::kContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
    commands_.Add(cmd::kHomePage, [this] { OpenHomePage(); });
    commands_.Add(cmd::kCheckForUpdates, [this] { CheckForUpdates(*this); });
    commands_.Add(cmd::kUpdateServer, [this] {
        UpdateServerDlg dialog(this);
        dialog.exec();
    });

    // The clipboard commands follow the focus; where it is on something that
    // does not take them they are greyed out, so that their keys reach it.
    const std::pair<int, EditCommand> edits[] = {{cmd::kEditCut, EditCommand::Cut},
                                                 {cmd::kEditCopy, EditCommand::Copy},
                                                 {cmd::kEditPaste, EditCommand::Paste},
                                                 {cmd::kEditSelectAll, EditCommand::SelectAll}};
    // The focus widget is asked for on each call, so the handlers hold no pointer to a widget that
    // may be gone.
    for (const auto& [id, command] : edits) {
        commands_.Add(
            id, [command] { RunEditCommand(QApplication::focusWidget(), command); },
            [command] { return CanRunEditCommand(QApplication::focusWidget(), command); });
    }
    // A disabled action lets its key through to the focused widget, so the enabled state has to
    // follow every change of focus.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommandUi);
}

// Puts a project window into the MDI area and connects what can change the state of the commands.
// The call for the destroyed frame is queued: it runs from the event loop after the deletion is
// over, when ActiveFrame can no longer come upon the dying window.
void CMainFrame::AddFrame(CChildFrame* frame) {
    mdiArea_->addSubWindow(frame);
    // A document with a second window passes through here again. UniqueConnection keeps one
    // connection per document, so a state change does not update the menus once for each window.
    if (CQuorrelDoc* doc = frame->Document()) {
        connect(doc, &CQuorrelDoc::StateChanged, this, &CMainFrame::UpdateCommandUi,
                Qt::UniqueConnection);
    }
    connect(frame->View(), &CQuorrelView::ActivePageChanged, this, &CMainFrame::UpdateCommandUi);
    // Once the window is gone the menus may have to change back.
    connect(frame, &QObject::destroyed, this, &CMainFrame::UpdateCommandUi, Qt::QueuedConnection);
}

// Finds the project window that commands apply to, or null when none is shown. Hidden windows do
// not count, neither as the current one nor in the history, so hiding the last one brings back the
// short File menu at the next update.
CChildFrame* CMainFrame::ActiveFrame() const {
    // The destructor sets mdiArea_ to null, and the constructor's setWindowTitle leads here
    // through changeEvent before the area has been made.
    if (!mdiArea_) return nullptr;
    auto* current = qobject_cast<CChildFrame*>(mdiArea_->currentSubWindow());
    if (current && !current->isHidden()) return current;
    // The MDI area forgets its current window while the main window is not
    // active; the most recently active one is still the one the user works in.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history list ends with the window activated last, so it is read backwards.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* frame = qobject_cast<CChildFrame*>(*it);
        if (frame && !frame->isHidden()) return frame;
    }
    return nullptr;
}

CQuorrelView* CMainFrame::ActiveView() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->View() : nullptr;
}

CQuorrelDoc* CMainFrame::ActiveDocument() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->Document() : nullptr;
}

// The first handler found wins, even if it is disabled: a greyed-out command of the view is not
// passed on to the document, the window or the application. With no active view only the last two
// are asked.
const CommandHandler* CMainFrame::FindHandler(int id) const {
    if (CQuorrelView* view = ActiveView()) {
        if (const CommandHandler* h = view->Commands().Find(id)) return h;
        if (CQuorrelDoc* doc = view->Document()) {
            if (const CommandHandler* h = doc->Commands().Find(id)) return h;
        }
    }
    if (const CommandHandler* h = commands_.Find(id)) return h;
    return app_.Commands().Find(id);
}

// Runs a command if it has a handler that is enabled, and tells whether it ran. An entry made only
// by CommandTarget::SetLabel has an empty run function, and calling that would throw, hence the
// third test.
bool CMainFrame::RunCommand(int id) {
    const CommandHandler* handler = FindHandler(id);
    if (!handler || !handler->IsEnabled() || !handler->run) {
        // The action was triggered although its command does not apply, so what the menus show may
        // be out of date.
        UpdateCommandUi();
        return false;
    }
    // Copy: the handler may close the window whose target holds it.
    const std::function<void()> run = handler->run;
    // From here on `handler` may point at a deleted entry and must not be used. UpdateCommandUi
    // looks the handlers up afresh.
    run();
    UpdateCommandUi();
    return true;
}

bool CMainFrame::ShowsProjectMenu() const {
    // The menu's action tells whether the menu bar shows the title; the menu's own visibility
    // would only tell whether it is dropped down.
    return projectFileMenu_->menuAction()->isVisible();
}

// Brings menus, toolbar and title in line with the active project window. It changes only how
// things are shown and runs no command, so it can be called after any change, as often as needed.
void CMainFrame::UpdateCommandUi() {
    if (destroying_) return;
    const bool project = ActiveFrame() != nullptr;
    fileMenu_->menuAction()->setVisible(!project);
    projectFileMenu_->menuAction()->setVisible(project);
    editMenu_->menuAction()->setVisible(project);
    functionsMenu_->menuAction()->setVisible(project);
    windowMenu_->menuAction()->setVisible(project);

    auto update = [this](QAction* action) {
        const int id = action->data().toInt();
        // Number 0 marks the "Recent File" placeholder, which has no handler and so stays
        // disabled.
        const CommandHandler* handler = id ? FindHandler(id) : nullptr;
        action->setEnabled(handler && handler->IsEnabled());
        // Clicking a checkable action flips its mark before the command runs. This sets the mark
        // from the handler's state again, so a refused command leaves no wrong mark.
        if (action->isCheckable()) action->setChecked(handler && handler->IsChecked());
        // The label replaces the whole text, so it must bring its own mnemonic and the key shown
        // after the tab.
        if (handler && handler->label) action->setText(handler->label());
    };
    for (QAction* action : commandActions_)
        update(action);
    for (QAction* action : recentActions_)
        update(action);
    FollowModifiedFlag();
}

void CMainFrame::FollowModifiedFlag() {
    // A maximized project window puts its title, with the placeholder of the
    // modified mark, into this window's: "RUVOLA -- Quarnet - [wells.dsi*]".
    const CQuorrelDoc* doc = ActiveDocument();
    // Qt prints a warning when a window is marked modified while its title has no "[*]". While the
    // title is just kTitle the flag therefore stays off, even for a changed document.
    setWindowModified(windowTitle().contains(QStringLiteral("[*]")) && doc && doc->IsModified());
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The title changes when a project window is maximized or restored, and the placeholder comes
    // or goes with it. setWindowModified sends a different event, so this does not call itself.
    if (event->type() == QEvent::WindowTitleChange && !destroying_) FollowModifiedFlag();
}

// Replaces the recent-file items in both File menus with the application's current list. Deleting
// an action also takes it out of the menus it is in, so no separate removal is needed.
void CMainFrame::RebuildRecentFileMenu() {
    qDeleteAll(recentActions_);
    recentActions_.clear();
    const QStringList files = app_.RecentFiles().Files();
    if (files.isEmpty()) {
        auto* none = new QAction(QStringLiteral("Recent File"), this);
        // Not a command number: UpdateCommandUi finds no handler for 0 and keeps the item grey.
        none->setData(0);
        none->setEnabled(false);
        recentActions_ << none;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The position is coded in the number: the third file has i = 2, number kFileMruFirst + 2
        // and a text starting with "&3". The order here must match the list the handlers use.
        const int id = cmd::kFileMruFirst + i;
        QString shown = QDir::toNativeSeparators(files[i]);
        // A single ampersand would mark a mnemonic and vanish, so "R&D" is written "R&&D".
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
        action->setData(id);
        action->setStatusTip(StatusPrompt(id));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        recentActions_ << action;
    }
    // Each action goes directly in front of the anchor, behind those inserted before it, so the
    // list keeps its order.
    for (QAction* action : recentActions_) {
        fileMenu_->insertAction(recentAnchor_, action);
        projectFileMenu_->insertAction(projectRecentAnchor_, action);
    }
    UpdateCommandUi();
}

// Runs each time the Window menu is about to open, so the list needs no upkeep as windows come, go
// or change title. The items are not in commandActions_ and do not pass through RunCommand; each
// activates its window directly.
void CMainFrame::RebuildWindowMenu() {
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    // The default order is that of creation, so activating a window does not change the order of
    // the list.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    CChildFrame* active = ActiveFrame();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isHidden()) continue;
        // The separator is added with the first window listed and kept in windowListActions_, so
        // it is deleted with the rest and does not appear above an empty list.
        if (number == 0) windowListActions_ << windowMenu_->addSeparator();
        ++number;
        auto* frame = qobject_cast<CChildFrame*>(window);
        QString title = frame ? frame->ShownTitle() : window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
        action->setCheckable(true);
        action->setChecked(window == active);
        action->setStatusTip(StatusPrompt(cmd::kFirstMdiChild));
        // The window can be deleted while its item still exists; the QPointer then becomes null
        // and the item does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) mdiArea_->setActiveSubWindow(target);
        });
        windowListActions_ << action;
    }
}

// Picks one of four help anchors from the display mode and the page in front: modified mode on the
// output page gives "modified-output", and any other page in that mode "modified-input". Without a
// project the topic is empty, which ShowTopic takes as the contents.
QString CMainFrame::ContextHelpTopic() const {
    CQuorrelView* view = ActiveView();
    if (!view || !view->Sheet()) return QString();
    const bool modified = view->Sheet()->Mode() == ruvola::DisplayMode::Modified;
    const bool output = view->Sheet()->currentIndex() == QuorrelSheet::kOutputPage;
    if (modified)
        return output ? QStringLiteral("modified-output") : QStringLiteral("modified-input");
    return output ? QStringLiteral("original-output") : QStringLiteral("original-input");
}

void CMainFrame::ShowHelp(const QString& topic) {
    const QString path = app_.HelpPath();
    // Checked on every request, so the message also appears when the file has gone since help was
    // last shown.
    if (!QFileInfo::exists(path)) {
        Ui().ShowMessage("Help file not found:\r\n" + path.toStdString());
        return;
    }
    // The viewer is made on first use and then kept. It goes on using the path it was given here,
    // and as a child of this window it is deleted with it.
    if (!help_) help_ = new HelpViewer(path, this);
    help_->ShowTopic(topic);
}

bool CMainFrame::OpenHomePage() {
    const QString address = HomePageSetting();
    // fromUserInput accepts an address the way people type it and adds a scheme if there is none.
    const QUrl url = QUrl::fromUserInput(address);
    if (address.isEmpty() || !url.isValid()) {
        Ui().ShowMessage(
            "The CORVASH RUVOLA home page address is not set: enter it as \"Home Page\" in "
            "Help > Update Server.");
        return false;
    }
    // This tells only whether the desktop took the request, not whether the page loaded.
    if (!QDesktopServices::openUrl(url)) {
        Ui().ShowMessage("Cannot open the CORVASH RUVOLA home page " + address.toStdString() + ".");
        return false;
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Must come before anything is closed: when it returns false the window stays open with its
    // projects untouched.
    if (!app_.SaveAllModified()) {
        event->ignore();
        return;
    }
    app_.Template().CloseAllDocuments();
    // Help is a top-level window of its own, so it is closed explicitly.
    if (help_) help_->close();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // One local file among the dragged data is enough. Anything else is not accepted, and no drop
    // follows.
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // The names are copied out first, so opening the files does not depend on the event's data.
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    activateWindow();
    // The files open one after the other in the order given, and the result of one does not stop
    // the next.
    for (const QString& file : files)
        app_.OpenDocumentFile(file);
}

}  // namespace quarnet
