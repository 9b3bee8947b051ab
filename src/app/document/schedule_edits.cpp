/*
 * Stores whole numbers typed into a site's fields and turns them into undo steps.
 * StoreScheduleNumber writes the value first and then pushes a ScheduleNumberEdit with the old and
 * new numbers; the undo stack offers later edits to mergeWith, and Apply writes either number
 * back.
 */
#include "document/schedule_edits.h"

#include "document/quorrel_doc.h"
#include "project/project_change.h"

namespace quarnet {

using ruvola::Project;
using ruvola::Site;

namespace {
constexpr int kScheduleNumberEditId = 0x5343;  // any id no other edit uses
}

ScheduleNumberEdit::ScheduleNumberEdit(CQuorrelDoc& doc, const QString& text, int site,
                                       int Site::*field, int before, int after, int session)
    : DocumentEdit(doc, text, UpdateHint::RefreshAll, /*shownAlready=*/true),
      site_(site),
      field_(field),
      before_(before),
      after_(after),
      session_(session) {}

int ScheduleNumberEdit::id() const {
    return kScheduleNumberEditId;
}

bool ScheduleNumberEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const ScheduleNumberEdit*>(other);
    // The field is a member pointer, so comparing it tells two boxes of one site apart.
    if (!next || next->site_ != site_ || next->field_ != field_ || next->session_ != session_) {
        return false;
    }
    // The first step's before_ is kept: 5 to 1, then 1 to 12, becomes one step from 5 to 12.
    after_ = next->after_;
    // Typed back to where the session started: no step at all.
    setObsolete(after_ == before_);
    return true;
}

void ScheduleNumberEdit::Apply(bool forward) {
    Project& project = Document().GetProject();
    if (ruvola::IsSiteIndex(project, site_))
        project.sites[static_cast<size_t>(site_)].*field_ = forward ? after_ : before_;
}

void StoreScheduleNumber(CQuorrelDoc& doc, const QString& text, int site, int Site::*field,
                         int value, int session) {
    Project& project = doc.GetProject();
    if (!ruvola::IsSiteIndex(project, site)) return;
    int& current = project.sites[static_cast<size_t>(site)].*field;
    if (current == value) return;
    // `current` is a reference into the project, so the old value must be copied before it is
    // overwritten.
    const int before = current;
    current = value;
    doc.PushEdit(new ScheduleNumberEdit(doc, text, site, field, before, value, session));
}

}  // namespace quarnet
