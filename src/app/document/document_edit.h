#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>

#include "document/update_hint.h"

namespace ruvola {
struct Project;
}

namespace quarnet {

class CQuorrelDoc;

// A change the user made to the document's project, as one step of the
// document's undo stack. A subclass changes the project in Apply: forward
// redoes the change, backward undoes it. After every undo and redo the
// document's windows are told to refresh with the edit's hint, except after
// the redo that pushing the edit runs when the edit was built as already
// shown (the page that made the change shows it already).
//
// Edits are pushed with CQuorrelDoc::PushEdit, which owns them from then on.
// An edit must leave the project exactly as it found it when undone right
// after being done; edits are undone and redone only in stack order, so an
// edit may rely on the project being as it left it.
class DocumentEdit : public QUndoCommand {
  public:
    DocumentEdit(CQuorrelDoc& doc, const QString& text, UpdateHint hint = UpdateHint::RefreshAll,
                 bool shownAlready = false);

    void undo() final;
    void redo() final;

  protected:
    virtual void Apply(bool forward) = 0;
    CQuorrelDoc& Document() const { return doc_; }

  private:
    CQuorrelDoc& doc_;
    UpdateHint hint_;
    bool skipNextRefresh_;
};

// A coarse edit: the whole project as it was before a change that touches
// much of it (a properties change reworking the period, an import into the
// open project). Build it before changing the project, change the project,
// then push it; the first redo does nothing. Undo and redo exchange the
// project with the copy held here, so the edit keeps one copy of the project,
// and leave the project's file name alone.
class ProjectSnapshotEdit : public DocumentEdit {
  public:
    ProjectSnapshotEdit(CQuorrelDoc& doc, const QString& text);
    // For a change made on a copy and put in place already: `before` is the
    // project as it was (its file name is not used).
    ProjectSnapshotEdit(CQuorrelDoc& doc, const QString& text, ruvola::Project before);
    ~ProjectSnapshotEdit() override;

  protected:
    void Apply(bool forward) override;

  private:
    std::unique_ptr<ruvola::Project> other_;
    bool first_ = true;
};

}  // namespace quarnet
