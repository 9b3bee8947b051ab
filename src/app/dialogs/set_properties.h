#pragma once

class QWidget;

namespace quarnet {

class CQuorrelDoc;

// Set Properties: opens the project properties dialog on the document's
// project and, on OK, applies the result to the project as one step of the
// undo stack (the windows refresh, the project counts as changed). The
// dialog starts with the precision the forecasts were last made with, kept
// in the document's display settings, and the one confirmed is kept there.
// Source years the new period no longer measures are said in a message.
// Returns whether anything was applied.
bool SetProjectProperties(CQuorrelDoc& doc, QWidget* parent);

}  // namespace quarnet
