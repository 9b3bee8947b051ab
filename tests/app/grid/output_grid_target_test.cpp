#include "grid/output_grid_target.h"

#include <gtest/gtest.h>

#include "grid/grid_fixture.h"
#include "grid/grid_widget.h"
#include "output/output_fixtures.h"
#include "output/output_layout.h"

namespace quarnet {
namespace {

using ruvola::OutputLayout;
using ruvola::OutputOptions;

void Fill(GridWidget& grid, ruvola::Project& project, OutputLayout layout,
          const OutputOptions& options, const std::vector<int>& years,
          const std::vector<int>& items) {
    OutputGridTarget target(grid);
    auto doc = ruvola::MakeOutputDoc(layout);
    doc->AttachGrid(target);
    doc->Configure(project, options);
    doc->SelectYears(years);
    doc->WriteColumnHeaders();
    doc->Write(items);
}

// The writers fill the page's table through the adapter: the header row is
// the table's fixed row, the forecast year is coloured, and a later pass
// leaves only its own rows and columns.
TEST(OutputGridTarget, WritersFillTheTable) {
    ruvola::Project project = ruvola::test::MonthlyTwoSites();
    GridWidget grid;
    OutputOptions options;
    options.showDepletionAccretion = false;
    Fill(grid, project, OutputLayout::Standard, options, {0, 1}, {0});

    const auto texts = test::Texts(grid);
    ASSERT_EQ(texts.size(), 5u);  // header, title, label, 2001, 2002
    EXPECT_EQ(grid.FixedRowCount(), 1);
    EXPECT_EQ(grid.ColumnCount(), 13);
    EXPECT_EQ(texts[0][0], "Year");
    EXPECT_EQ(texts[0][12], "Dec");
    EXPECT_EQ(texts[1][0], "Diversions/Recharge (ac-ft)");
    EXPECT_EQ(texts[2][0], "Well 1");
    EXPECT_EQ(texts[4][0], "2002");
    EXPECT_EQ(texts[4][8], "-1234.57");
    EXPECT_EQ(grid.CellColour(3, 5), QColor(Qt::white));
    EXPECT_EQ(grid.CellColour(4, 5), QColor(200, 255, 0));
    EXPECT_EQ(grid.CellColour(4, 12), QColor(200, 255, 0));

    Fill(grid, project, OutputLayout::SingleColumn, options, {0}, {0});
    EXPECT_EQ(grid.RowCount(), 1 + 2 + 12);
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.CellText(0, 0), "Date");
    EXPECT_EQ(grid.CellText(3, 0), "1/2001");
    EXPECT_EQ(grid.CellColour(4, 1), QColor(Qt::white));
}

}  // namespace
}  // namespace quarnet
