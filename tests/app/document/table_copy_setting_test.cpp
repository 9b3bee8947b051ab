// The project's "Table Copy Includes Header" setting reaches the tables that
// follow it, at once and on every change, and stops at a closed table.
#include <gtest/gtest.h>

#include "document/table_copy_setting.h"
#include "grid/grid_widget.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"

namespace quarnet::test {
namespace {

class TableCopySettingTest : public AppTest {};

TEST_F(TableCopySettingTest, TablesFollowTheProjectsSetting) {
    ASSERT_TRUE(Start());
    CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    doc->GetProject().copyIncludesHeader = true;

    GridWidget grid;
    auto* closed = new GridWidget;
    FollowTableCopySetting(grid, *doc);
    FollowTableCopySetting(*closed, *doc);
    EXPECT_TRUE(grid.CopyIncludesHeader());

    delete closed;  // a table that is gone is not written to
    ASSERT_TRUE(Frame().RunCommand(cmd::kTableCopyIncludesHeader));
    EXPECT_FALSE(grid.CopyIncludesHeader());
    ASSERT_TRUE(Frame().RunCommand(cmd::kTableCopyIncludesHeader));
    EXPECT_TRUE(grid.CopyIncludesHeader());
}

}  // namespace
}  // namespace quarnet::test
