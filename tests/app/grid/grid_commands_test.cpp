/*
 * Exercises what a table does as a whole: the sum and average tip over a selection, printing, and
 * the right-click menu whose item ids lead to table commands. Printing goes to PDF files in
 * temporary directories, which are then checked by their signature or their text. The menu and
 * print dialog are replaced by hooks that outlive a single call, so whoever sets one must clear it
 * before the variables it captured are gone. The application's printer is shared in the same way
 * and is released by the tests that go through Print().
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <set>

#include "common/recording_ui.h"
#include "grid/grid_fixture.h"
#include "grid/table_context_menu.h"
#include "shell/app_printer.h"

namespace quarnet {
namespace {

using test::MakeGrid;

// Text without a leading number counts as 0 but still counts as a cell: 1, --- and 2 give a sum of
// 3 over three cells, so an average of 1.
TEST(SumAverageTip, ReadsLeadingNumbersOfVisibleSelectedCells) {
    auto grid =
        MakeGrid({{"Y", "A", "B", "C"}, {"1990", "1", "---", "2"}, {"1991", "4", "x", "5"}}, 1, 1);
    grid->SetSelectedRange({1, 1, 1, 3});
    EXPECT_EQ(grid->SumAverageTipText(), "Average: 1 Sum: 3");
    grid->SetSelectedRange({1, 1, 1, 1});
    EXPECT_EQ(grid->SumAverageTipText(), "");  // one cell: no tip
    grid->SetSelectedRange({1, 1, 2, 3});
    grid->SetColumnWidth(2, 0);
    // Hidden column 2 drops out of both the sum and the count: 1 + 2 + 4 + 5 = 12 over four cells.
    // Had it counted, the divisor would be 6.
    EXPECT_EQ(grid->SumAverageTipText(), "Average: 3 Sum: 12");
    grid->SetCellText(2, 3, "1.5e6");  // a changed cell is read again
    // The sum is now 1 + 2 + 4 + 1500000 = 1500007 and the average 375001.75; both are shown with
    // six significant digits.
    EXPECT_EQ(grid->SumAverageTipText(), "Average: 375002 Sum: 1.50001e+06");
}

TEST(SumAverageTip, ShowsOverASelectedCellOnly) {
    auto grid = MakeGrid({{"1", "---", "2", "9"}});
    grid->resize(400, 200);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetSelectedRange({0, 0, 0, 2});
    // The pointer rests on the --- cell, so the tip depends on the cell being selected and not on
    // its holding a number.
    const QPoint inside = grid->visualRect(grid->Model().ViewIndex(0, 1)).center();
    QTest::mouseMove(grid->viewport(), inside);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("Average: 1 Sum: 3"));
    const QPoint outside = grid->visualRect(grid->Model().ViewIndex(0, 3)).center();
    QTest::mouseMove(grid->viewport(), outside);
    // Qt hides a tip after a short fade.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

bool IsPdf(const QString& path) {
    // The size test keeps a file with a bare header from passing. The signature is read from the
    // start, as the file has just been opened.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 1000 && file.read(5) == "%PDF-";
}

TEST(GridPrint, PrintsTheWholeTableToAPdfFile) {
    // Wide and long enough to need several pages across and down.
    GridWidget grid;
    grid.SetRowCount(201);
    grid.SetColumnCount(40);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int c = 0; c < 40; ++c)
        grid.SetCellText(0, c, QStringLiteral("Col %1").arg(c));
    for (int r = 1; r < 201; ++r) {
        grid.SetCellText(r, 0, QString::number(1900 + r));
        for (int c = 1; c < 40; ++c)
            grid.SetCellText(r, c, QString::number(r * c));
        grid.SetCellColour(r, 1, QColor(200, 255, 0));
    }
    grid.SetCellType(1, 2, CellType::Check);
    // Widths are fitted after the texts are in, since the column widths decide how many pages the
    // table takes across.
    grid.AutoSizeColumns();

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("table.pdf"));
    ASSERT_TRUE(grid.PrintTo(printer));
    EXPECT_TRUE(IsPdf(dir.filePath("table.pdf")));
}

// The text of each page of a PDF file, by pdftotext (poppler-utils).
QStringList PdfPageTexts(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A missing tool, a timeout or a failed run all end in an empty list, which the caller's check
    // on the page count turns into a test failure.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page that is not a page itself.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A printed page says by itself what it shows: the table's title above it,
// and the row labels (an ordinary first column, the years) on every page
// across, as the fixed rows are on every page down.
TEST(GridPrint, EveryPageCarriesTheTitleAndTheRepeatedColumn) {
    GridWidget grid;
    grid.SetRowCount(121);
    grid.SetColumnCount(30);
    grid.SetFixedRowCount(1);
    for (int c = 0; c < 30; ++c)
        grid.SetCellText(0, c, c == 0 ? QStringLiteral("Year") : QStringLiteral("Col%1").arg(c));
    for (int r = 1; r < 121; ++r) {
        grid.SetCellText(r, 0, QString::number(1900 + r));
        for (int c = 1; c < 30; ++c)
            grid.SetCellText(r, c, QStringLiteral("v%1x%2").arg(r).arg(c));
    }
    grid.AutoSizeColumns();
    // No fixed column is set here, so column 0 is an ordinary one and comes back on later pages
    // only through this call.
    grid.SetPrintRepeatedColumns(1);
    const QString title = QStringLiteral("wells.dsi: North Well, Net Impact on Stream; 1901-2020");
    grid.SetPrintTitle(title);

    const std::vector<GridWidget::PrintedPage> pages = grid.PrintedPages(600, 800, 1);
    ASSERT_GT(pages.size(), 4u);
    std::set<int> rows;
    std::set<int> columns;
    for (const GridWidget::PrintedPage& page : pages) {
        // One column is the repeated one, so a second is needed for the page to show anything of
        // its own.
        ASSERT_GE(page.columns.size(), 2u);
        EXPECT_EQ(page.columns.front(), 0);
        EXPECT_EQ(page.rows.front(), 0);
        rows.insert(page.rows.begin(), page.rows.end());
        columns.insert(page.columns.begin(), page.columns.end());
    }
    // The sets fold the repeated heading row and year column into one entry each, so full counts
    // mean that no row or column was lost at a page break.
    EXPECT_EQ(rows.size(), 121u);
    EXPECT_EQ(columns.size(), 30u);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("table.pdf"));
    ASSERT_TRUE(grid.PrintTo(printer));
    const QStringList texts = PdfPageTexts(dir.filePath("table.pdf"));
    ASSERT_GT(texts.size(), 2);
    for (qsizetype n = 0; n < texts.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(texts[n].contains(title)) << texts[n].left(200).toStdString();
        // This word stands in cell (0, 0) alone and not in the title, so finding it shows that the
        // heading row and the repeated column both reached the page.
        EXPECT_TRUE(texts[n].contains(QStringLiteral("Year")));
        EXPECT_TRUE(texts[n].contains(
            QRegularExpression(QStringLiteral("\\b19[0-9][0-9]\\b|\\b20[0-2][0-9]\\b"))));
    }
}

TEST(TableContextMenu, PopupsCarryTheirItemsAndIds) {
    struct Expected {
        int popup;
        const char* title;
        std::vector<std::pair<int, QString>> items;
    };
    // Each popup has its own ids for the same four commands, and the first also has its own order,
    // with Select All before Print. The comparison covers order, ids and texts with their
    // mnemonics.
    const std::vector<Expected> cases = {
        {0,
         "Table1 Context",
         {{32831, "&Copy"}, {32832, "&Paste"}, {32794, "Select &All"}, {32839, "P&rint"}}},
        {1,
         "Table2 Context",
         {{32777, "&Copy"}, {32778, "&Paste"}, {32779, "P&rint"}, {32795, "Select &All"}}},
        {2,
         "Table3 Context",
         {{32833, "&Copy"}, {32834, "&Paste"}, {32840, "P&rint"}, {32796, "Select &All"}}},
    };
    for (const Expected& e : cases) {
        std::unique_ptr<QMenu> menu = LoadTableContextMenu(e.popup, nullptr);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), e.title);
        std::vector<std::pair<int, QString>> items;
        for (QAction* a : menu->actions())
            items.emplace_back(a->data().toInt(), a->text());
        EXPECT_EQ(items, e.items) << e.title;
    }
    EXPECT_EQ(LoadTableContextMenu(3, nullptr), nullptr);
    // Ids from different popups fold into one command: 32795 is Select All of the second popup. An
    // id that belongs to no popup gives None.
    EXPECT_EQ(TableCommandForId(32795), TableCommand::SelectAll);
    EXPECT_EQ(TableCommandForId(32779), TableCommand::Print);
    EXPECT_EQ(TableCommandForId(1), TableCommand::None);
}

// A window with two tables side by side and a free strip below them.
struct TwoTables {
    // The window must stay declared before the tables: their initializers take it as parent, and
    // it deletes them when it is destroyed.
    QWidget window;
    GridWidget* first = new GridWidget(&window);
    GridWidget* second = new GridWidget(&window);
    std::vector<QString> shownTitles;
    std::vector<std::vector<int>> shownIds;

    TwoTables() {
        window.resize(400, 300);
        first->setGeometry(0, 0, 200, 200);
        second->setGeometry(200, 0, 200, 200);
        window.show();
        // Records the pop-up and chooses its first remaining item.
        SetTableMenuExecHook([this](QMenu& menu, const QPoint&) -> QAction* {
            shownTitles.push_back(menu.title());
            shownIds.emplace_back();
            for (QAction* a : menu.actions())
                shownIds.back().push_back(a->data().toInt());
            // value(0) gives null for a menu with no items left, which stands for closing the menu
            // without a choice.
            return menu.actions().value(0);
        });
    }
    // The hook holds this object's address, so it must not outlive it.
    ~TwoTables() { SetTableMenuExecHook({}); }
    // A table's place in the list picks its popup: the first table gets popup 0, the second popup
    // 1. The result is the id of the chosen item, or 0 when nothing was shown.
    int RightClick(const QPoint& windowPos, const std::vector<int>& removed = {}) {
        return TrackTableContextMenu(&window, window.mapToGlobal(windowPos), {first, second},
                                     removed);
    }
};

TEST(TableContextMenu, ShowsThePopupOfTheTableUnderThePointer) {
    TwoTables w;
    EXPECT_EQ(w.RightClick({50, 50}), 32831);
    EXPECT_EQ(w.RightClick({250, 50}, {32777}), 32778);  // Copy removed
    EXPECT_EQ(w.RightClick({200, 250}), 0);              // outside both: no menu
    // Two titles for three clicks: the click below the tables never reached the hook.
    EXPECT_EQ(w.shownTitles, (std::vector<QString>{"Table1 Context", "Table2 Context"}));
    EXPECT_EQ(w.shownIds[1], (std::vector<int>{32778, 32779, 32795}));
}

TEST(TableContextMenu, AMenuThatCannotBeBuiltIsReported) {
    TwoTables w;
    ruvola::test::RecordingUi ui;
    ruvola::ScopedUserInterface scope(ui);
    // Declared after w, so it is destroyed first and leaves the window's children; the other way
    // round the window would delete an object on the stack. It also needs its own show(), as its
    // parent is already visible.
    GridWidget third(&w.window);
    third.setGeometry(0, 200, 100, 100);
    third.show();
    const int id = TrackTableContextMenu(&w.window, w.window.mapToGlobal(QPoint(50, 250)),
                                         {w.first, w.second, nullptr, &third});
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Unable to load menu IDR_CONTEXT_TABLE."});
    EXPECT_TRUE(w.shownTitles.empty());
}

TEST(TableContextMenu, CommandsRunOnTheTable) {
    auto grid = MakeGrid({{"H", "H"}, {"1", "2"}, {"3", "4"}}, 1, 0);
    RunTableCommand(*grid, TableCommand::SelectAll);
    // Select All leaves out the heading row, so the range starts at row 1.
    EXPECT_EQ(grid->SelectedRange(), (CellRange{1, 0, 2, 1}));

    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    RunTableCommand(*grid, TableCommand::Print);
    SetPrintDialogHook({});
    EXPECT_TRUE(IsPdf(path));
}

// Page Setup changes the application's printer; a table prints on that
// page, and what the print dialog chose holds for the next printing.
TEST(TableContextMenu, PrintsWithThePrinterSetUpForTheApplication) {
    auto grid = MakeGrid({{"H"}, {"1"}}, 1, 0);
    QPrinter* const setUp = &AppPrinter();
    AppPrinter().setPageSize(QPageSize(QPageSize::A5));
    AppPrinter().setPageOrientation(QPageLayout::Landscape);
    QTemporaryDir dir;
    ruvola::test::RecordingUi ui;  // Yes to replacing the first printing
    ruvola::ScopedUserInterface scope(ui);
    std::vector<QPrinter*> used;
    SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
        used.push_back(&printer);
        // Checked each time the dialog is shown, so the second call also proves that the first
        // printing and its PDF output left the page as it was set.
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        return true;
    });
    grid->Print();
    grid->Print();
    SetPrintDialogHook({});
    ReleaseAppPrinter();
    // Comparing addresses shows that the dialog got the application's own printer both times; a
    // copy with equal settings would fail here.
    EXPECT_EQ(used, (std::vector<QPrinter*>{setUp, setUp}));
    EXPECT_TRUE(IsPdf(dir.filePath("printed.pdf")));
    // Only the second printing finds the file already there, so there is one question for two
    // printings.
    EXPECT_EQ(ui.questions.size(), 1u);
}

// A file chosen in the print dialog is not written over without a word: No
// brings the dialog back, to choose another file or to cancel.
TEST(TableContextMenu, PrintingOverAnExistingFileAsksFirst) {
    auto grid = MakeGrid({{"H"}, {"1"}}, 1, 0);
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.pdf");
    const QString other = dir.filePath("other.pdf");
    {
        // The inner scope closes the file, so its text is on disk before anything is printed.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file\n");
    }
    const struct {
        const char* name;
        std::vector<ruvola::UserInterface::Answer> answers;
        QStringList dialogFiles;  // what the dialog chooses each time it is shown; "": Cancel
        int questions;
        bool printsOther;
    } cases[] = {
        {"No, then Cancel", {ruvola::UserInterface::Answer::No}, {kept, ""}, 1, false},
        {"No, then another file", {ruvola::UserInterface::Answer::No}, {kept, other}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier case would raise a second question and could pass for this
        // case's output.
        QFile::remove(other);
        ruvola::test::RecordingUi ui;
        ui.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        ruvola::ScopedUserInterface scope(ui);
        int shown = 0;
        SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
            // Past the end of the list value() gives an empty string, which cancels, so a dialog
            // shown too often ends in a failed count and not in an endless loop.
            const QString file = c.dialogFiles.value(shown++);
            if (file.isEmpty()) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        grid->Print();
        SetPrintDialogHook({});
        // Two in both cases: the first showing picks the existing file and is answered No, the
        // second cancels or picks the other file.
        EXPECT_EQ(shown, 2);
        // This has to stop the test on a mismatch, since the next check reads the first question.
        ASSERT_EQ(ui.questions.size(), static_cast<size_t>(c.questions));
        EXPECT_EQ(ui.questions[0], QDir::toNativeSeparators(kept).toStdString() +
                                       " already exists.\nDo you want to replace it?");
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the user's own file\n"));
        EXPECT_EQ(IsPdf(other), c.printsOther);
    }
    ReleaseAppPrinter();
}

}  // namespace
}  // namespace quarnet
