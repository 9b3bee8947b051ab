// The Modified-mode output page on the example projects and their model
// results: its controls and their rules, the table, the display settings,
// export, Save To File, the context menu, copy, the sync label and Plot.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "charts/graph_dlg.h"
#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "grid/table_context_menu.h"
#include "pages/output_daily_page.h"
#include "shell/app_printer.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/example_projects.h"
#include "support/table_actions.h"
#include "support/url_catcher.h"

namespace quarnet::test {
namespace {

using Answer = ruvola::UserInterface::Answer;

// Checked against the whole list of questions asked, so the wording has to match to the letter,
// including the two blanks before "Continue?".
const std::string kForecastWarning =
    "Warning: you are exporting a different period of record from the historical, which will "
    "remove all forecasting options.  Continue?";

// daily_wells (2011-2020, calendar years, daily): sites 0-3, one column
// total (4), the summaries (5-8). irrigation_monthly (water years 2006-2025,
// forecast after 2020): six sites, two column totals, the summaries.
class OutputPageTest : public AppTest {
  protected:
    // Runs the models once for the whole suite, because each test only needs their results and
    // works on its own copy. The ASSERT macros return from this function at the first failure, so
    // a broken run is reported here, before a page is opened on it.
    static void SetUpTestSuite() {
        runs_ = new QTemporaryDir;
        for (const char* name : {"daily_wells", "irrigation_monthly"}) {
            const QString path = CopyExample(QString::fromLatin1(name), runs_->path());
            ASSERT_FALSE(path.isEmpty());
            ASSERT_EQ(RunProjectFile(path), "");
        }
    }
    // Deleting the QTemporaryDir also removes the folder with the run projects, so no test may
    // still need a file from it.
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }

    // The base class is set up first and the real-files switch is set before Start(). When Start()
    // fails, the fatal assertion makes gtest skip the test body, so the tests can use app_ without
    // checking it.
    void SetUp() override {
        AppTest::SetUp();
        log_.realFiles = true;
        ASSERT_TRUE(Start());
    }

    // Copies the run example `name` (project, unit responses, model output)
    // into the test's folder, with `dsa` as its display-settings file when
    // given, and opens it.
    OutputDailyPage* Open(const QString& name, const QByteArray& dsa = QByteArray()) {
        // The results of the copies are not checked; a project that did not arrive shows up as a
        // null page in the caller. QFile::copy does not overwrite, so opening the same name twice
        // in one test goes on with the first copy. No .dsa file is copied, which is why a test
        // without `dsa` starts without display settings.
        for (const QString& suffix :
             {QStringLiteral(".dsi"), QStringLiteral(".dsu"), QStringLiteral(".dso")}) {
            QFile::copy(QDir(runs_->path()).filePath(name + suffix), InDir(name + suffix));
        }
        // Has to be on disk before the document is opened, since the page takes its first
        // selection from it.
        if (!dsa.isEmpty()) MakeFile(name + QStringLiteral(".dsa"), dsa);
        doc_ = app_->OpenDocumentFile(InDir(name + QStringLiteral(".dsi")));
        if (!doc_) return nullptr;
        // The cast gives null when the sheet's output page is of another class, so callers assert
        // on the result before using it.
        return qobject_cast<OutputDailyPage*>(doc_->Views().first()->Sheet()->OutputPage());
    }

    // Only builds the path; the file or even its folder need not exist, which the failure tests
    // make use of.
    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Finds a control by its object name, which is the number of the control as text. The result
    // is null when there is no such name or when the control is of another class than T, and most
    // callers use it unchecked, so a renumbered control ends the test run rather than one check.
    template <class T>
    static T* Control(OutputDailyPage* page, const char* id) {
        return page->findChild<T*>(QString::fromLatin1(id));
    }
    static QCheckBox* Box(OutputDailyPage* page, const char* id) {
        return Control<QCheckBox>(page, id);
    }

    // A file that cannot be opened gives an empty string, the same as an empty file. It is opened
    // without QIODevice::Text, so "\r\n" reaches the tests unchanged and they can split on it.
    static QString ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Whether the file starts with `bytes` (a format's signature).
    static bool StartsWith(const QString& path, const QByteArray& bytes) {
        // A file shorter than `bytes` gives a shorter read and so compares unequal; no separate
        // length check is needed.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(bytes.size()) == bytes;
    }

    // Shared by all tests of the suite and read only after SetUpTestSuite; the tests copy from it
    // and leave it unchanged.
    static QTemporaryDir* runs_;
    // The document of the latest Open(). A second Open() in the same test replaces it, and gtest
    // makes a new fixture for each test, so it starts null every time.
    CQuorrelDoc* doc_ = nullptr;
};

QTemporaryDir* OutputPageTest::runs_ = nullptr;

TEST_F(OutputPageTest, ListsAndInitialControls) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    QStringList items;
    for (int r = 0; r < page->ItemList().count(); ++r)
        items << page->ItemList().item(r)->text();
    // Six sites, two column totals and four more rows make 12. Other tests select by these row
    // numbers: row 0 is the first site and row 11 is Net Impact on Stream.
    EXPECT_EQ(items.size(), 12);
    EXPECT_EQ(items.front(), QStringLiteral("Smith Farm Well 1"));
    EXPECT_EQ(items.mid(6), (QStringList{"Total of Show in Output", "Total of Augmentation Plan",
                                         "Total of Selection", "Recharge Summary",
                                         "CU of Ground Water Summary", "Net Impact on Stream"}));
    // Water years labelled by the year they end in.
    EXPECT_EQ(page->YearList().item(0)->text(), QStringLiteral("2006"));
    // The years 2006 to 2025 give 20 rows, so row r stands for 2006 + r. Selections and settings
    // use the row, not the year.
    EXPECT_EQ(page->YearList().count(), 20);

    EXPECT_TRUE(Box(page, "1043")->isChecked());
    EXPECT_TRUE(Box(page, "1044")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(page, "1077")->text(), QStringLiteral("2"));
    for (const char* id :
         {"1069", "1071", "1073", "1082", "1084", "1086", "1087", "1070", "1088", "1089"}) {
        EXPECT_FALSE(Box(page, id)->isChecked()) << id;
    }
    // The year type follows the project, on hidden buttons.
    EXPECT_TRUE(Control<QRadioButton>(page, "1015")->isChecked());
    // Asks whether the button would show if the page did. isVisible() would also be false for a
    // page that is not on screen and so would prove nothing about the button itself.
    EXPECT_FALSE(Control<QRadioButton>(page, "1015")->isVisibleTo(page));
}

TEST_F(OutputPageTest, DailyOnlyForDailyProjects) {
    struct Case {
        const char* project;
        bool daily;
    };
    // Both projects are opened one after the other in the same application, so the second round
    // also shows that nothing is carried over from the daily page to the monthly one.
    for (const Case& c : {Case{"daily_wells", true}, Case{"irrigation_monthly", false}}) {
        SCOPED_TRACE(c.project);
        OutputDailyPage* page = Open(QString::fromLatin1(c.project));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Control<QRadioButton>(page, "1017")->isChecked(), c.daily);
        EXPECT_EQ(Control<QRadioButton>(page, "1012")->isChecked(), !c.daily);
        EXPECT_EQ(Control<QRadioButton>(page, "1017")->isEnabled(), c.daily);
    }
}

TEST_F(OutputPageTest, FirstShowingTakesTheSelectionFromTheDisplaySettings) {
    // The line "2 0 3 1 1" holds the selection as two counted lists: 2 items, rows 0 and 3, then 1
    // year, row 1. With the years starting at 2011, row 1 is 2012.
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"),
                                 "0\nOutput Options:\n0 Excel\n0 Compact\n1 Database\n"
                                 "0 PositiveDepletions\n0 Standard\n0 Trim ID\n0Single Column\n"
                                 "2 0 3 1 1\n0 Month Major\n");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(OutputDailyPage::SelectedRows(page->ItemList()), (std::vector<int>{0, 3}));
    EXPECT_EQ(OutputDailyPage::SelectedRows(page->YearList()), std::vector<int>{1});
    EXPECT_TRUE(Box(page, "1084")->isChecked());
    // Database is ticked in the settings, so the rule that it locks Compact must already hold
    // after loading, without a click.
    EXPECT_FALSE(Box(page, "1087")->isEnabled());
    // Database layout, daily: a row per month of 2012 and item, each section.
    const GridWidget& table = page->Table();
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("Parameter"));
    // One header row, then 2 sections x 2 items x 12 months = 48 rows, 49 in all.
    EXPECT_EQ(table.RowCount(), 1 + 2 * 2 * 12);
    EXPECT_EQ(table.CellText(1, 1), QStringLiteral("Cottonwood Well A"));
    EXPECT_EQ(table.CellText(1, 2), QStringLiteral("2012"));
}

TEST_F(OutputPageTest, WithoutDisplaySettingsNothingIsSelected) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(OutputDailyPage::SelectedRows(page->ItemList()).empty());
    // Only the header row is left when nothing is selected.
    EXPECT_EQ(page->Table().RowCount(), 1);
    // The first Redraw wrote the settings beside the project.
    EXPECT_TRUE(QFile::exists(InDir(QStringLiteral("daily_wells.dsa"))));
}

TEST_F(OutputPageTest, SelectionsRedrawAndAreSaved) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    // No redraw is asked for here: each change of selection has to rebuild the table and write the
    // settings by itself, which the checks below rely on.
    page->ItemList().item(0)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    page->YearList().item(1)->setSelected(true);
    const GridWidget& table = page->Table();
    // Standard monthly layout: title, label, two years; twice.
    EXPECT_EQ(table.CellText(0, 1), QStringLiteral("Nov"));
    // Row 0 is the header. Each section takes 4 rows: title in row 1, label in row 2, then 2006 in
    // row 3 and 2007 in row 4. The second section repeats this in rows 5 to 8, which makes 9.
    EXPECT_EQ(table.RowCount(), 1 + 2 * 4);
    EXPECT_EQ(table.CellText(1, 0), QStringLiteral("Diversions/Recharge (ac-ft)"));
    EXPECT_EQ(table.CellText(3, 0), QStringLiteral("2006"));

    EXPECT_EQ(doc_->Settings().selectedSites, std::vector<int>{0});
    EXPECT_EQ(doc_->Settings().selectedYears, (std::vector<int>{0, 1}));
    const QStringList lines =
        ReadAll(InDir(QStringLiteral("irrigation_monthly.dsa"))).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[9], QStringLiteral("1 0 2 0 1"));

    // No year selected: only the header row stays.
    page->YearList().clearSelection();
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("Year"));
    EXPECT_FALSE(doc_->IsModified());  // showing is no change to the project
}

TEST_F(OutputPageTest, LayoutCheckBoxRules) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    QCheckBox* monthMajor = Box(page, "1088");
    QCheckBox* singleRow = Box(page, "1089");
    QCheckBox* database = Box(page, "1084");
    QCheckBox* compact = Box(page, "1087");
    QCheckBox* singleColumn = Box(page, "1082");

    // Month Major lays out days, and Single Column and Database come first:
    // elsewhere it has no effect and is greyed out (keeping its tick).
    EXPECT_TRUE(monthMajor->isEnabled());
    // click() is used because it acts like the user: it toggles the button and emits clicked(),
    // which setChecked() does not, and it does nothing on a disabled button.
    Control<QRadioButton>(page, "1012")->click();  // monthly
    EXPECT_FALSE(monthMajor->isEnabled());
    Control<QRadioButton>(page, "1017")->click();  // daily
    EXPECT_TRUE(monthMajor->isEnabled());
    // Each box is ticked and then cleared again, so the second round starts from the same state
    // and tests Database on its own.
    for (QCheckBox* first : {singleColumn, database}) {
        first->click();
        EXPECT_FALSE(monthMajor->isEnabled());
        first->click();
        EXPECT_TRUE(monthMajor->isEnabled());
    }

    // Month Major and Single Row exclude each other. Ticking either clears the other, so both
    // directions are tried.
    monthMajor->click();
    singleRow->click();
    EXPECT_TRUE(singleRow->isChecked());
    EXPECT_FALSE(monthMajor->isChecked());
    monthMajor->click();
    EXPECT_TRUE(monthMajor->isChecked());
    EXPECT_FALSE(singleRow->isChecked());

    compact->click();
    ASSERT_TRUE(compact->isChecked());
    // Unlike Month Major, which keeps its tick while greyed out, Compact loses its tick to
    // Database. Clearing Database only enables it again; the user has to tick it anew.
    database->click();
    EXPECT_FALSE(compact->isChecked());
    EXPECT_FALSE(compact->isEnabled());
    database->click();
    EXPECT_TRUE(compact->isEnabled());
    EXPECT_FALSE(compact->isChecked());
    EXPECT_TRUE(doc_->Settings().monthMajor);
    EXPECT_FALSE(doc_->Settings().database);
}

TEST_F(OutputPageTest, DecimalPlacesRedrawOnlyOnAPlainWholeNumber) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(0)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    GridWidget& table = page->Table();
    QLineEdit* decimals = Control<QLineEdit>(page, "1077");
    // Row 3 holds the first year of section 0; July is the ninth column.
    const auto mark = [&] { table.SetCellText(3, 9, QStringLiteral("mark")); };

    struct Case {
        const char* text;
        bool redraws;
    };
    // The order matters: QLineEdit reports a change only when the text differs from what it held,
    // so no text may repeat the one before it, nor the first one the initial "2". The last entry,
    // "0", is the number expected to be in use after the loop.
    const Case cases[] = {{"-1", true},  {"02", false}, {"", false}, {"-", false},
                          {"2a", false}, {"+2", false}, {"3", true}, {"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mark();
        decimals->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(table.CellText(3, 9) != QStringLiteral("mark"), c.redraws);
    }
    EXPECT_EQ(page->DecimalPlaces(), 0);
    // A whole number written another way is used at the next Redraw.
    decimals->setText(QStringLiteral("02"));
    Box(page, "1073")->click();
    EXPECT_EQ(page->DecimalPlaces(), 2);
    // Still empty after the loop as well, so half-typed texts such as "-" or "2a" are not reported
    // while the user is typing.
    EXPECT_TRUE(ui_.messages.empty());
    // Anything else is reported there and the last number stays in use.
    decimals->setText(QStringLiteral("two"));
    // This box is only a means to force a Redraw, which reads the field again. "two" is reported
    // once and 2, taken from "02" before, stays in use.
    Box(page, "1073")->click();
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(page->DecimalPlaces(), 2);
}

TEST_F(OutputPageTest, ExportWarnsAboutForecastsFirst) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    ui_.yesNoAnswers = {Answer::No};
    page->Export();
    EXPECT_EQ(ui_.questions, std::vector<std::string>{kForecastWarning});
    // Answering No must end the export before the file dialog comes up, so no dialog title may
    // have been recorded.
    EXPECT_TRUE(dialogs_.titles.isEmpty());

    ui_.yesNoAnswers = {Answer::Yes};
    page->Export();  // Cancel in the file dialog
    EXPECT_EQ(dialogs_.titles, QStringList{QStringLiteral("Choose an output file.")});
    EXPECT_EQ(dialogs_.filters,
              QStringList{QStringLiteral("Text files (*.txt);;NetCDF (*.nc);;Excel workbook "
                                         "(*.xlsx);;All Files (*)")});

    // A project without forecasting asks nothing.
    ui_.questions.clear();
    OutputDailyPage* daily = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(daily, nullptr);
    daily->Export();
    EXPECT_TRUE(ui_.questions.empty());
}

TEST_F(OutputPageTest, ExportWritesTheLayoutAndLeavesTheTable) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(8)->setSelected(true);  // Net Impact on Stream
    page->YearList().item(0)->setSelected(true);
    Box(page, "1082")->click();  // Single Column
    // The table as shown before the export, kept for comparison: exporting goes through the same
    // layouts but must not change what is on screen.
    const int rows = page->Table().RowCount();
    const QString shown = page->Table().CellText(5, 1);

    // The file exists already, with other content, so the checks on its first lines also show that
    // it is replaced and not added to.
    const QString path = MakeFile(QStringLiteral("export.txt"), "an older export\n");
    dialogs_.answers = {path};
    UrlCatcher catcher;
    // Takes file addresses away from the desktop, so that nothing is really opened and the test
    // can read what would have been. The handler points to a local object and must be removed
    // before that goes; only EXPECT checks stand in between, so a failed check does not skip the
    // removal.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Catch");
    page->Export();

    EXPECT_TRUE(ui_.messages.empty());
    const QString text = ReadAll(path);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Date\tValue"));
    EXPECT_EQ(lines[1], QStringLiteral("Diversions/Recharge (ac-ft)"));
    EXPECT_EQ(lines[2], QStringLiteral("Depletions/Accretions (ac-ft)"));
    EXPECT_EQ(lines[3], QStringLiteral("Net Impact on Stream (ac-ft)"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("1/1/2011\t")));
    // Four heading lines, 365 days of 2011 and the empty piece that split() leaves after the final
    // line end: 370.
    EXPECT_EQ(lines.size(), 4 + 365 + 1);  // the last line ends too
    EXPECT_EQ(page->Table().RowCount(), rows);
    EXPECT_EQ(page->Table().CellText(5, 1), shown);
    EXPECT_TRUE(catcher.urls.isEmpty());

    // The file's extension chooses another format.
    const QString results = InDir(QStringLiteral("results.nc"));
    dialogs_.answers = {results};
    page->Export();
    // NetCDF-4 files are HDF5 files and begin with the byte 0x89 and "HDF". The escape ends before
    // the H, as that is no hexadecimal digit.
    EXPECT_TRUE(StartsWith(results, "\x89HDF"));

    // "Open In Excel" offers and writes a workbook, whatever the name, and
    // opens it.
    Box(page, "1070")->click();
    dialogs_.answers = {path};
    // The titles and filters are collected over all dialogs, so the earlier ones are cleared to
    // leave only that of the next export.
    dialogs_.filters.clear();
    page->Export();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(dialogs_.filters, QStringList{QStringLiteral("Excel workbook (*.xlsx)")});
    // A workbook is a ZIP archive, which begins with "PK". The path still ends in .txt, so here
    // the check box and not the extension has chosen the format.
    EXPECT_TRUE(StartsWith(path, "PK"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(doc_->Settings().openInExcel);
    EXPECT_EQ(page->Table().CellText(5, 1), shown);
}

TEST_F(OutputPageTest, ExportFailureIsReportedAndNothingIsOpened) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(0)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    // With "Open In Excel" ticked a successful export would open the file, so the empty list of
    // addresses below means that the failure prevented it.
    Box(page, "1070")->click();
    const QString path = InDir(QStringLiteral("no/such/folder/export.txt"));
    dialogs_.answers = {path};
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Catch");
    page->Export();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    // rfind() with position 0 can only match at the start, so this is a test for the beginning of
    // the message. The reason in the brackets is left out of the comparison.
    EXPECT_EQ(
        ui_.messages[0].rfind("Unable to write the export file " + path.toStdString() + " (", 0),
        0u)
        << ui_.messages[0];
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(OutputPageTest, SaveToFileWritesTheTableCommaSeparated) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(11)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    const QString path = InDir(QStringLiteral("table.csv"));
    dialogs_.answers = {path};
    page->SaveToFile();
    EXPECT_EQ(dialogs_.filters,
              QStringList{QStringLiteral("Comma-separated text (*.csv);;All Files (*)")});
    const QStringList lines = ReadAll(path).split(QStringLiteral("\r\n"));
    // Each table row gives one line, and the line end after the last adds an empty piece. The
    // header counts as a row here.
    ASSERT_EQ(lines.size(), page->Table().RowCount() + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Year,Nov,Dec,Jan,")));
    // Section titles, then Net Impact on Stream's label and its year.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Net Impact on Stream (ac-ft),")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("2006,")));

    dialogs_.answers = {InDir(QStringLiteral("no/such/folder/table.csv"))};
    page->SaveToFile();
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"Unable to save grid list (No such file or directory)"});
}

TEST_F(OutputPageTest, ContextMenuCopySelectAllAndPrint) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(0)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    GridWidget& table = page->Table();
    // The right clicks below work with positions taken from the widgets, so the page is brought to
    // the front first.
    doc_->Views().first()->Sheet()->ShowPage(QuorrelSheet::kOutputPage);

    TableMenuScript menus;
    // The event goes to the page, not to the widget under the mouse, with the centre of `over` as
    // its position; the page has to find out for itself whether that lies over the table.
    // sendEvent() returns after the event is handled, so the effect can be checked at once.
    const auto rightClick = [&](QWidget* over) {
        const QPoint global = over->mapToGlobal(over->rect().center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, page->mapFromGlobal(global), global);
        QApplication::sendEvent(page, &event);
    };

    menus.chosen = 32794;  // Select All
    rightClick(&table);
    // Starts at row 1: Select All leaves out the header row and takes every column.
    EXPECT_EQ(table.SelectedRange(),
              (CellRange{1, 0, table.RowCount() - 1, table.ColumnCount() - 1}));

    // Copy follows the project's "Table Copy Includes Header" setting.
    table.SetSelectedRange({3, 0, 3, 1});
    menus.chosen = 32831;
    rightClick(&table);
    EXPECT_EQ(QApplication::clipboard()->text(),
              table.CellText(3, 0) + QLatin1Char('\t') + table.CellText(3, 1));
    ASSERT_TRUE(Frame().RunCommand(cmd::kTableCopyIncludesHeader));
    // The chosen entry and the selected range are unchanged since the last copy; only the project
    // setting differs, and the header texts of columns 0 and 1 now come first.
    rightClick(&table);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Year\tNov\r\n")));

    int printed = 0;
    // Stands in for the print dialog and counts the calls. The menu entry, the button on the page
    // and the File Print command must each reach it once, hence 3.
    SetPrintDialogHook([&](QPrinter&, QWidget*) {
        ++printed;
        return false;
    });
    menus.chosen = 32839;
    rightClick(&table);
    Control<QPushButton>(page, "1018")->click();
    EXPECT_TRUE(Frame().RunCommand(cmd::kFilePrint));
    // The hook refers to the local `printed`, so it has to be removed before the test ends.
    SetPrintDialogHook(nullptr);
    EXPECT_EQ(printed, 3);

    // Outside the table no menu comes up.
    const qsizetype shown = menus.titles.size();
    rightClick(&page->ItemList());
    EXPECT_EQ(menus.titles.size(), shown);
    EXPECT_EQ(menus.titles.front(), QStringLiteral("Table1 Context"));
}

TEST_F(OutputPageTest, SumTipOverTheTable) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    page->ItemList().item(0)->setSelected(true);
    page->YearList().item(0)->setSelected(true);
    GridWidget& table = page->Table();
    // February of a common year in the daily layout: days 29 to 31 are "---".
    int february = -1;
    // The first match is taken, which lies in the first section; the same year and month may come
    // again further down. If none is found, february stays -1 and the assertion stops the test
    // before the cell access.
    for (int r = 1; r < table.RowCount(); ++r) {
        if (table.CellText(r, 0) == QStringLiteral("2011") &&
            table.CellText(r, 1) == QStringLiteral("2")) {
            february = r;
            break;
        }
    }
    ASSERT_GT(february, 0);
    EXPECT_EQ(table.CellText(february, 31), QStringLiteral("---"));
    table.SetCellText(february, 29, QStringLiteral("1"));
    table.SetCellText(february, 30, QStringLiteral("---"));
    table.SetCellText(february, 31, QStringLiteral("2"));
    // The cells hold 1, "---" and 2. The dashes add nothing to the sum, 1 + 2 = 3. The average
    // expected is 1, which equals 3 over the three selected cells, not the 1.5 of the two numbers
    // alone.
    table.SetSelectedRange({february, 29, february, 31});
    EXPECT_EQ(table.SumAverageTipText(), QStringLiteral("Average: 1 Sum: 3"));
}

TEST_F(OutputPageTest, SyncLabelSaysWhenTheOutputIsStale) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SyncLabel().text(), QString());
    // The colour is in place even while the label is empty, so only the text has to change when
    // the output goes stale.
    EXPECT_EQ(page->SyncLabel().palette().color(QPalette::WindowText), QColor(255, 0, 0));
    doc_->SetModifiedFlag(true);
    QuorrelSheet* sheet = doc_->Views().first()->Sheet();
    sheet->setCurrentIndex(QuorrelSheet::kOutputPage);  // leaving the input page
    EXPECT_EQ(page->SyncLabel().text(), QStringLiteral("OUTPUT IS OUT OF SYNC"));
}

TEST_F(OutputPageTest, ToolTips) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* id;
        const char* text;
    };
    // Only a typical part of each tip is compared, so the rest may be reworded freely. The
    // controls are looked up as plain QWidget because 1077 is a line edit and the others are check
    // boxes.
    const Case cases[] = {
        {"1086", "<i>Select only this option when creating export files.</i>"},
        {"1082", "Results are shown one per row."},
        {"1084", "Site name and output type are displayed in each row."},
        {"1087", "using \"Add To Project\".</i>"},
        {"1077", "Use -1 to get full precision."},
        {"1088", "Rows are for each year and day; columns are monthly."},
        {"1089", "One for each site; columns are for the entire period."},
    };
    for (const Case& c : cases) {
        const QWidget* control = page->findChild<QWidget*>(QString::fromLatin1(c.id));
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_TRUE(control->toolTip().contains(QString::fromLatin1(c.text))) << c.id;
    }
}

TEST_F(OutputPageTest, HiddenYearTypeButtonsChangeTheProjectAsOneStep) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    // click() works on a hidden button as long as it is enabled, so the handler can be tested
    // although the user does not see it.
    Control<QRadioButton>(page, "1015")->click();
    EXPECT_EQ(doc_->GetProject().viewYearMode, ruvola::YearType::Irrigation);
    // The data begin in January 2011. The water year ending in 2011 would begin before that, so
    // the list starts at 2012.
    EXPECT_EQ(page->YearList().item(0)->text(), QStringLiteral("2012"));
    EXPECT_TRUE(doc_->IsModified());
    ASSERT_EQ(doc_->UndoStack().count(), 1);
    EXPECT_EQ(doc_->UndoStack().undoText(), QStringLiteral("Year Type"));
    // One undo has to bring back everything the click changed: the project's year type, the labels
    // in the year list and the checked button.
    doc_->UndoStack().undo();
    EXPECT_EQ(doc_->GetProject().viewYearMode, ruvola::YearType::Calendar);
    EXPECT_EQ(page->YearList().item(0)->text(), QStringLiteral("2011"));
    EXPECT_TRUE(Control<QRadioButton>(page, "1014")->isChecked());
}

// Printed, the table says what it shows and repeats the years on every page.
TEST_F(OutputPageTest, PrintedTableCarriesATitle) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    for (int row : {0, 11})
        page->ItemList().item(row)->setSelected(true);
    for (int row : {0, 1, 2, 4})
        page->YearList().item(row)->setSelected(true);
    // Neighbouring years are drawn together: rows 0, 1 and 2 become 2006-2008, while row 4 stands
    // alone as 2010 because 2009 is not selected.
    EXPECT_EQ(
        page->Table().PrintTitle(),
        QStringLiteral(
            "irrigation_monthly.dsi: Smith Farm Well 1, Net Impact on Stream; 2006-2008, 2010"));
    EXPECT_EQ(page->Table().PrintRepeatedColumns(), 1);
}

// On a small or scaled-up screen (1280 x 720 at twice the scale leaves a
// project window about 1000 x 480) the table gives up room first: Export,
// Save To File, Plot and Print stay in the window, without scrolling.
TEST_F(OutputPageTest, ButtonsStayInASmallWindow) {
    OutputDailyPage* page = Open(QStringLiteral("irrigation_monthly"));
    ASSERT_NE(page, nullptr);
    CQuorrelView* view = doc_->Views().first();
    view->Sheet()->ShowPage(QuorrelSheet::kOutputPage);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    CChildFrame* frame = view->Frame();
    ASSERT_NE(frame, nullptr);
    frame->showNormal();
    // The frame's size less the view's size is what borders and title take up. Added to 1000 x 480
    // it gives the view exactly that size: a frame 10 wider and 30 taller than its view is set to
    // 1010 x 510.
    frame->resize(QSize(1000, 480) + frame->size() - view->size());
    ProcessEvents();
    ASSERT_EQ(view->size(), QSize(1000, 480));
    const QRect shown = view->viewport()->rect();
    for (const char* id : {"1067", "1054", "1013", "1018"}) {
        SCOPED_TRACE(id);
        auto* button = Control<QPushButton>(page, id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        // The button's place in the coordinates of the visible area. contains() needs the whole
        // rectangle inside, so a button cut off at the edge fails too.
        const QRect place(button->mapTo(view->viewport(), QPoint()), button->size());
        EXPECT_TRUE(shown.contains(place))
            << place.x() << "," << place.y() << " in " << shown.width() << " x " << shown.height();
    }
    // The places above already take scrolling into account, so a view that had scrolled to the
    // buttons would pass the loop; this rules it out.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

TEST_F(OutputPageTest, PlotOpensTheChartsOfTheSelection) {
    OutputDailyPage* page = Open(QStringLiteral("daily_wells"));
    ASSERT_NE(page, nullptr);
    // Nothing selected, or nothing to show: says what to choose.
    EXPECT_TRUE(page->Plot().empty());
    page->ItemList().item(8)->setSelected(true);
    EXPECT_TRUE(page->Plot().empty());  // no year yet
    page->YearList().item(0)->setSelected(true);
    Control<QCheckBox>(page, "1043")->setChecked(false);
    Control<QCheckBox>(page, "1044")->setChecked(false);
    EXPECT_TRUE(page->Plot().empty());
    EXPECT_EQ(ui_.messages, (std::vector<std::string>{OutputDailyPage::kPlotSelectionMessage,
                                                      OutputDailyPage::kPlotSelectionMessage,
                                                      OutputDailyPage::kPlotSectionMessage}));
    ui_.messages.clear();
    Control<QCheckBox>(page, "1043")->setChecked(true);
    Control<QCheckBox>(page, "1044")->setChecked(true);
    page->YearList().item(1)->setSelected(true);
    std::vector<GraphDlg*> charts = page->Plot();
    ASSERT_EQ(charts.size(), 1u);  // Net Impact alone: the depletion chart only
    EXPECT_EQ(charts[0]->windowTitle(), QStringLiteral("Stream Depletion/Accretion Data"));
    // One point a day: 365 for 2011 and 366 for the leap year 2012.
    EXPECT_EQ(charts[0]->Content().PointCount(), 731);
    page->ItemList().item(0)->setSelected(true);
    Control<QPushButton>(page, "1013")->click();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* chart = qobject_cast<GraphDlg*>(w); chart && chart->isVisible()) {
            ++windows;
            chart->close();
        }
    }
    // The chart from the direct Plot() call is still open, and with a site selected as well the
    // button adds two, one for each section.
    EXPECT_EQ(windows, 3);
    EXPECT_TRUE(ui_.messages.empty());
    // Lets the events left over from closing the charts run before the fixture is taken down.
    ProcessEvents();
}

}  // namespace
}  // namespace quarnet::test
