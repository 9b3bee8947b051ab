#pragma once

#include <memory>

#include "document/document_edit.h"
#include "project/project_change.h"

namespace quarnet {

// Sort Sites as a step of the undo stack: orders the sites by name
// (ruvola::SortSitesByName). Undo puts every site back where it was.
class SortSitesEdit : public DocumentEdit {
  public:
    explicit SortSitesEdit(CQuorrelDoc& doc);
    ~SortSitesEdit() override;

  protected:
    void Apply(bool forward) override;

  private:
    std::unique_ptr<ruvola::ProjectChange> change_;  // null before the first redo, or none
    bool done_ = false;
};

// Show All Wells In Output as a step of the undo stack: sets every site's
// first output flag (ruvola::ShowAllSitesInOutput). Undo gives each site the
// flag it had.
class ShowAllWellsEdit : public DocumentEdit {
  public:
    explicit ShowAllWellsEdit(CQuorrelDoc& doc);
    ~ShowAllWellsEdit() override;

  protected:
    void Apply(bool forward) override;

  private:
    std::unique_ptr<ruvola::ProjectChange> change_;
    bool done_ = false;
};

}  // namespace quarnet
