#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "grid/grid_fixture.h"

namespace quarnet {
namespace {

using test::MakeGrid;
using test::NotificationLog;
using test::Texts;

// 3 x 3 with one heading row and one heading column.
std::unique_ptr<GridWidget> HeadedGrid() {
    return MakeGrid({{"", "Jan", "Feb"}, {"1990", "1", "2"}, {"1991", "3", "4"}}, 1, 1);
}

TEST(GridCopy, SelectionWithAndWithoutHeaders) {
    auto grid = HeadedGrid();
    grid->SetSelectedRange({1, 1, 2, 2});
    // Two rows separated by one CR LF and no line break after the second.
    EXPECT_EQ(grid->CopyText(), "1\t2\r\n3\t4");

    grid->SetCopyIncludesHeader(true);
    EXPECT_EQ(grid->CopyText(), "\tJan\tFeb\r\n1990\t1\t2\r\n1991\t3\t4");
    // Only the selected columns' headings.
    grid->SetSelectedRange({2, 2, 2, 2});
    EXPECT_EQ(grid->CopyText(), "\tFeb\r\n1991\t4");
}

TEST(GridCopy, WithoutSelectionTakesTheWholeTableAndHeadersOnce) {
    auto grid = HeadedGrid();
    grid->SetSelectedRange({});
    EXPECT_EQ(grid->CopyText(), "\tJan\tFeb\r\n1990\t1\t2\r\n1991\t3\t4");
    grid->SetCopyIncludesHeader(true);
    EXPECT_EQ(grid->CopyText(), "\tJan\tFeb\r\n1990\t1\t2\r\n1991\t3\t4");
}

TEST(GridCopy, LeavesOutHiddenRowsAndColumnsAndReadsCheckBoxes) {
    auto grid = MakeGrid({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    grid->SetCellType(0, 2, CellType::Check);
    grid->SetChecked(0, 2, true);
    grid->SetCellType(2, 2, CellType::Check);
    grid->SetColumnWidth(1, 0);
    grid->SetRowHeight(1, 0);
    grid->SetSelectedRange({0, 0, 2, 2});
    EXPECT_EQ(grid->CopyText(), "a\tyes\r\ng\tno");
}

TEST(GridCopy, PutsTheTextOnTheClipboard) {
    auto grid = HeadedGrid();
    grid->SetSelectedRange({1, 1, 1, 2});
    grid->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2");
}

TEST(GridPaste, SplitsAtTabsAndCommasAndTrims) {
    auto grid = MakeGrid({{"", "", ""}, {"", "", ""}});
    NotificationLog log;
    log.Attach(*grid);
    grid->SetSelectedRange({0, 0, 0, 0});
    // A thousands comma splits a number into two cells.
    grid->PasteText(" 1,234 \t x\r\n5");
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"1", "234", "x"}, {"5", "", ""}}));
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"begin 0,0", "end 0,0=1", "begin 0,1", "end 0,1=234",
                                        "begin 0,2", "end 0,2=x", "begin 1,0", "end 1,0=5"}));
    // The pasted block becomes the selection.
    EXPECT_EQ(grid->SelectedRange(), (CellRange{0, 0, 1, 2}));
}

TEST(GridPaste, EqualTextRaisesNoNotificationAndVetoesHold) {
    auto grid = MakeGrid({{"1", "old", "old", "keep"}});
    NotificationLog log;
    log.Attach(*grid);
    log.vetoBegin.insert({0, 1});
    log.vetoEnd.insert({0, 2});
    grid->SetSelectedRange({0, 0, 0, 0});
    grid->PasteText("1\tnew\tnew");
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"1", "old", "old", "keep"}}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin 0,1", "begin 0,2", "end 0,2=new"}));
}

TEST(GridPaste, StartsAtTheFocusCellAndSkipsWhatCannotTakeIt) {
    // Heading row, a read-only cell, a hidden row and the table's edge.
    auto grid = MakeGrid({{"H0", "H1", "H2"}, {"", "", ""}, {"", "", ""}, {"", "", ""}}, 1, 0);
    grid->SetCellReadOnly(1, 2, true);
    grid->SetRowHeight(2, 0);
    grid->SetSelectedRange({});
    grid->SetFocusCell(1, 1);
    grid->PasteText("a\tb\tc\nd\ne\nf\n");
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{
                                {"H0", "H1", "H2"}, {"", "a", ""}, {"", "", ""}, {"", "d", ""}}));
}

TEST(GridPaste, TrailingLineBreakBlanksNothing) {
    auto grid = MakeGrid({{"", ""}, {"below", "below"}});
    grid->SetSelectedRange({0, 0, 0, 0});
    grid->PasteText("1\t2\r\n");
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"1", "2"}, {"below", "below"}}));
}

TEST(GridPaste, RepeatsTheBlockOverASelection) {
    auto grid = MakeGrid(
        {{"h", "h", "h", "h"}, {"x", "x", "x", "x"}, {"x", "x", "x", "x"}, {"x", "x", "x", "x"}});
    grid->SetColumnWidth(3, 0);  // hidden: not filled, not counted
    NotificationLog log;
    log.Attach(*grid);
    log.vetoBegin.insert({1, 0});
    log.vetoEnd.insert({1, 1});
    grid->SetSelectedRange({1, 0, 3, 3});
    // Two lines; the second has fewer fields than the first, so the cells
    // that would take its missing field keep their text. The owner's refusal
    // of (1, 1) leaves it as it was, as for a typed value.
    grid->PasteText("1\t2\n3");
    EXPECT_EQ(Texts(*grid), (std::vector<std::vector<QString>>{{"h", "h", "h", "h"},
                                                               {"1", "x", "1", "x"},
                                                               {"3", "x", "3", "x"},
                                                               {"1", "2", "1", "x"}}));
    // Every filled cell is reported; a vetoed begin does not skip one.
    EXPECT_EQ(log.events.size(), 2u * 8u);
    EXPECT_EQ(log.events.front(), "begin 1,0");
    EXPECT_EQ(log.events[3], "end 1,1=2");
}

TEST(GridPaste, RepeatingPasteReportsUnchangedCellsToo) {
    auto grid = MakeGrid({{"5", "5"}});
    NotificationLog log;
    log.Attach(*grid);
    grid->SetSelectedRange({0, 0, 0, 1});
    grid->PasteText("5");
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"begin 0,0", "end 0,0=5", "begin 0,1", "end 0,1=5"}));
}

TEST(GridPaste, GoesIntoAnOpenEditorOnly) {
    auto grid = MakeGrid({{"abc", "x"}});
    grid->show();
    const QModelIndex index = grid->Model().ViewIndex(0, 0);
    grid->setCurrentIndex(index);
    grid->edit(index);
    ASSERT_TRUE(grid->IsEditing());
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(1);
    std::vector<bool> pastes;
    grid->SetPasteHandler([&](bool starts) { pastes.push_back(starts); });
    grid->PasteText("Z,9");
    EXPECT_EQ(editor->text(), "aZ,9bc");
    EXPECT_EQ(grid->CellText(0, 1), "x");
    EXPECT_TRUE(pastes.empty());  // no cells were pasted
}

// The owner hears of a paste before its first cell and after its last, so
// it can take the whole paste as one change.
TEST(GridPaste, TellsTheOwnerWhereAPasteStartsAndEnds) {
    auto grid = HeadedGrid();
    NotificationLog log;
    log.Attach(*grid);
    grid->SetPasteHandler([&](bool starts) { log.events.push_back(starts ? "paste" : "pasted"); });
    grid->SetSelectedRange({1, 1, 1, 1});
    grid->PasteText("7\t8");
    EXPECT_EQ(log.events, (std::vector<std::string>{"paste", "begin 1,1", "end 1,1=7", "begin 1,2",
                                                    "end 1,2=8", "pasted"}));
}

TEST(GridPaste, ClipboardWithoutTextDoesNothing) {
    auto grid = MakeGrid({{"a"}});
    grid->SetSelectedRange({0, 0, 0, 0});
    QApplication::clipboard()->clear();
    grid->Paste();
    EXPECT_EQ(grid->CellText(0, 0), "a");
    QApplication::clipboard()->setText("b");
    grid->Paste();
    EXPECT_EQ(grid->CellText(0, 0), "b");
}

}  // namespace
}  // namespace quarnet
