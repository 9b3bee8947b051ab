#pragma once

class QWidget;

namespace quarnet {

class CQuorrelDoc;

// Set Properties: opens the project properties dialog on the document's
// project and, on OK, applies the result to the project as one step of the
// undo stack (the windows refresh, the project counts as changed). Returns
// whether anything was applied.
bool SetProjectProperties(CQuorrelDoc& doc, QWidget* parent);

}  // namespace quarnet
