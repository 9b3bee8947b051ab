/*
 * Drives GridWidget as its owner and its user would: tables are built from texts, changed through
 * the public calls or through real key and mouse events, then read back as texts, colours, sizes
 * and notifications. Cell positions given to the widget count the fixed rows and columns, while
 * the Qt model behind it holds just the other cells, so the two numberings differ by the fixed
 * counts. The editing tests depend on the order in which the owner's handlers run relative to the
 * change of the cell. The last test fills a grid through GridTarget instead of calling the widget
 * directly.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "grid/grid_fixture.h"
#include "grid/grid_target.h"

namespace quarnet {
namespace {

using test::MakeGrid;
using test::NotificationLog;
using test::Texts;

TEST(GridWidget, FixedCellsAreTheHeadersAndNeverSelected) {
    auto grid =
        MakeGrid({{"Month/Year", "Jan", "Feb"}, {"1990", "1", "2"}, {"1991", "3", "4"}}, 1, 1);
    // One fixed row and one fixed column out of 3 x 3 leave a 2 x 2 model; its cell (1, 0) is the
    // table's cell (2, 1), which holds "3".
    const GridModel& model = grid->Model();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Feb");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "1990");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "3");
    EXPECT_FALSE(grid->IsCellEditable(0, 1));
    EXPECT_FALSE(grid->IsCellEditable(1, 0));
    EXPECT_TRUE(grid->IsCellEditable(1, 1));

    grid->SelectAllCells();
    EXPECT_EQ(grid->SelectedRange(), (CellRange{1, 1, 2, 2}));
    grid->SetSelectedRange({0, 0, 1, 1});  // clipped to the non-fixed cells
    EXPECT_EQ(grid->SelectedRange(), (CellRange{1, 1, 1, 1}));
    grid->SetFocusCell(2, 2);
    EXPECT_EQ(grid->FocusCell(), (CellPos{2, 2}));

    // A header text changes with its fixed cell.
    grid->SetCellText(0, 2, "February");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "February");
}

TEST(GridWidget, CellKindsColoursAndAlignment) {
    auto grid = MakeGrid({{"H", "H"}, {"a", "b"}}, 1, 0);
    // Turning a text cell into a check box replaces its text "a" by "no", the unchecked state.
    grid->SetCellType(1, 0, CellType::Check);
    EXPECT_EQ(grid->CellText(1, 0), "no");
    grid->SetCellText(1, 0, "yes");  // the check box follows the text
    EXPECT_TRUE(grid->IsChecked(1, 0));
    EXPECT_EQ(grid->CellText(1, 0), "yes");

    grid->SetDropDown(1, 1, {"Irrigation", "Recharge"});
    EXPECT_EQ(grid->CellTypeAt(1, 1), CellType::DropDown);
    EXPECT_EQ(grid->DropDownOptions(1, 1), (QStringList{"Irrigation", "Recharge"}));

    EXPECT_EQ(grid->CellColour(1, 1), QColor(Qt::white));
    grid->SetCellColour(1, 1, QColor(200, 255, 0));
    EXPECT_EQ(grid->CellColour(1, 1), QColor(200, 255, 0));
    // With one fixed row and no fixed column, table cell (1, 1) is model cell (0, 1).
    EXPECT_EQ(
        grid->Model().data(grid->Model().index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
        QColor(200, 255, 0));
    grid->SetCellAlignment(1, 1, CellAlign::Right);
    EXPECT_EQ(grid->Model().data(grid->Model().index(0, 1), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));

    // A reset takes back the cell's kind, its text and its colour together, so nothing of the
    // drop-down shows through.
    grid->ResetCell(1, 1);
    EXPECT_EQ(grid->CellTypeAt(1, 1), CellType::Text);
    EXPECT_EQ(grid->CellText(1, 1), "");
    EXPECT_EQ(grid->CellColour(1, 1), QColor(Qt::white));
}

TEST(GridWidget, RowsInsertAndDeleteWithTheirCells) {
    auto grid = MakeGrid({{"H"}, {"a"}, {"b"}}, 1, 0);
    // Row 2 gets a colour and a height of 0, which hides it; both must travel with "b" as rows are
    // inserted and deleted above it.
    grid->SetCellColour(2, 0, Qt::red);
    grid->SetRowHeight(2, 0);
    // The result is the index of the new row. The old row 2 moves to 3, and deleting "a" below
    // brings it back to 2.
    EXPECT_EQ(grid->InsertRow(1, "new"), 1);
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"H"}, {"new"}, {"a"}, {"b"}}));
    EXPECT_TRUE(grid->IsRowHidden(3));
    EXPECT_EQ(grid->CellColour(3, 0), QColor(Qt::red));
    grid->DeleteRow(2);
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"H"}, {"new"}, {"b"}}));
    EXPECT_TRUE(grid->IsRowHidden(2));
    grid->DeleteNonFixedRows();
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->CellText(0, 0), "H");
}

TEST(GridWidget, ColumnWidthsAndHiddenColumnsSurviveABulkFill) {
    auto grid = MakeGrid({{"Y", "A", "B"}, {"1", "2", "3"}}, 1, 1);
    grid->SetColumnWidth(0, 70);
    grid->SetColumnWidth(1, 55);
    // A width of 0 hides the column, just as a height of 0 hides a row.
    grid->SetColumnWidth(2, 0);
    EXPECT_EQ(grid->ColumnWidth(0), 70);
    EXPECT_EQ(grid->ColumnWidth(1), 55);
    EXPECT_TRUE(grid->IsColumnHidden(2));
    grid->BeginBulkUpdate();
    grid->SetCellText(1, 1, "22");
    grid->EndBulkUpdate();
    EXPECT_EQ(grid->ColumnWidth(1), 55);
    EXPECT_TRUE(grid->IsColumnHidden(2));
    // Column 0 is fixed and so drawn by the vertical header; its width of 70 has to appear there
    // as the minimum width.
    EXPECT_EQ(grid->verticalHeader()->minimumWidth(), 70);
}

TEST(GridWidget, AutoSizeFitsTheWidestText) {
    auto grid = MakeGrid({{"H", "H"}, {"1", "1"}, {"1", "123456789012"}}, 1, 0);
    grid->AutoSizeColumns();
    // Measured with the grid's own font, so the limits hold whatever font the machine has. The
    // text's advance is a lower bound, leaving room for cell margins.
    const QFontMetrics fm(grid->font());
    EXPECT_GE(grid->ColumnWidth(1), fm.horizontalAdvance("123456789012"));
    EXPECT_LT(grid->ColumnWidth(0), grid->ColumnWidth(1));
    grid->SetCellText(1, 0, QString::fromUtf8("\u00c9tang, d\u00e9riv\u00e9 tr\u00e8s long"));
    grid->AutoSizeColumn(0);
    EXPECT_GE(grid->ColumnWidth(0), fm.horizontalAdvance(grid->CellText(1, 0)));
}

TEST(GridWidget, EditingAsksTheOwnerAndVetoesHold) {
    auto grid = MakeGrid({{"a", "b"}});
    grid->show();
    NotificationLog log;
    log.Attach(*grid);
    // Runs one whole edit: make the cell current, ask the view to open it, and type and commit if
    // an editor came up. After a vetoed begin there is no edit to fill, and the helper just
    // returns.
    const auto editCell = [&](int col, const QString& text) {
        const QModelIndex index = grid->Model().ViewIndex(0, col);
        grid->setCurrentIndex(index);
        grid->edit(index);
        if (auto* editor = grid->findChild<QLineEdit*>(); editor && grid->IsEditing()) {
            editor->setText(text);
            grid->EndEditing();
        }
        // Closed editors are deleted later; clear them away for the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    editCell(0, "A");
    EXPECT_EQ(grid->CellText(0, 0), "A");
    // A refused begin is still logged, but no editor opens and no end follows it.
    log.vetoBegin.insert({0, 1});
    editCell(1, "B");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->CellText(0, 1), "b");
    log.vetoBegin.clear();
    // The end handler already sees the new text "B" in the cell; its refusal then puts the old "b"
    // back.
    log.vetoEnd.insert({0, 1});
    editCell(1, "B");
    EXPECT_EQ(grid->CellText(0, 1), "b");
    // The third "begin 0,1" attempt is the accepted one, so it alone of the two for that cell has
    // an end.
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin 0,0", "end 0,0=A", "begin 0,1",
                                                    "begin 0,1", "end 0,1=B"}));
}

TEST(GridWidget, EnterCommitsTheTypedTextAndAnEditEndsEvenUnchanged) {
    auto grid = MakeGrid({{"1.50", "x"}});
    grid->show();
    NotificationLog log;
    log.Attach(*grid);
    // The owner rewrites the text, as the records table does.
    grid->SetEndEditHandler([&](int r, int c) {
        // This handler takes the place of the one Attach set, so its entries carry no "=text"
        // part. Its own SetCellText must not cause a second end notification.
        log.events.push_back("end " + NotificationLog::Pos(r, c));
        grid->SetCellText(r, c, "1.5");
        return true;
    });
    const QModelIndex index = grid->Model().ViewIndex(0, 0);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Return is pressed without typing anything. The edit must end all the same, or the owner
    // would never get to turn "1.50" into "1.5".
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits on a queued call
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->CellText(0, 0), "1.5");
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin 0,0", "end 0,0"}));
}

TEST(GridWidget, DropDownEditorOffersTheList) {
    auto grid = MakeGrid({{"Irrigation"}});
    grid->show();
    grid->SetDropDown(0, 0, {"Irrigation", "Recharge"});
    const QModelIndex index = grid->Model().ViewIndex(0, 0);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Irrigation");
    // Choosing an entry changes just the editor; the cell takes "Recharge" when EndEditing commits
    // it.
    combo->setCurrentIndex(1);
    grid->EndEditing();
    EXPECT_EQ(grid->CellText(0, 0), "Recharge");
}

TEST(GridWidget, ClickTogglesACheckBoxBeforeTheOwnerHearsOfIt) {
    auto grid = MakeGrid({{"H", "H"}, {"a", ""}}, 1, 0);
    grid->resize(300, 200);
    grid->show();
    // The cell's rectangle and the mouse event need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetCellType(1, 1, CellType::Check);
    // Starts false, so it can end up true only if the box was already toggled when the click
    // handler ran.
    bool checkedWhenTold = false;
    std::vector<std::string> clicks;
    grid->SetClickHandler([&](int r, int c) {
        clicks.push_back(NotificationLog::Pos(r, c));
        checkedWhenTold = grid->IsChecked(r, c);
    });
    // ViewIndex takes table positions, fixed row included: (1, 1) is the cell the click handler
    // reports as "1,1".
    const QRect rect = grid->visualRect(grid->Model().ViewIndex(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(clicks, std::vector<std::string>{"1,1"});
    EXPECT_TRUE(checkedWhenTold);
    EXPECT_EQ(grid->CellText(1, 1), "yes");
}

TEST(GridWidget, TheOwnerHearsOfCheckBoxesTheUserToggles) {
    auto grid = MakeGrid({{"H", "H"}, {"a", ""}}, 1, 0);
    grid->resize(300, 200);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetCellType(1, 1, CellType::Check);
    std::vector<std::string> toggled;
    grid->SetCheckToggleHandler([&](int r, int c) {
        toggled.push_back(NotificationLog::Pos(r, c) + (grid->IsChecked(r, c) ? " on" : " off"));
    });
    // This also sets the starting state: the box is on, so the click reports "off" and the space
    // key "on".
    grid->SetChecked(1, 1, true);  // the program's own change is not reported
    const QRect rect = grid->visualRect(grid->Model().ViewIndex(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    // The space key acts on the current cell, so the check box is made current before the key is
    // sent.
    grid->setCurrentIndex(grid->Model().ViewIndex(1, 1));
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(toggled, (std::vector<std::string>{"1,1 off", "1,1 on"}));
}

TEST(GridWidget, SavesEveryRowWithTheSeparatorQuotingWhatNeedsIt) {
    auto grid = MakeGrid(
        {{"Year", "Jan"}, {"1990", "1.5"}, {"1991", "---"}, {"Ditch 4, north", "\"Upper\""}}, 1, 0);
    grid->SetRowHeight(2, 0);  // hidden rows are saved too
    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    // SaveToFile returns an empty text on success and the error's text on failure.
    ASSERT_EQ(grid->SaveToFile(path), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A field holding the separator or a quote is put in quotes, and each quote inside is doubled:
    // "Upper" with its quotes becomes """Upper""". Every row, the last included, ends in CR LF.
    EXPECT_EQ(file.readAll(), QByteArray("Year,Jan\r\n1990,1.5\r\n1991,---\r\n"
                                         "\"Ditch 4, north\",\"\"\"Upper\"\"\"\r\n"));
    // Closed first, because the next save writes to the same path and the QFile is opened again to
    // read it.
    file.close();
    // With tabs, the comma needs no quotes.
    ASSERT_EQ(grid->SaveToFile(path, QLatin1Char('\t')), "");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("Ditch 4, north\t\"\"\"Upper\"\"\"\r\n"));
    // A folder that does not exist is not created; the system's message comes back.
    EXPECT_EQ(grid->SaveToFile(dir.filePath("missing/table.csv")), "No such file or directory");
}

TEST(GridTarget, FillsRowsTextsColoursAndAlignment) {
    GridWidget grid;
    // The grid starts larger than the result and with column 1 hidden, so leftovers of an earlier
    // fill would show in the checks below.
    grid.SetRowCount(5);
    grid.SetColumnCount(3);
    grid.SetColumnWidth(1, 0);
    {
        GridTarget target(grid);
        target.SetFixedRows(1);
        target.SetRowCount(1);
        target.SetColumnCount(1);
        target.SetCellText(0, 0, "Year");
        // AppendRow returns the index of the new row: 1, after the heading row.
        EXPECT_EQ(target.AppendRow("1990"), 1);
        // Columns may be added once rows exist; the heading cell that was given no text reads as
        // "".
        target.SetColumnCount(2);
        target.SetCellText(1, 1, "-2.5");
        // The colour is a number with red in the high byte: C8, FF, 00 is 200, 255, 0.
        target.SetCellColour(1, 1, 0xC8FF00);
        target.SetCellColour(1, 0, 0xFFFFFF);
        target.SetCellAlignment(1, 1, CellAlign::Right);
        EXPECT_EQ(target.CellText(1, 1), "-2.5");
        target.Finish(true);
    }
    EXPECT_EQ(Texts(grid), (std::vector<std::vector<QString>>{{"Year", ""}, {"1990", "-2.5"}}));
    EXPECT_EQ(grid.FixedRowCount(), 1);
    EXPECT_EQ(grid.CellColour(1, 1), QColor(200, 255, 0));
    EXPECT_FALSE(grid.Model().Colour(1, 0).has_value());  // white stores nothing
    EXPECT_EQ(grid.CellAlignment(1, 1), CellAlign::Right);
    // The grid is never shown, so isVisible would be false here; isVisibleTo asks if the header
    // would appear along with its parent.
    EXPECT_TRUE(grid.horizontalHeader()->isVisibleTo(&grid));
    EXPECT_GT(grid.ColumnWidth(1), 0);  // sized to contents again
}

}  // namespace
}  // namespace quarnet
