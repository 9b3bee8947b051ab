#pragma once

#include "output/output_doc.h"

namespace ruvola {

// "Database": the standard rows with the section title and the item label
// as their first two cells, and no title or label lines: every row stands on
// its own. Header row (table only): "Parameter", "Site", then the standard
// headings. The database layouts never use "Compact" (it is cleared).
class OutputDocDatabase : public OutputDoc {
  public:
    OutputDocDatabase() { RefuseCompact(); }
    void WriteColumnHeaders() override;

  protected:
    void WriteSectionTitle() override;
    void WriteItemLabel() override;
    void WriteYearLabel(int year) override;
    void WriteMonthLabel(int year, int month) override;
};

}  // namespace ruvola
