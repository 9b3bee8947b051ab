#pragma once

#include <QScrollBar>

#include "grid/grid_widget.h"

namespace quarnet {

// Where the user is in a table: the focus cell and the scroll position.
struct TablePlace {
    CellPos focus;
    int down = -1;
    int across = -1;

    static TablePlace Of(const GridWidget& grid) {
        return {grid.FocusCell(), grid.verticalScrollBar()->value(),
                grid.horizontalScrollBar()->value()};
    }
    // A table filled anew lays itself out later; its scroll range must be
    // there before the position can be put back.
    void RestoreTo(GridWidget& grid) const {
        if (focus.IsValid()) grid.SetFocusCell(focus.row, focus.col);
        if (down < 0) return;
        grid.doItemsLayout();
        grid.verticalScrollBar()->setValue(down);
        grid.horizontalScrollBar()->setValue(across);
    }
};

}  // namespace quarnet
