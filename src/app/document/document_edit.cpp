#include "document/document_edit.h"

#include <utility>

#include "document/quorrel_doc.h"
#include "project/project.h"

namespace quarnet {

DocumentEdit::DocumentEdit(CQuorrelDoc& doc, const QString& text, UpdateHint hint,
                           bool shownAlready)
    : QUndoCommand(text), doc_(doc), hint_(hint), skipNextRefresh_(shownAlready) {}

void DocumentEdit::undo() {
    Apply(/*forward=*/false);
    doc_.UpdateAllViews(hint_);
}

void DocumentEdit::redo() {
    Apply(/*forward=*/true);
    if (skipNextRefresh_) {
        skipNextRefresh_ = false;
        return;
    }
    doc_.UpdateAllViews(hint_);
}

ProjectSnapshotEdit::ProjectSnapshotEdit(CQuorrelDoc& doc, const QString& text)
    : DocumentEdit(doc, text, UpdateHint::RefreshAll, /*shownAlready=*/true),
      other_(std::make_unique<ruvola::Project>(doc.GetProject())) {}

ProjectSnapshotEdit::ProjectSnapshotEdit(CQuorrelDoc& doc, const QString& text,
                                         ruvola::Project before)
    : DocumentEdit(doc, text, UpdateHint::RefreshAll, /*shownAlready=*/true),
      other_(std::make_unique<ruvola::Project>(std::move(before))) {}

ProjectSnapshotEdit::~ProjectSnapshotEdit() = default;

void ProjectSnapshotEdit::Apply(bool forward) {
    // Pushing runs the first redo; the project already holds the change.
    if (forward && first_) {
        first_ = false;
        return;
    }
    ruvola::Project& project = Document().GetProject();
    // The file the project belongs to is not part of what the user changed.
    std::string name = project.name;
    std::swap(project, *other_);
    project.name = std::move(name);
}

}  // namespace quarnet
