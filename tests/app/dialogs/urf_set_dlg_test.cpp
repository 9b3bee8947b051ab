// The unit response function dialog: counts, Set, typed and pasted values,
// OK and Cancel.
#include "dialogs/urf_set_dlg.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>

#include "common/recording_ui.h"
#include "grid/grid_widget.h"
#include "project/project.h"

namespace quarnet {
namespace {

// Exercises the dialog on a site that starts with no daily values and two monthly ones. A count
// typed and confirmed with Set gives the table its rows, cells are then typed or pasted, and
// accept() turns their text into the site's lists. Until then the site keeps its old lists, which
// is what the Cancel test relies on. Messages go to a recording interface, so a refused count can
// be checked without a window.
class URFSetDlgTest : public ::testing::Test {
  protected:
    URFSetDlgTest() : guard_(ui_) {
        project_.AddSite("North", "");
        project_.sites[0].monthlyUrf = {0.5, 0.25};
    }

    // Gives the value column as text. Row 0 is the heading and column 0 the period number, so
    // reading starts at row 1, column 1.
    static std::vector<QString> Column(const GridWidget& table) {
        std::vector<QString> texts;
        for (int r = 1; r < table.RowCount(); ++r)
            texts.push_back(table.CellText(r, 1));
        return texts;
    }

    // ui_ must stay declared before guard_, which is constructed from it. Members are destroyed in
    // reverse order, so the guard goes first.
    ruvola::test::RecordingUi ui_;
    ruvola::ScopedUserInterface guard_;
    ruvola::Project project_;
};

TEST_F(URFSetDlgTest, OpensWithTheSitesListsAndTheirCounts) {
    URFSetDlg dialog(project_, 0);
    EXPECT_EQ(dialog.windowTitle(), "Set Unit Response Function Data For North");
    EXPECT_EQ(dialog.DailyCount()->text(), "0");
    EXPECT_EQ(dialog.DailyTable()->RowCount(), 1);  // the heading row only
    EXPECT_EQ(dialog.DailyTable()->CellText(0, 0), "Time Period");
    EXPECT_EQ(dialog.DailyTable()->CellText(0, 1), "URF");
    EXPECT_EQ(dialog.MonthlyCount()->text(), "2");
    // Periods count from 1, so a period's number equals its table row.
    EXPECT_EQ(dialog.MonthlyTable()->CellText(2, 0), "2");
    EXPECT_EQ(Column(*dialog.MonthlyTable()), (std::vector<QString>{"0.5", "0.25"}));
}

TEST_F(URFSetDlgTest, SetExtendsWithZerosAndOkStoresTheTables) {
    URFSetDlg dialog(project_, 0);
    dialog.DailyCount()->setText("3");
    dialog.DailySet()->click();
    EXPECT_EQ(Column(*dialog.DailyTable()), (std::vector<QString>{"0", "0", "0"}));
    // Values typed, then Set with the same count: the list as it was.
    dialog.MonthlyTable()->SetCellText(1, 1, "9");
    // Set fills the table from the dialog's own list, not from the cells, so the typed 9 is lost.
    dialog.MonthlySet()->click();
    EXPECT_EQ(Column(*dialog.MonthlyTable()), (std::vector<QString>{"0.5", "0.25"}));

    // A cell counts for the number it begins with: "abc" has none and becomes 0, while "1.25e-3x"
    // becomes 0.00125. Neither stops OK.
    dialog.DailyTable()->SetCellText(2, 1, "abc");
    dialog.DailyTable()->SetCellText(3, 1, "1.25e-3x");
    dialog.MonthlyTable()->SetCellText(2, 1, "0.75");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(project_.sites[0].dailyUrf, (std::vector<double>{0, 0, 0.00125}));
    EXPECT_EQ(project_.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.75}));
}

TEST_F(URFSetDlgTest, CancelKeepsTheSitesLists) {
    URFSetDlg dialog(project_, 0);
    dialog.MonthlyCount()->setText("1");
    dialog.MonthlySet()->click();
    dialog.MonthlyTable()->SetCellText(1, 1, "7");
    dialog.reject();
    EXPECT_EQ(project_.sites[0].monthlyUrf, (std::vector<double>{0.5, 0.25}));
}

TEST_F(URFSetDlgTest, ACountThatIsNoNumberIsRefused) {
    URFSetDlg dialog(project_, 0);
    // One text that is no number, one value just below the range and one just above it.
    for (const char* text : {"x", "-1", "366001"}) {
        dialog.DailyCount()->setText(text);
        dialog.DailySet()->click();
        EXPECT_EQ(dialog.DailyTable()->RowCount(), 1) << text;
    }
    EXPECT_EQ(ui_.messages.back(), "Please enter an integer between 0 and 366000.");
    dialog.accept();  // still no number: the dialog stays open
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(project_.sites[0].dailyUrf.empty());
}

TEST_F(URFSetDlgTest, APastedColumnFillsConsecutiveRows) {
    URFSetDlg dialog(project_, 0);
    dialog.DailyCount()->setText("4");
    dialog.DailySet()->click();
    GridWidget& table = *dialog.DailyTable();
    table.SetSelectedRange({2, 1, 2, 1});
    // Pasting starts at row 2: 0.1 and 0.2 go to rows 2 and 3, "inf" is refused so row 4 keeps its
    // 0, and 0.4 would need a row 5 that does not exist. The paste adds no rows.
    table.PasteText("0.1\r\n0.2\r\ninf\r\n0.4\r\n");  // as a spreadsheet copies a column
    EXPECT_EQ(Column(table), (std::vector<QString>{"0", "0.1", "0.2", "0"}));
    dialog.accept();
    EXPECT_EQ(project_.sites[0].dailyUrf, (std::vector<double>{0, 0.1, 0.2, 0}));

    // Copy gives the values back as a column.
    table.SetSelectedRange({2, 1, 3, 1});
    // Unlike the pasted text, the copied text has no line end after its last value.
    EXPECT_EQ(table.CopyText(), "0.1\r\n0.2");
}

}  // namespace
}  // namespace quarnet
