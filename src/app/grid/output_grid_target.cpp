/*
 * Passes each cell's text straight through to the wrapped GridTarget.
 */
#include "grid/output_grid_target.h"

namespace quarnet {

void OutputGridTarget::SetCellText(int row, int column, std::string_view text) {
    target_.SetCellText(row, column, text);
}

}  // namespace quarnet
