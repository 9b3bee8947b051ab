#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/project_change.h"

// The edits of a well's pumping schedule, as the Original-mode input page
// makes them: the schedule is a list of records (a rate and a length each)
// held in the site's record series, which the page edits as one list. Like
// every edit (project_change.h), each change is made first and keeps only
// what it needs to go back and forth: the records it removed, the value it
// replaced.
//
// The list is the series read flat, every stored year after the other, as
// the project file writes it and the model run reads it. A project file of
// the Original mode holds it as one stored year; a site brought over from
// the Modified mode may still hold several, so every operation here works
// on the flat positions and never assumes a single year.

namespace ruvola {

// The number of records of a site's schedule (values of its rate item).
int ScheduleRecordCount(const Site& site);

// Record `index`'s rate (item q) or length (item delt); the missing value
// when the record has none.
double ScheduleValue(const Site& site, int item, int index);

// Appends a record with rate `rateGpm` and no length to the pumping records
// of site `site`, to its record metadata and to its well (or recharge)
// records, keeping the lists aligned; undo removes it again.
std::unique_ptr<ProjectChange> AddScheduleRecord(Project& project, int site, double rateGpm);

// Removes the records at flat positions `positions` (as the list was before
// the call) from the same series; undo puts every value back where it was.
// Null when no position names a record.
std::unique_ptr<ProjectChange> RemoveScheduleRecords(Project& project, int site,
                                                     const std::vector<int>& positions);

// Writes `value` as record `index`'s rate or length. Null when the record
// already holds it or there is no such record.
std::unique_ptr<ProjectChange> ChangeScheduleValue(Project& project, int site, int item, int index,
                                                   double value);

// Appends a well as Project::AddSite does, with its record series left as
// empty lists (no time scale), the way a project file of the Original mode
// reads them; undo removes it again.
std::unique_ptr<ProjectChange> AddScheduleSite(Project& project, const std::string& name,
                                               const std::string& description);

}  // namespace ruvola
