#pragma once

#include "output/cell_target.h"
#include "output/output_grid.h"

namespace ruvola {

// Writes cells into a table (OutputGrid) that grows as the cells need it:
// one fixed header row (line 0), a row appended when a line starts past the
// last row, a column added when a cell lies past the last column. Every cell
// below the header row takes the colour it is written with. The grid must
// outlive the target.
class GridCellTarget : public CellTarget {
  public:
    explicit GridCellTarget(OutputGrid& grid) : grid_(grid) {}

    // One fixed row (at least one row) and exactly one column.
    void Attach() override;
    bool HasHeaderRow() const override { return true; }
    // Empties every cell below the header row and makes it white; the row
    // and column counts stay.
    void Clear() override;
    // The table keeps exactly the lines written.
    void Finish(bool autoSize) override;

  protected:
    void PutCell(int row, int column, std::string_view text, std::uint32_t colour) override;
    void EndLine(int row) override;

  private:
    static constexpr int kFixedRows = 1;
    OutputGrid& grid_;
};

}  // namespace ruvola
