#include "document/site_list_edits.h"

#include "document/quorrel_doc.h"
#include "project/site_list_edits.h"

namespace quarnet {

namespace {

// The first redo makes the change; later ones replay it. A change that
// changed nothing (sites in order already) leaves a step that does nothing.
void Replay(std::unique_ptr<ruvola::ProjectChange>& change, bool& done, bool forward,
            ruvola::Project& project,
            std::unique_ptr<ruvola::ProjectChange> (*make)(ruvola::Project&)) {
    if (forward && !done) {
        done = true;
        change = make(project);
        return;
    }
    if (!change) return;
    if (forward) {
        change->Redo(project);
    } else {
        change->Undo(project);
    }
}

}  // namespace

SortSitesEdit::SortSitesEdit(CQuorrelDoc& doc) : DocumentEdit(doc, QStringLiteral("Sort Sites")) {}

SortSitesEdit::~SortSitesEdit() = default;

void SortSitesEdit::Apply(bool forward) {
    Replay(change_, done_, forward, Document().GetProject(), &ruvola::SortSitesByName);
}

ShowAllWellsEdit::ShowAllWellsEdit(CQuorrelDoc& doc)
    : DocumentEdit(doc, QStringLiteral("Show All Wells In Output")) {}

ShowAllWellsEdit::~ShowAllWellsEdit() = default;

void ShowAllWellsEdit::Apply(bool forward) {
    Replay(change_, done_, forward, Document().GetProject(), &ruvola::ShowAllSitesInOutput);
}

}  // namespace quarnet
