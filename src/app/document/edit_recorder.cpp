/*
 * Gathers changes already made to the project and pushes them to the document as one undoable
 * step, either at once or when a paste ends.
 */
#include "document/edit_recorder.h"

#include <algorithm>

#include "document/input_edits.h"
#include "document/quorrel_doc.h"

namespace quarnet {

void EditRecorder::Record(const QString& text, ruvola::ProjectChanges changes) {
    std::erase(changes, nullptr);
    if (changes.empty()) return;
    if (pasting_) {
        for (auto& change : changes)
            pasteChanges_.push_back(std::move(change));
        return;
    }
    doc_.PushEdit(new InputEdit(doc_, text, std::move(changes)));
}

void EditRecorder::Record(const QString& text, std::unique_ptr<ruvola::ProjectChange> change) {
    ruvola::ProjectChanges changes;
    changes.push_back(std::move(change));
    Record(text, std::move(changes));
}

void EditRecorder::BeginPaste() {
    pasting_ = true;
    pasteChanges_.clear();
}

void EditRecorder::EndPaste() {
    // Cleared before Record is called, which would otherwise add the changes to the paste list
    // again instead of pushing them.
    pasting_ = false;
    ruvola::ProjectChanges changes = std::move(pasteChanges_);
    pasteChanges_.clear();
    Record(QStringLiteral("Paste"), std::move(changes));
}

}  // namespace quarnet
