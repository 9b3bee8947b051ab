#pragma once

#include <cstdint>
#include <string_view>

// The table of the output page as the core sees it: rows and columns of
// text cells with a background colour, the first rows fixed (headers). The
// application implements it on its grid widget; the core never depends on
// the widget kit.

namespace ruvola {

class OutputGrid {
  public:
    virtual ~OutputGrid() = default;

    virtual int RowCount() const = 0;
    // Rows added are empty and white; rows removed lose their cells.
    virtual void SetRowCount(int rows) = 0;
    virtual int ColumnCount() const = 0;
    virtual void SetColumnCount(int columns) = 0;
    virtual void SetFixedRows(int rows) = 0;
    // Appends a row holding `firstCell` in column 0; returns its position.
    virtual int AppendRow(std::string_view firstCell) = 0;
    // Texts are UTF-8.
    virtual void SetCellText(int row, int column, std::string_view text) = 0;
    // `rgb` is 0xRRGGBB.
    virtual void SetCellColour(int row, int column, std::uint32_t rgb) = 0;
    // Shows the cells written; sizes every column to its contents when asked.
    virtual void Finish(bool autoSizeColumns) = 0;
};

}  // namespace ruvola
