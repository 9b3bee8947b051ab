#pragma once

#include <QString>

#include "document/document_edit.h"
#include "project/site.h"

// The steps of the Original-mode input page's boxes; the changes of its
// schedule of records are the project's (project/schedule_edits.h), which
// the page puts on the undo stack as InputEdits.

namespace quarnet {

// A whole number typed into one of the schedule's boxes (printout interval,
// cycles): the page stores every change of the text at once, and the changes
// of one typing session (`session`, a number the page counts up whenever the
// user leaves the box) of the same site and field make one step.
class ScheduleNumberEdit : public DocumentEdit {
  public:
    ScheduleNumberEdit(CQuorrelDoc& doc, const QString& text, int site, int ruvola::Site::*field,
                       int before, int after, int session);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  protected:
    void Apply(bool forward) override;

  private:
    int site_;
    int ruvola::Site::*field_;
    int before_;
    int after_;
    int session_;
};

// Stores `value` into the site's field and pushes the step (merged with the
// session's earlier one). Nothing when the field holds the value already.
void StoreScheduleNumber(CQuorrelDoc& doc, const QString& text, int site, int ruvola::Site::*field,
                         int value, int session);

}  // namespace quarnet
