#pragma once

class QWidget;

namespace quarnet {

// The Edit menu's Cut, Copy, Paste and Select All act on what has the
// keyboard focus: a text field (a cell being edited included), a text box, or
// a table. Tables copy, paste and select cells as their right-click menus do:
// Paste only into a table that takes edits, and no Cut, since a table cell
// cannot be left without a value. Anything else does not take these commands,
// which are then greyed out and leave its keys to it.
enum class EditCommand { Cut, Copy, Paste, SelectAll };

// Whether `command` applies to `focus` (null: nothing has the focus).
bool CanRunEditCommand(const QWidget* focus, EditCommand command);

// Runs `command` on `focus` when it applies; otherwise does nothing.
void RunEditCommand(QWidget* focus, EditCommand command);

}  // namespace quarnet
