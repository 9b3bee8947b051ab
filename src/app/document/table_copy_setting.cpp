#include "document/table_copy_setting.h"

#include "document/quorrel_doc.h"
#include "grid/grid_widget.h"

namespace quarnet {

void FollowTableCopySetting(GridWidget& grid, CQuorrelDoc& doc) {
    grid.SetCopyIncludesHeader(doc.CopyIncludesHeader());
    // The grid is the connection's context: a closed page stops listening.
    QObject::connect(&doc, &CQuorrelDoc::StateChanged, &grid,
                     [&grid, &doc] { grid.SetCopyIncludesHeader(doc.CopyIncludesHeader()); });
}

}  // namespace quarnet
