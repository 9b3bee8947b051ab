#pragma once

#include <QString>

#include "document/document_edit.h"
#include "project/project_change.h"

namespace quarnet {

// The steps the input page and its dialogs put on the document's undo stack.
// A step is made of changes that the page has already made to the project
// through the project's edit functions (project/site_edits.h,
// site_list_edits.h, record_watch.h, run_period.h, schedule_edits.h), which
// keep what they need to go back and forth.

// A step of changes already made: pushing it changes nothing; undo takes the
// changes back in reverse order, redo makes them again in order. The
// document's windows refresh after each undo and redo.
class InputEdit : public DocumentEdit {
  public:
    InputEdit(CQuorrelDoc& doc, const QString& text, ruvola::ProjectChanges changes);
    ~InputEdit() override;

    int ChangeCount() const { return static_cast<int>(changes_.size()); }

  protected:
    void Apply(bool forward) override;

  private:
    ruvola::ProjectChanges changes_;
    bool first_ = true;
};

}  // namespace quarnet
