/*
 * Decides whether an Edit menu command fits the widget with the focus, and carries it out there.
 * Both public functions try the same widget kinds in turn: single-line field, plain text box, rich
 * text box, table. RunEditCommand first asks CanRunEditCommand, so the rules are kept in one place
 * and the running code needs no checks of its own. A new widget kind has to be added to both.
 */
#include "shell/focus_edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "grid/grid_widget.h"

namespace quarnet {

namespace {

// A text field whose text may be taken out (not a password).
bool ShowsItsText(const QLineEdit& line) {
    // The other echo modes hide or mask the text, so Cut and Copy must not put it on the
    // clipboard.
    return line.echoMode() == QLineEdit::Normal;
}

// A template because QPlainTextEdit and QTextEdit offer the same calls but neither derives from
// the other.
template <class TextBox>
bool CanRunOnTextBox(const TextBox& box, EditCommand command) {
    const bool selected = box.textCursor().hasSelection();
    switch (command) {
        case EditCommand::Cut:
            return selected && !box.isReadOnly();
        case EditCommand::Copy:
            return selected;
        case EditCommand::Paste:
            return !box.isReadOnly();
        case EditCommand::SelectAll:
            return true;
    }
    return false;
}

template <class TextBox>
void RunOnTextBox(TextBox& box, EditCommand command) {
    switch (command) {
        case EditCommand::Cut:
            box.cut();
            break;
        case EditCommand::Copy:
            box.copy();
            break;
        case EditCommand::Paste:
            box.paste();
            break;
        case EditCommand::SelectAll:
            box.selectAll();
            break;
    }
}

}  // namespace

bool CanRunEditCommand(const QWidget* focus, EditCommand command) {
    // The null test must come first; a disabled widget takes none of the commands.
    if (!focus || !focus->isEnabled()) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) {
        switch (command) {
            case EditCommand::Cut:
                return line->hasSelectedText() && !line->isReadOnly() && ShowsItsText(*line);
            case EditCommand::Copy:
                return line->hasSelectedText() && ShowsItsText(*line);
            case EditCommand::Paste:
                // No ShowsItsText test here: pasting into a masked field reveals nothing of its
                // text.
                return !line->isReadOnly();
            case EditCommand::SelectAll:
                return true;
        }
        return false;
    }
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(focus))
        return CanRunOnTextBox(*box, command);
    if (const auto* box = qobject_cast<const QTextEdit*>(focus))
        return CanRunOnTextBox(*box, command);
    if (const auto* grid = qobject_cast<const GridWidget*>(focus)) {
        switch (command) {
            case EditCommand::Cut:
                return false;
            case EditCommand::Copy:
                return true;
            case EditCommand::Paste:
                return grid->IsEditable();
            case EditCommand::SelectAll:
                // With NoSelection the table cannot hold a selection, so there is nothing to
                // select.
                return grid->selectionMode() != QAbstractItemView::NoSelection;
        }
    }
    return false;
}

void RunEditCommand(QWidget* focus, EditCommand command) {
    // Needed for callers whose menu state is out of date, for instance when the selection went
    // away after the item was enabled.
    if (!CanRunEditCommand(focus, command)) return;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        switch (command) {
            case EditCommand::Cut:
                line->cut();
                break;
            case EditCommand::Copy:
                line->copy();
                break;
            case EditCommand::Paste:
                line->paste();
                break;
            case EditCommand::SelectAll:
                line->selectAll();
                break;
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        RunOnTextBox(*plain, command);
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        RunOnTextBox(*rich, command);
    } else if (auto* grid = qobject_cast<GridWidget*>(focus)) {
        switch (command) {
            case EditCommand::Copy:
                grid->Copy();
                break;
            case EditCommand::Paste:
                grid->Paste();
                break;
            case EditCommand::SelectAll:
                grid->SelectAllCells();
                break;
            // The check at the top already refuses Cut for a table; the case only completes the
            // switch.
            case EditCommand::Cut:
                break;
        }
    }
}

}  // namespace quarnet
