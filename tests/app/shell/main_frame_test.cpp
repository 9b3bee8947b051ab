// The main window's menus, their enabling rules, help and the home page.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "document/sheet_page.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "shell/app_settings.h"
#include "shell/command_ids.h"
#include "shell/help_viewer.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/example_projects.h"
#include "support/url_catcher.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;

// Drives a running main window by command number and checks its menus, toolbar, printing, help,
// home page and What's This texts. The fixture starts the application with no project; tests that
// need one open it themselves, and the visible menus and command handlers then follow that
// project. One table of expected menu items feeds the menu, bundled help and What's This tests, so
// a new row is checked in more than one place. Items are found by the visible menu's title and
// then by the command number kept in the action's data.
QStringList VisibleMenuTitles(QMainWindow& window) {
    QStringList titles;
    for (QAction* a : window.menuBar()->actions()) {
        if (a->isVisible() && a->menu()) titles << a->text();
    }
    return titles;
}

// Compares the raw title, mnemonic included, so "&File" matches and "File" does not. Hidden menus
// are passed over, which lets a caller tell the menu in force from one that is merely on the bar;
// nullptr means none matched.
QMenu* VisibleMenu(QMainWindow& window, const QString& title) {
    for (QAction* a : window.menuBar()->actions()) {
        if (a->isVisible() && a->menu() && a->text() == title) return a->menu();
    }
    return nullptr;
}

// The item of `menu` (or of its sub-menus) that carries command `id`.
QAction* FindItem(QMenu* menu, int id) {
    for (QAction* a : menu->actions()) {
        // An action that opens a sub-menu is searched but is never itself a match; a miss inside
        // it goes on with the next item. Separators are left out because their empty data would
        // read as command 0.
        if (a->menu()) {
            if (QAction* inner = FindItem(a->menu(), id)) return inner;
        } else if (!a->isSeparator() && a->data().toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

// Returns the first toolbar action with this number, or nullptr. Separators are not filtered out,
// so this must not be asked for id 0, which is what an action without data reads as.
QAction* ToolButton(CMainFrame& frame, int id) {
    for (QAction* a : frame.ToolBar()->actions()) {
        if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

struct ItemCase {
    // The state in which the row is checked: false before any project is open, true once one is.
    bool projectOpen;
    const char* menu;
    int id;
    // The whole item text as the menu holds it, with the mnemonic and, after a tab, the name of
    // the key.
    const char* text;
    const char* shortcut;  // portable text, empty for none
};

// The key is given twice on purpose. In the Execute row "&Execute\tF5" is the text shown and "F5"
// the shortcut that acts, and each is compared on its own, so a label that promises another key is
// caught. Commands such as Open and Exit have a row for each state, since both states must offer
// them.
const ItemCase kItems[] = {
    {false, "&File", cmd::kNewOriginal, "&Dravlin (Original)", ""},
    {false, "&File", cmd::kNewModified, "&CORVASH (Modified)", ""},
    {false, "&File", cmd::kFileOpen, "&Open...\tCtrl+O", "Ctrl+O"},
    {false, "&File", cmd::kImportAmbrel, "Import from &Ambrel", ""},
    {false, "&File", cmd::kImport, "&Import", ""},
    {false, "&File", cmd::kAppExit, "E&xit\tCtrl+Q", "Ctrl+Q"},
    {false, "&View", cmd::kViewToolbar, "&Toolbar", ""},
    {false, "&View", cmd::kViewStatusBar, "&Status Bar", ""},
    {false, "&Help", cmd::kHelpFinder, "&Help Topics", ""},
    {false, "&Help", cmd::kAppAbout, "&About CORVASH RUVOLA...", ""},
    {false, "&Help", cmd::kCheckForUpdates, "&Check for Updates", ""},
    {false, "&Help", cmd::kHomePage, "&CORVASH RUVOLA Homepage", ""},
    {false, "&Help", cmd::kUpdateServer, "Update &Server...", ""},
    {true, "&File", cmd::kFileOpen, "&Open...\tCtrl+O", "Ctrl+O"},
    {true, "&File", cmd::kAddToProject, "&Add to Project", ""},
    {true, "&File", cmd::kAddSpecial, "Add Special", ""},
    {true, "&File", cmd::kFileClose, "&Close\tCtrl+W", "Ctrl+W"},
    {true, "&File", cmd::kFileSave, "&Save\tCtrl+S", "Ctrl+S"},
    {true, "&File", cmd::kFileSaveAs, "Save &As...\tCtrl+Shift+S", "Ctrl+Shift+S"},
    {true, "&File", cmd::kFilePrint, "&Print...\tCtrl+P", "Ctrl+P"},
    {true, "&File", cmd::kFilePrintPreview, "Print Pre&view", ""},
    {true, "&File", cmd::kFilePrintSetup, "P&rint Setup...", ""},
    {true, "&File", cmd::kAppExit, "E&xit\tCtrl+Q", "Ctrl+Q"},
    {true, "F&unctions", cmd::kExecute, "&Execute\tF5", "F5"},
    {true, "F&unctions", cmd::kToggleDisplayMode, "&Toggle Display Mode", ""},
    {true, "F&unctions", cmd::kAddFromDb, "&Add From DB", ""},
    {true, "F&unctions", cmd::kShowAllWells, "Show All Wells In &Output", ""},
    {true, "F&unctions", cmd::kSortSites, "&Sort Sites", ""},
    {true, "F&unctions", cmd::kTableCopyIncludesHeader, "Table Copy Includes Header", ""},
    {true, "F&unctions", cmd::kReturnFlowIterator, "Return Flow Iterator", ""},
    {true, "&Window", cmd::kWindowNew, "&New Window", ""},
    {true, "&Window", cmd::kWindowCascade, "&Cascade", ""},
    {true, "&Window", cmd::kWindowTile, "&Tile", ""},
    {true, "&Window", cmd::kWindowArrange, "&Arrange Icons", ""},
    {true, "&View", cmd::kViewToolbar, "&Toolbar", ""},
    {true, "&Help", cmd::kAppAbout, "&About CORVASH RUVOLA...", ""},
    {true, "&Edit", cmd::kEditUndo, "&Undo\tCtrl+Z", "Ctrl+Z"},
    {true, "&Edit", cmd::kEditRedo, "&Redo\tCtrl+Y", "Ctrl+Y"},
    {true, "&Edit", cmd::kEditCut, "Cu&t\tCtrl+X", "Ctrl+X"},
    {true, "&Edit", cmd::kEditCopy, "&Copy\tCtrl+C", "Ctrl+C"},
    {true, "&Edit", cmd::kEditPaste, "&Paste\tCtrl+V", "Ctrl+V"},
    {true, "&Edit", cmd::kEditSelectAll, "Select &All\tCtrl+A", "Ctrl+A"},
};

class MainFrameTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A failed assertion here is fatal, and GoogleTest then leaves out the test body, so the
        // tests can use Frame() without checking it.
        ASSERT_TRUE(Start());
    }
};

TEST_F(MainFrameTest, MenusCarryTheirTextsAndShortcuts) {
    EXPECT_EQ(
        VisibleMenuTitles(Frame()),
        (QStringList{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Help")}));
    // The order matters: the first pass needs the window without a project, and the second opens
    // one that stays open for its checks.
    for (const bool projectOpen : {false, true}) {
        if (projectOpen) {
            ASSERT_NE(app_->NewDocument(DisplayMode::Modified), nullptr);
            EXPECT_EQ(VisibleMenuTitles(Frame()),
                      (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                   QStringLiteral("F&unctions"), QStringLiteral("&View"),
                                   QStringLiteral("&Window"), QStringLiteral("&Help")}));
        }
        QMenu* file = VisibleMenu(Frame(), QStringLiteral("&File"));
        ASSERT_NE(file, nullptr);
        // The first File item must be a sub-menu. Its label shows Ctrl+N, though the key itself
        // belongs to a command without a handler, as the accelerator test checks.
        ASSERT_NE(file->actions().first()->menu(), nullptr);
        EXPECT_EQ(file->actions().first()->text(), QStringLiteral("&New\tCtrl+N"));
        for (const ItemCase& c : kItems) {
            if (c.projectOpen != projectOpen) continue;
            // Names the menu and item in each failure, since all rows share the same assertions.
            SCOPED_TRACE(std::string(c.menu) + " " + c.text);
            QMenu* menu = VisibleMenu(Frame(), QString::fromUtf8(c.menu));
            ASSERT_NE(menu, nullptr);
            QAction* item = FindItem(menu, c.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), QString::fromUtf8(c.text));
            // An empty text makes an empty key sequence, so rows without a key also prove that the
            // item has none.
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromUtf8(c.shortcut)));
        }
    }
}

TEST_F(MainFrameTest, AcceleratorsWithoutMenuItems) {
    const struct {
        int id;
        QList<QKeySequence> keys;
    } cases[] = {
        {cmd::kFileNew, {QKeySequence(QStringLiteral("Ctrl+N"))}},
        {cmd::kHelp, {QKeySequence(QStringLiteral("F1"))}},
        {cmd::kContextHelp, {QKeySequence(QStringLiteral("Shift+F1"))}},
        {cmd::kNextPane, {QKeySequence(QStringLiteral("F6"))}},
        {cmd::kPrevPane, {QKeySequence(QStringLiteral("Shift+F6"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* found = nullptr;
        // These keys sit on actions added to the window itself, so the menus are not searched.
        for (QAction* a : Frame().actions()) {
            if (a->data().toInt() == c.id) found = a;
        }
        ASSERT_NE(found, nullptr);
        // Compares the whole list of keys, so an additional key on the action fails as well as a
        // wrong one.
        EXPECT_EQ(found->shortcuts(), c.keys);
    }
    // New has no handler: its key goes to whoever else wants it.
    EXPECT_EQ(Frame().FindHandler(cmd::kFileNew), nullptr);
}

TEST_F(MainFrameTest, StatusPromptsAndToolbar) {
    QMenu* file = VisibleMenu(Frame(), QStringLiteral("&File"));
    // Both commands sit in sub-menus or directly in File; FindItem looks through either, so the
    // test does not depend on the nesting.
    QAction* newOriginal = FindItem(file, cmd::kNewOriginal);
    EXPECT_EQ(newOriginal->statusTip(), QStringLiteral("Create a new project in original form."));
    EXPECT_EQ(newOriginal->toolTip(), QStringLiteral("New Original"));
    EXPECT_EQ(FindItem(file, cmd::kImport)->statusTip(),
              QStringLiteral("Add data from another project, Ambrel, or text file."));
    ASSERT_NE(ToolButton(Frame(), cmd::kExecute), nullptr);
    EXPECT_EQ(ToolButton(Frame(), cmd::kExecute)->statusTip(),
              QStringLiteral("Execute the RUVOLA Model"));

    // Separators become 0 so that the grouping is compared along with the order: they must stand
    // after Save and after About, at positions 4 and 7 counted from 0.
    QList<int> buttons;
    for (QAction* a : Frame().ToolBar()->actions())
        buttons << (a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(buttons,
              (QList<int>{cmd::kNewOriginal, cmd::kNewModified, cmd::kFileOpen, cmd::kFileSave, 0,
                          cmd::kFilePrint, cmd::kAppAbout, 0, cmd::kExecute}));
    EXPECT_EQ(Frame().ToolBar()->iconSize(), QSize(22, 15));
}

TEST_F(MainFrameTest, CommandsAreEnabledByTheirRules) {
    auto enabled = [this](int id) {
        // Looked up anew on each call, because the handler for a number changes with the active
        // project. A command without a handler counts as disabled.
        const CommandHandler* h = Frame().FindHandler(id);
        return h && h->IsEnabled();
    };
    // No project: the application's commands only.
    EXPECT_TRUE(enabled(cmd::kImport));
    EXPECT_TRUE(enabled(cmd::kNewOriginal));
    EXPECT_FALSE(enabled(cmd::kFileSave));
    // The button is checked beside the handler, since its state has to be brought up to date
    // separately when the project changes.
    EXPECT_FALSE(ToolButton(Frame(), cmd::kFileSave)->isEnabled());

    // An Original project: no toggling, nothing to print on its input page;
    // Import's number is now the project's Add to Project.
    CQuorrelDoc* original = app_->NewDocument(DisplayMode::Original);
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(enabled(cmd::kToggleDisplayMode));
    EXPECT_FALSE(enabled(cmd::kFilePrint));
    EXPECT_FALSE(enabled(cmd::kFilePrintPreview));
    // Turning to the output page alone must enable printing; nothing has been calculated in this
    // new project.
    original->Views().first()->Sheet()->setCurrentIndex(QuorrelSheet::kOutputPage);
    EXPECT_TRUE(enabled(cmd::kFilePrint));
    EXPECT_TRUE(enabled(cmd::kFilePrintPreview));
    original->Views().first()->Sheet()->setCurrentIndex(QuorrelSheet::kInputPage);
    // The same handler object is expected, not just an enabled one, which proves that the window
    // passes the number on to the active project.
    EXPECT_EQ(Frame().FindHandler(cmd::kAddToProject),
              original->Commands().Find(cmd::kAddToProject));
    EXPECT_TRUE(enabled(cmd::kAddToProject));
    EXPECT_TRUE(enabled(cmd::kFileSave));
    EXPECT_TRUE(ToolButton(Frame(), cmd::kFileSave)->isEnabled());

    // A Modified project, too, prints only from its output page.
    CQuorrelDoc* modified = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(modified, nullptr);
    // The project made last is now the active one, so the same lookup answers for it, although the
    // Original project is still open.
    EXPECT_TRUE(enabled(cmd::kToggleDisplayMode));
    EXPECT_FALSE(enabled(cmd::kFilePrint));
    modified->Views().first()->Sheet()->setCurrentIndex(QuorrelSheet::kOutputPage);
    EXPECT_TRUE(enabled(cmd::kFilePrint));
    // The button must have followed the page change as well, without the toolbar being touched.
    EXPECT_TRUE(ToolButton(Frame(), cmd::kFilePrint)->isEnabled());
}

// Cut, Copy, Paste and Select All act on the table or text field with the
// focus, as their keys do; a table cell cannot be cut empty, and a table of
// results takes no paste.
TEST_F(MainFrameTest, EditMenuActsOnTheFocusedTableOrField) {
    log_.realFiles = true;
    // Works on a copy in the test's own directory, so that running the project leaves the example
    // as it was.
    const QString path = CopyExample(QStringLiteral("daily_wells"), dir_.path());
    ASSERT_FALSE(path.isEmpty());
    // The project is run before it is opened, so that the output page has results to show. An
    // empty string means that the run succeeded.
    ASSERT_EQ(RunProjectFile(path), "");
    CQuorrelDoc* doc = app_->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    Frame().show();
    QApplication::setActiveWindow(&Frame());
    // QApplication::focusWidget() answers for the active window only, so the focus checks below
    // mean nothing until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    auto enabled = [this](int id) {
        const CommandHandler* h = Frame().FindHandler(id);
        return h && h->IsEnabled();
    };
    QuorrelSheet* sheet = doc->Views().first()->Sheet();
    // The cast gives nullptr for another kind of input page, so the example chosen above has to be
    // one with daily input.
    auto* input = qobject_cast<InputDailyPage*>(sheet->InputPage());
    ASSERT_NE(input, nullptr);

    GridWidget* wells = input->WellsTable();
    wells->setFocus();
    // Makes sure the focus really moved; otherwise the command checks would be asking about some
    // other widget.
    ASSERT_EQ(QApplication::focusWidget(), wells);
    // Cut stays off for a table whatever is selected, while Paste is on because this table takes
    // input.
    EXPECT_FALSE(enabled(cmd::kEditCut));
    EXPECT_TRUE(enabled(cmd::kEditPaste));
    // The menu follows the focus without being opened.
    EXPECT_TRUE(
        FindItem(VisibleMenu(Frame(), QStringLiteral("&Edit")), cmd::kEditCopy)->isEnabled());
    QTest::keyClick(wells, Qt::Key_A, Qt::ControlModifier);
    // Select All leaves out the fixed header rows and columns. With one of each in a table of 5
    // rows and 4 columns the range would be {1, 1, 4, 3}, the last two being the final indexes,
    // not counts.
    EXPECT_EQ(wells->SelectedRange(), (CellRange{wells->FixedRowCount(), wells->FixedColumnCount(),
                                                 wells->RowCount() - 1, wells->ColumnCount() - 1}));
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditCopy));
    // CopyText() is asked after the command, with the selection unchanged, so both give the text
    // of the same range.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), wells->CopyText());

    sheet->setCurrentIndex(QuorrelSheet::kOutputPage);
    auto* output = sheet->OutputPage();
    // Controls on the output page are found by object name, which is a number in text form;
    // renaming one breaks this lookup.
    auto* table = output->findChild<GridWidget*>(QStringLiteral("1032"));
    ASSERT_NE(table, nullptr);
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    EXPECT_TRUE(enabled(cmd::kEditCopy));
    EXPECT_TRUE(enabled(cmd::kEditSelectAll));
    // The same command was enabled on the wells table, so the rule depends on the table that has
    // the focus and not on the page or project alone.
    EXPECT_FALSE(enabled(cmd::kEditPaste));

    auto* decimals = output->findChild<QLineEdit*>(QStringLiteral("1077"));
    ASSERT_NE(decimals, nullptr);
    decimals->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), decimals);
    // setText() leaves nothing selected, which is what the next check relies on.
    decimals->setText(QStringLiteral("3"));
    EXPECT_FALSE(enabled(cmd::kEditCut));  // nothing selected yet
    // Cut needs the selection made here. The three commands form a round trip: "3" is selected,
    // moved to the clipboard, leaving the field empty, and then pasted back.
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditSelectAll));
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditCut));
    EXPECT_EQ(decimals->text(), QString());
    // The clipboard held the wells table's text until now, so finding "3" proves that Cut wrote to
    // it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditPaste));
    EXPECT_EQ(decimals->text(), QStringLiteral("3"));
}

// Print Preview shows the output table on the page set up for the
// application.
TEST_F(MainFrameTest, PrintPreviewShowsTheOutputTable) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Original);
    ASSERT_NE(doc, nullptr);
    doc->Views().first()->Sheet()->setCurrentIndex(QuorrelSheet::kOutputPage);
    // Stays -1 if the preview never appears, and the page check at the end then fails instead of
    // passing unnoticed.
    int pages = -1;
    QPrinter* printer = nullptr;
    // Queued before the command runs, because the preview is modal and RunCommand does not return
    // until it closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Some other modal window, or none, leaves both results at their starting values for the
        // checks below to report.
        if (!preview) return;
        printer = preview->printer();
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
            // Lays the pages out now; the count could otherwise be read before the preview has
            // drawn anything.
            widget->updatePreview();
            pages = widget->pageCount();
        }
        // Ends the dialog's event loop. Without it RunCommand would wait for a user for ever.
        preview->reject();
    });
    ASSERT_TRUE(Frame().RunCommand(cmd::kFilePrintPreview));
    // Compares addresses: the preview must use the application's one printer, which holds the page
    // setup, and not a printer of its own.
    EXPECT_EQ(printer, &app_->Printer());
    EXPECT_GE(pages, 1);
}

TEST_F(MainFrameTest, TableCopyHeaderFlagIsACheckMarkThatChangesNothingElse) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    // Looked up after the project is opened, since the Functions menu is visible only then.
    QAction* item =
        FindItem(VisibleMenu(Frame(), QStringLiteral("F&unctions")), cmd::kTableCopyIncludesHeader);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    // Triggering the menu item runs the whole path: the command sets the flag in the document, and
    // the check mark must then follow it.
    item->trigger();
    EXPECT_TRUE(doc->CopyIncludesHeader());
    EXPECT_TRUE(item->isChecked());
    // The flag is a way of working and not project data, so setting it must not lead to a question
    // about saving.
    EXPECT_FALSE(doc->IsModified());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainFrameTest, HelpOpensAtTheTopicOfThePageInFront) {
    // With no project open there is no page to take a topic from, so the viewer shows the help
    // file itself.
    ASSERT_TRUE(Frame().RunCommand(cmd::kHelpFinder));
    ASSERT_NE(Frame().Help(), nullptr);
    EXPECT_TRUE(Frame().Help()->isVisible());
    EXPECT_EQ(Frame().Help()->Browser()->source().toLocalFile(), helpPath_);

    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    // The topic is made up of the project's mode and the page in front, here Modified and Output,
    // which gives "modified-output".
    doc->Views().first()->Sheet()->ShowPage(QuorrelSheet::kOutputPage);
    ASSERT_TRUE(Frame().RunCommand(cmd::kHelp));
    EXPECT_EQ(Frame().Help()->Browser()->source().fragment(), QStringLiteral("modified-output"));
    // A missing help file would have been reported as a message, so an empty list shows that both
    // calls found it.
    EXPECT_TRUE(ui_.messages.empty());
}

// The bundled help describes the commands the build has: every menu command
// is named there, and every topic F1 opens at is there.
TEST(BundledHelp, NamesEveryMenuCommandAndHoldsEveryPageTopic) {
    // The path of the help source is set by the build as a macro.
    QFile file(QStringLiteral(QUARNET_HELP_SOURCE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QTextDocument document;
    document.setHtml(html);
    // Runs of white space, line breaks included, become single blanks, so a command name that
    // wraps in the HTML is still found.
    const QString text = document.toPlainText().simplified();
    for (const ItemCase& item : kItems) {
        // Brings the menu text down to the words a reader sees: "Save &As...\tCtrl+Shift+S" loses
        // the part from the tab on, then the ampersand and the dots, and "Save As" is looked for.
        QString label = QString::fromUtf8(item.text).section(QLatin1Char('\t'), 0, 0);
        label.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        EXPECT_TRUE(text.contains(label)) << label.toStdString();
    }
    for (const char* topic :
         {"modified-input", "modified-output", "original-input", "original-output"}) {
        // Searches the HTML source, since anchor names are not part of the plain text.
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(topic))))
            << topic;
    }
}

TEST_F(MainFrameTest, HelpFileRemovedAfterStartIsReported) {
    // The file must exist while the fixture starts the application, because start-up itself
    // refuses a missing help file. Only afterwards can it be taken away.
    ASSERT_TRUE(QFile::remove(helpPath_));
    ASSERT_TRUE(Frame().RunCommand(cmd::kHelpFinder));
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"Help file not found:\r\n" + helpPath_.toStdString()});
    // No viewer may be left behind, not even an empty one, when the file is gone.
    EXPECT_EQ(Frame().Help(), nullptr);
}

TEST_F(MainFrameTest, HomePageOpensTheAddressFromTheSettings) {
    UrlCatcher catcher;
    // From here on https addresses go to the catcher's "Catch" slot, so no browser is started by
    // the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Catch");

    ASSERT_TRUE(Frame().RunCommand(cmd::kHomePage));
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(ui_.messages.size(), 1u);  // no address set: says where to set it
    EXPECT_NE(ui_.messages[0].find("Home Page"), std::string::npos);

    // Written while the application is running: the command has to read the address each time it
    // is used, not once at the start.
    OpenSettings()->setValue(QStringLiteral("Updates/Home Page"),
                             QStringLiteral("https://example.org/ruvola"));
    ASSERT_TRUE(Frame().RunCommand(cmd::kHomePage));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/ruvola"))});
    // The handler is registered for the whole process while the catcher lives only in this test,
    // so it has to be taken back before the catcher goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// A main window of 1100 x 760 does not fit a small or highly scaled screen
// (the offscreen test screen is 800 x 600): it opens within it, and so does
// the help window.
TEST_F(MainFrameTest, WindowsOpenWithinTheAvailableScreen) {
    const QRect room = Frame().screen()->availableGeometry();
    // On a larger screen the window would fit at its full size and the checks would prove nothing,
    // so such a screen fails the test openly.
    ASSERT_TRUE(room.width() < 1100 || room.height() < 760) << "the test needs a small screen";
    EXPECT_LE(Frame().width(), room.width());
    EXPECT_LE(Frame().height(), room.height());
    // The size alone is not enough: a window that fits could still start partly off the screen.
    EXPECT_TRUE(room.contains(Frame().geometry())) << Frame().geometry().x();
    Frame().ShowHelp();
    ASSERT_NE(Frame().Help(), nullptr);
    EXPECT_LE(Frame().Help()->width(), room.width());
    EXPECT_LE(Frame().Help()->height(), room.height());
    Frame().Help()->close();
}

// Shift+F1 enters the What's This mode; every command, toolbar button and
// part of the main window then tells what it is for.
TEST_F(MainFrameTest, ShiftF1ExplainsWhatIsClicked) {
    ASSERT_NE(app_->NewDocument(DisplayMode::Modified), nullptr);
    for (const ItemCase& c : kItems) {
        // Only the rows for an open project are visible now; the others belong to the menus that
        // the project has replaced.
        if (!c.projectOpen) continue;
        SCOPED_TRACE(c.text);
        QAction* item = FindItem(VisibleMenu(Frame(), QString::fromUtf8(c.menu)), c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->whatsThis().startsWith(QStringLiteral("<p><b>")))
            << item->whatsThis().toStdString();
    }
    // The text opens with the command's name and its key in brackets, followed by the explanation.
    const QString execute = ToolButton(Frame(), cmd::kExecute)->whatsThis();
    EXPECT_TRUE(execute.startsWith(QStringLiteral("<p><b>Execute</b> (F5)</p><p>Runs the")))
        << execute.toStdString();
    for (QAction* button : Frame().ToolBar()->actions()) {
        if (button->isSeparator()) continue;
        // A What's This click lands on the button's widget and not on its action, so the widget
        // must carry the text itself.
        QWidget* widget = Frame().ToolBar()->widgetForAction(button);
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->whatsThis().isEmpty()) << button->text().toStdString();
    }
    EXPECT_FALSE(Frame().MdiArea()->whatsThis().isEmpty());
    EXPECT_FALSE(Frame().statusBar()->whatsThis().isEmpty());
    QuorrelSheet* sheet = Frame().ActiveView()->Sheet();
    EXPECT_TRUE(sheet->InputPage()->whatsThis().contains(QStringLiteral("Input page")));
    EXPECT_TRUE(sheet->OutputPage()->whatsThis().contains(QStringLiteral("Output page")));

    // Entered by command here; the accelerator test ties Shift+F1 to the same number.
    ASSERT_TRUE(Frame().RunCommand(cmd::kContextHelp));
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // The mode belongs to the whole application, and left on it would catch the clicks of later
    // tests.
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(MainFrameTest, ViewMenuTogglesTheBars) {
    ASSERT_TRUE(Frame().RunCommand(cmd::kViewToolbar));
    // isHidden() tells whether the bar itself was hidden, whether or not the main window is on the
    // screen.
    EXPECT_TRUE(Frame().ToolBar()->isHidden());
    // The check mark must follow the bar, since the menu takes its state from the handler.
    EXPECT_FALSE(Frame().FindHandler(cmd::kViewToolbar)->IsChecked());
    ASSERT_TRUE(Frame().RunCommand(cmd::kViewToolbar));
    EXPECT_FALSE(Frame().ToolBar()->isHidden());
    // Switching the toolbar must leave the status bar's own mark alone.
    EXPECT_TRUE(Frame().FindHandler(cmd::kViewStatusBar)->IsChecked());
}

}  // namespace
}  // namespace quarnet::test
