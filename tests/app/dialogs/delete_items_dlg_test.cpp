/*
 * Checks a list dialog with multiple selection: the texts passed in become its rows, and the
 * selected rows are returned as indices.
 */
#include "dialogs/delete_items_dlg.h"

#include <gtest/gtest.h>
#include <QListWidget>

namespace quarnet {
namespace {

TEST(DeleteItemsDlg, ListsTheItemsAndReturnsTheChosenHighestFirst) {
    DeleteItemsDlg dialog({"a", "b", "c", "d"}, "Choose Records to Delete");
    EXPECT_EQ(dialog.windowTitle(), "Choose Records to Delete");
    EXPECT_EQ(dialog.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_EQ(dialog.List()->count(), 4);
    EXPECT_EQ(dialog.List()->item(2)->text(), "c");
    EXPECT_TRUE(dialog.ChosenIndices().empty());
    dialog.List()->item(0)->setSelected(true);
    dialog.List()->item(3)->setSelected(true);
    dialog.List()->item(2)->setSelected(true);
    // Rows selected in the order 0, 3, 2 come back as 3, 2, 0. Erasing in that order leaves the
    // indices still to be erased valid.
    EXPECT_EQ(dialog.ChosenIndices(), (std::vector<int>{3, 2, 0}));

    DeleteItemsDlg untitled({"a"});
    EXPECT_EQ(untitled.windowTitle(), "Choose Items to Delete");
}

}  // namespace
}  // namespace quarnet
