#pragma once

namespace quarnet {

class CQuorrelDoc;
class GridWidget;

// Makes `grid` copy with or without its header rows as the document's "Table
// Copy Includes Header" setting says, now and whenever the setting changes.
// Every table of a project window calls this once.
void FollowTableCopySetting(GridWidget& grid, CQuorrelDoc& doc);

}  // namespace quarnet
