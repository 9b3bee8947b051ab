#pragma once

#include <memory>
#include <vector>

#include "project/project_change.h"

// An edit of a site's records that the record series make themselves (a
// value written through a table of records, and the pumping volumes worked
// out from it): the watch copies the stored years the edit may write to
// before it runs, and afterwards keeps only the values that changed as the
// change.

namespace ruvola {

// The record series of a site, as a change names them.
enum class RecordSeriesId { Pumping, Well, Recharge };

class RecordWatch {
  public:
    RecordWatch(Project& project, int site);
    ~RecordWatch();
    RecordWatch(const RecordWatch&) = delete;
    RecordWatch& operator=(const RecordWatch&) = delete;

    // Copies the stored year `calendarYear` of the item (nothing when the
    // item does not store that year).
    void Watch(RecordSeriesId series, int item, int calendarYear);
    // Whether a watched value is now not a finite number (a value too large
    // for a record once converted, say).
    bool WroteNonFinite() const;
    // Puts every watched year back as it was copied.
    void Restore();
    // The values that differ from the copies; null when none does.
    std::unique_ptr<ProjectChange> Finish();

  private:
    struct Row;
    Project& project_;
    int site_;
    std::vector<Row> rows_;
};

}  // namespace ruvola
