#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "document/document_edit.h"
#include "document/input_edits.h"

// The steps of the Original-mode input page: a well's pumping schedule is a
// list of records (a rate and a length each) held in the site's record
// series, which the page edits as one list. Like the steps of input_edits.h,
// each change is made first and keeps only what it needs to go back and
// forth: the records it removed, the value it replaced.
//
// The list is the series read flat, every stored year after the other, as
// the project file writes it and the model run reads it. A project file of
// the Original mode holds it as one stored year; a site brought over from
// the Modified mode may still hold several, so every operation here works
// on the flat positions and never assumes a single year.

namespace quarnet {

// The number of records of a site's schedule (values of its rate item).
int ScheduleRecordCount(const ruvola::Site& site);

// Record `index`'s rate (item q) or length (item delt); the missing value
// when the record has none.
double ScheduleValue(const ruvola::Site& site, int item, int index);

// Appends a record with rate `rateGpm` and no length to the pumping records
// of site `site`, to its record metadata and to its well (or recharge)
// records, keeping the lists aligned; undo removes it again.
std::unique_ptr<ProjectChange> AddScheduleRecord(ruvola::Project& project, int site,
                                                 double rateGpm);

// Removes the records at flat positions `positions` (as the list was before
// the call) from the same series; undo puts every value back where it was.
// Null when no position names a record.
std::unique_ptr<ProjectChange> RemoveScheduleRecords(ruvola::Project& project, int site,
                                                     const std::vector<int>& positions);

// Writes `value` as record `index`'s rate or length. Null when the record
// already holds it or there is no such record.
std::unique_ptr<ProjectChange> ChangeScheduleValue(ruvola::Project& project, int site, int item,
                                                   int index, double value);

// Appends a well as Project::AddSite does, with its record series left as
// empty lists (no time scale), the way a project file of the Original mode
// reads them; undo removes it again.
std::unique_ptr<ProjectChange> AddScheduleSite(ruvola::Project& project, const std::string& name,
                                               const std::string& description);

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
