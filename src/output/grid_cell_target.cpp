#include "output/grid_cell_target.h"

namespace ruvola {

void GridCellTarget::Attach() {
    CellTarget::Attach();
    if (grid_.RowCount() < kFixedRows) grid_.SetRowCount(kFixedRows);
    grid_.SetFixedRows(kFixedRows);
    grid_.SetColumnCount(1);
}

void GridCellTarget::Clear() {
    // Dropping the rows below the header and adding them back leaves the
    // same empty white cells as blanking each one, at a fraction of the cost
    // on a large table.
    const int rows = grid_.RowCount();
    if (rows <= kFixedRows) return;
    grid_.SetRowCount(kFixedRows);
    grid_.SetRowCount(rows);
}

void GridCellTarget::PutCell(int row, int column, std::string_view text, std::uint32_t colour) {
    if (row >= grid_.RowCount()) {
        // A line starts with its first cell, so a new row is entered at
        // column 0.
        if (column == 0) {
            grid_.AppendRow(text);
        } else {
            grid_.AppendRow({});
            if (column >= grid_.ColumnCount()) grid_.SetColumnCount(column + 1);
            grid_.SetCellText(row, column, text);
        }
    } else {
        if (column >= grid_.ColumnCount()) grid_.SetColumnCount(column + 1);
        grid_.SetCellText(row, column, text);
    }
    if (row >= kFixedRows) grid_.SetCellColour(row, column, colour);
}

void GridCellTarget::EndLine(int row) {
    if (row >= grid_.RowCount()) grid_.AppendRow({});
}

void GridCellTarget::Finish(bool autoSize) {
    grid_.SetRowCount(Row() > kFixedRows ? Row() : kFixedRows);
    grid_.Finish(autoSize);
}

}  // namespace ruvola
