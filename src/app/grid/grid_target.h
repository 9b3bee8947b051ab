#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grid/grid_types.h"

namespace quarnet {

class GridWidget;

// The side of a table that the output writers fill: what a writer needs of
// its table target and nothing more, in plain C++ types (UTF-8 texts, colours
// as 0xRRGGBB) so that a Qt-free writer interface can be adapted onto it.
//
// A fill is one bulk update of the table: the first change starts it and
// Finish (or the destructor) ends it, so millions of cells are written
// without a repaint or a signal per cell. Does not own the grid, which must
// outlive it.
class GridTarget {
  public:
    explicit GridTarget(GridWidget& grid);
    ~GridTarget();
    GridTarget(const GridTarget&) = delete;
    GridTarget& operator=(const GridTarget&) = delete;

    int RowCount() const;
    void SetRowCount(int rows);
    int ColumnCount() const;
    void SetColumnCount(int columns);
    void SetFixedRows(int rows);
    void SetFixedColumns(int columns);
    // Appends a row with `firstCell` in column 0; returns its position.
    int AppendRow(std::string_view firstCell = {});

    std::string CellText(int row, int col) const;
    void SetCellText(int row, int col, std::string_view text);
    // 0xFFFFFF (white) is the cells' default and stores nothing.
    void SetCellColour(int row, int col, std::uint32_t rgb);
    void SetCellAlignment(int row, int col, CellAlign align);

    // Ends the fill: the table shows the new cells, then optionally sizes
    // every column to its contents, and repaints.
    void Finish(bool autoSizeColumns);

  private:
    void Begin();

    GridWidget& grid_;
    bool filling_ = false;
};

}  // namespace quarnet
