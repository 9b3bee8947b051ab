#pragma once

#include <QString>
#include <memory>

#include "project/project_change.h"

namespace quarnet {

class CQuorrelDoc;

// Turns the changes a page makes to its document's project into steps on the
// document's undo stack: each Record is one step, except while a paste runs,
// whose changes together become the one step "Paste".
class EditRecorder {
  public:
    explicit EditRecorder(CQuorrelDoc& doc) : doc_(doc) {}

    // Puts the changes on the undo stack as one step named `text` (or, while
    // a paste runs, adds them to the paste's step). Null changes are left
    // out; nothing at all makes no step.
    void Record(const QString& text, ruvola::ProjectChanges changes);
    void Record(const QString& text, std::unique_ptr<ruvola::ProjectChange> change);

    // A paste over many cells: its changes are gathered from BeginPaste and
    // pushed as one step by EndPaste.
    void BeginPaste();
    void EndPaste();
    bool Pasting() const { return pasting_; }

  private:
    CQuorrelDoc& doc_;
    bool pasting_ = false;
    ruvola::ProjectChanges pasteChanges_;
};

}  // namespace quarnet
