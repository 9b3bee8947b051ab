/*
 * Carries a group of project changes through undo and redo as one step, skipping the redo that the
 * push triggers.
 */
#include "document/input_edits.h"

#include <utility>

#include "document/quorrel_doc.h"

namespace quarnet {

InputEdit::InputEdit(CQuorrelDoc& doc, const QString& text, ruvola::ProjectChanges changes)
    : DocumentEdit(doc, text, UpdateHint::RefreshAll, /*shownAlready=*/true),
      changes_(std::move(changes)) {}

InputEdit::~InputEdit() = default;

void InputEdit::Apply(bool forward) {
    // Pushing runs the first redo; the project holds the changes already.
    if (forward && first_) {
        first_ = false;
        return;
    }
    ruvola::Project& project = Document().GetProject();
    if (forward) {
        for (const auto& change : changes_)
            change->Redo(project);
    } else {
        // Backwards, since a later change may rest on an earlier one: changes A, B are undone as
        // B, A.
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            (*it)->Undo(project);
    }
}

}  // namespace quarnet
