#pragma once

#include <cstdint>
#include <string_view>

#include "grid/grid_target.h"
#include "output/output_grid.h"

namespace quarnet {

class GridWidget;

// The output page's table as the output writers see it: the core's
// OutputGrid carried onto the grid widget through GridTarget, so one pass of
// a writer is one bulk update of the table. Does not own the grid, which
// must outlive it.
class OutputGridTarget : public ruvola::OutputGrid {
  public:
    explicit OutputGridTarget(GridWidget& grid) : target_(grid) {}

    int RowCount() const override { return target_.RowCount(); }
    void SetRowCount(int rows) override { target_.SetRowCount(rows); }
    int ColumnCount() const override { return target_.ColumnCount(); }
    void SetColumnCount(int columns) override { target_.SetColumnCount(columns); }
    void SetFixedRows(int rows) override { target_.SetFixedRows(rows); }
    int AppendRow(std::string_view firstCell) override { return target_.AppendRow(firstCell); }
    void SetCellText(int row, int column, std::string_view text) override;
    void SetCellColour(int row, int column, std::uint32_t rgb) override {
        target_.SetCellColour(row, column, rgb);
    }
    void Finish(bool autoSizeColumns) override { target_.Finish(autoSizeColumns); }

  private:
    GridTarget target_;
};

}  // namespace quarnet
