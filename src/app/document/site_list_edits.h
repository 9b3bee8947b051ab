#pragma once

#include <vector>

#include "document/document_edit.h"

namespace quarnet {

// Sort Sites as a step of the undo stack: orders the sites by name, byte by
// byte, so upper-case letters come before lower-case ones (sites of equal
// names keep their order). Undo puts every site back where it was.
class SortSitesEdit : public DocumentEdit {
  public:
    explicit SortSitesEdit(CQuorrelDoc& doc);

  protected:
    void Apply(bool forward) override;

  private:
    std::vector<std::size_t> order_;  // order_[new position] = old position
};

// Show All Wells In Output as a step of the undo stack: sets every site's
// first output flag. Undo gives each site the flag it had.
class ShowAllWellsEdit : public DocumentEdit {
  public:
    explicit ShowAllWellsEdit(CQuorrelDoc& doc);

  protected:
    void Apply(bool forward) override;

  private:
    std::vector<bool> before_;  // each site's first flag; sites without flags are skipped
};

}  // namespace quarnet
