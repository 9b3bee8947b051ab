/*
 * Passes a writer's cells, colours and shape changes on to the grid's model. Reads go straight
 * through, while a change first calls Begin, which opens the bulk update once and marks it in
 * filling_. Finish closes that update before it sizes and repaints, and a write after Finish
 * simply opens a new one.
 */
#include "grid/grid_target.h"

#include "grid/grid_widget.h"

namespace quarnet {

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;
}

GridTarget::GridTarget(GridWidget& grid) : grid_(grid) {}

GridTarget::~GridTarget() {
    // Bulk updates nest, so a target dropped before Finish must still give its matching End or the
    // grid would stay in the update.
    if (filling_) grid_.EndBulkUpdate();
}

void GridTarget::Begin() {
    if (filling_) return;
    // Done before the bulk update opens, because ending an edit stores its text and calls the
    // owner's handler.
    grid_.EndEditing();
    grid_.BeginBulkUpdate();
    filling_ = true;
}

int GridTarget::RowCount() const {
    return grid_.RowCount();
}

void GridTarget::SetRowCount(int rows) {
    Begin();
    grid_.Model().SetRowCount(rows);
}

int GridTarget::ColumnCount() const {
    return grid_.ColumnCount();
}

void GridTarget::SetColumnCount(int columns) {
    Begin();
    grid_.Model().SetColumnCount(columns);
}

void GridTarget::SetFixedRows(int rows) {
    Begin();
    grid_.Model().SetFixedRowCount(rows);
}

void GridTarget::SetFixedColumns(int columns) {
    Begin();
    grid_.Model().SetFixedColumnCount(columns);
}

int GridTarget::AppendRow(std::string_view firstCell) {
    Begin();
    const int row = grid_.Model().InsertRow(-1);
    if (!firstCell.empty()) grid_.Model().SetText(row, 0, firstCell);
    return row;
}

std::string GridTarget::CellText(int row, int col) const {
    return grid_.Model().Text(row, col).toStdString();
}

void GridTarget::SetCellText(int row, int col, std::string_view text) {
    Begin();
    grid_.Model().SetText(row, col, text);
}

void GridTarget::SetCellColour(int row, int col, std::uint32_t rgb) {
    GridModel& model = grid_.Model();
    // The top byte is dropped first, so 0xFFFFFFFF also counts as white.
    rgb &= 0xFFFFFFu;
    // A fixed cell defaults to the header colour, so white has to be stored there.
    if (rgb == kWhite && !model.IsFixed(row, col)) {
        // The common case on every cell of an output table: nothing stored.
        if (model.Colour(row, col)) {
            Begin();
            model.ClearColour(row, col);
        }
        return;
    }
    Begin();
    model.SetColour(row, col, rgb);
}

void GridTarget::SetCellAlignment(int row, int col, CellAlign align) {
    Begin();
    grid_.Model().SetAlignment(row, col, align);
}

void GridTarget::Finish(bool autoSizeColumns) {
    if (filling_) {
        filling_ = false;
        grid_.EndBulkUpdate();
    }
    if (autoSizeColumns) grid_.AutoSizeColumns();
    grid_.Redraw();
}

}  // namespace quarnet
