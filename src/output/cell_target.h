#pragma once

#include <cstdint>
#include <string_view>

#include "output/number_cell.h"

// Where an output writer puts its cells: the page's table or a text file.
// The writer only ever asks for a cell, a line end, a clean start and a
// finish; the target keeps the current line and cell position and decides
// what those mean for it. A writer never learns which kind of target it has.

namespace ruvola {

// Cell backgrounds as 0xRRGGBB. Only a table shows them.
inline constexpr std::uint32_t kWhiteCell = 0xFFFFFF;
// Years outside the historical period: RGB(200, 255, 0).
inline constexpr std::uint32_t kForecastCell = 0xC8FF00;

// What a number cell holds: a volume of the table (a value, a total or a
// cumulative total, acre-feet) or a label (a year, a month or day number).
enum class NumberRole { Label, Volume };

class CellTarget {
  public:
    virtual ~CellTarget() = default;

    // Prepares the target for a new table before anything is written (a
    // table gets its one header row and a single column). Position 0, 0.
    virtual void Attach() { row_ = column_ = 0; }

    // Whether the target has a header row of its own (a table's fixed first
    // row). Layouts whose column headings belong only there write them only
    // to such a target.
    virtual bool HasHeaderRow() const = 0;

    // Empties what an earlier pass left (a table's cells below the header
    // row become empty and white; row and column counts stay).
    virtual void Clear() {}

    // Writes one cell at the current position with the given background and
    // moves to the next cell.
    void WriteCell(std::string_view text, std::uint32_t colour) {
        PutCell(row_, column_, text, colour);
        ++column_;
    }

    // Writes a number cell: as its text (NumberCellText) unless the target
    // takes the value itself (a workbook keeps numbers as numbers; `role`
    // tells a volume from a label).
    void WriteNumber(double value, NumberRole role, std::uint32_t colour) {
        PutNumber(row_, column_, value, role, colour);
        ++column_;
    }

    // Ends the current line: the next cell starts the next line.
    void NewLine() {
        EndLine(row_);
        ++row_;
        column_ = 0;
    }

    // Ends the pass: a table keeps exactly the lines written and, when
    // `autoSize`, sizes its columns to their contents; a text target hands
    // on what it still holds.
    virtual void Finish(bool autoSize) = 0;

    // The current line (from 0, the header row included when written) and
    // cell within it.
    int Row() const { return row_; }
    int Column() const { return column_; }

    // Back to line 0, cell 0.
    void ResetPosition() { row_ = column_ = 0; }

  protected:
    virtual void PutCell(int row, int column, std::string_view text, std::uint32_t colour) = 0;
    // A target that keeps numbers at full precision takes them here.
    virtual void PutNumber(int row, int column, double value, NumberRole /*role*/,
                           std::uint32_t colour) {
        PutCell(row, column, NumberCellText(value), colour);
    }
    virtual void EndLine(int row) = 0;

  private:
    int row_ = 0;
    int column_ = 0;
};

}  // namespace ruvola
