#pragma once

#include <xlsxwriter.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "output/cell_target.h"

namespace ruvola {

// The most rows and columns a worksheet takes.
inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// Writes an output writer's lines into worksheets of a workbook written in
// constant-memory mode: texts as text cells, numbers as number cells (a
// volume with `decimals` places as its number format, the stored value as
// given; labels such as years in the general format), forecast years on the
// tables' yellow-green. Line 0 is the header row: it is frozen with the
// first column. A table with more lines than a sheet takes goes on over
// further sheets ("Table 2", ...), each starting with the header row again.
// Every column is made as wide as its cells. A table wider than a sheet
// stops the writing with an error.
class WorkbookTarget : public CellTarget {
  public:
    // `decimals` < 0: volumes in the general format. `rowsPerSheet` is for
    // tests (at least 2).
    WorkbookTarget(lxw_workbook* workbook, int decimals, int rowsPerSheet = kSheetRows);

    bool HasHeaderRow() const override { return true; }
    void Finish(bool autoSize) override;

    // The sheets written, in order.
    const std::vector<std::string>& SheetNames() const { return sheetNames_; }
    // Lines written, the header row once.
    long long LineCount() const { return lines_; }
    // The first failure, empty when none.
    const std::string& Error() const { return error_; }

  protected:
    void PutCell(int row, int column, std::string_view text, std::uint32_t colour) override;
    void PutNumber(int row, int column, double value, NumberRole role,
                   std::uint32_t colour) override;
    void EndLine(int row) override;

  private:
    struct HeaderCell {
        bool number = false;
        double value = 0.0;
        std::string text;
    };
    // The sheet and row of line `row`; nullptr once writing has failed.
    lxw_worksheet* Place(int row, int column, lxw_row_t& sheetRow);
    void StartSheet();
    void FitColumns();
    lxw_format* Format(NumberRole role, bool number, std::uint32_t colour);
    void Check(lxw_error error);
    void Widen(int column, size_t width);

    lxw_workbook* workbook_;
    int decimals_;
    int rowsPerSheet_;
    lxw_worksheet* sheet_ = nullptr;
    int sheetIndex_ = -1;
    std::vector<std::string> sheetNames_;
    std::vector<HeaderCell> header_;
    std::vector<size_t> widths_;  // of the current sheet, in characters
    std::map<std::pair<int, std::uint32_t>, lxw_format*> formats_;
    long long lines_ = 0;
    std::string error_;
};

}  // namespace ruvola
