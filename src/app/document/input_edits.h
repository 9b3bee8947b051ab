#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "document/document_edit.h"
#include "project/custom_output_list.h"
#include "project/project.h"

namespace quarnet {

// The steps the input page and its dialogs put on the document's undo stack.
// A step is made of changes that the page has already made to the project;
// each change keeps only what it needs to go back and forth (a field's two
// values, the record values that changed, a removed site), never a copy of a
// whole site or project.

// One reversible change to a project. Undo and Redo are called alternately,
// Undo first, each on the project as the other left it.
class ProjectChange {
  public:
    virtual ~ProjectChange() = default;
    virtual void Undo(ruvola::Project& project) = 0;
    virtual void Redo(ruvola::Project& project) = 0;
};

using ProjectChanges = std::vector<std::unique_ptr<ProjectChange>>;

// A step of changes already made: pushing it changes nothing; undo takes the
// changes back in reverse order, redo makes them again in order. The
// document's windows refresh after each undo and redo.
class InputEdit : public DocumentEdit {
  public:
    InputEdit(CQuorrelDoc& doc, const QString& text, ProjectChanges changes);
    ~InputEdit() override;

    int ChangeCount() const { return static_cast<int>(changes_.size()); }

  protected:
    void Apply(bool forward) override;

  private:
    ProjectChanges changes_;
    bool first_ = true;
};

// A field of a site, by pointer to member: name, description, boundary
// condition, a parameter, the partial-stream flag.
template <class T>
class SiteFieldChange : public ProjectChange {
  public:
    SiteFieldChange(int site, T ruvola::Site::*field, T before, T after)
        : site_(site), field_(field), before_(std::move(before)), after_(std::move(after)) {}
    void Undo(ruvola::Project& project) override { Set(project, before_); }
    void Redo(ruvola::Project& project) override { Set(project, after_); }

  private:
    void Set(ruvola::Project& project, const T& value) {
        if (site_ >= 0 && site_ < static_cast<int>(project.sites.size()))
            project.sites[static_cast<size_t>(site_)].*field_ = value;
    }

    int site_;
    T ruvola::Site::*field_;
    T before_;
    T after_;
};

// Changes a field of site `site` to `value` and returns the change, or null
// when the field already holds the value.
template <class T>
std::unique_ptr<ProjectChange> ChangeSiteField(ruvola::Project& project, int site,
                                               T ruvola::Site::*field, T value) {
    T& current = project.sites.at(static_cast<size_t>(site)).*field;
    if (current == value) return nullptr;
    auto change = std::make_unique<SiteFieldChange<T>>(site, field, current, value);
    current = std::move(value);
    return change;
}

// Sets the site's flag of output column `column` (growing its list of flags
// when it is short). Null when the flag already has the value.
std::unique_ptr<ProjectChange> ChangeOutputFlag(ruvola::Project& project, int site, int column,
                                                bool value);

// Gives the site another pumping type (Site::SetPumpingType, which retypes
// the records of the new type); undo puts that series back as it was.
std::unique_ptr<ProjectChange> ChangePumpingType(ruvola::Project& project, int site,
                                                 ruvola::PumpingType type);

// The record series of a site, as a change names them.
enum class RecordSeriesId { Pumping, Well, Recharge };

// Watches the stored years of a site's records that an edit may write to,
// and afterwards keeps only the values that changed.
class RecordWatch {
  public:
    RecordWatch(ruvola::Project& project, int site);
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
    ruvola::Project& project_;
    int site_;
    std::vector<Row> rows_;
};

// Appends a new site as Project::AddSite does; undo removes it again.
std::unique_ptr<ProjectChange> AddSite(ruvola::Project& project, const std::string& name,
                                       const std::string& description);

// Removes site `index`, keeping it to put back on undo.
std::unique_ptr<ProjectChange> RemoveSite(ruvola::Project& project, int index);

// Replaces the output columns and gives every site one flag per column
// (flags added are off); undo gives the columns and every site's flags back.
std::unique_ptr<ProjectChange> ChangeCustomOutputs(ruvola::Project& project,
                                                   const ruvola::CustomOutputList& columns);

// Replaces the site's unit response functions. Null when both are the same.
std::unique_ptr<ProjectChange> ChangeUrfs(ruvola::Project& project, int site,
                                          std::vector<double> daily, std::vector<double> monthly);

// The run window and the ignore date of a project.
struct RunPeriod {
    int runStartYear = 0;
    int runStartMonth = 0;
    int runEndYear = 0;
    bool useRunIgnoreYear = false;
    int runIgnoreMonth = 11;
    int runIgnoreYear = 0;

    static RunPeriod Of(const ruvola::Project& project);
    void ApplyTo(ruvola::Project& project) const;
    friend bool operator==(const RunPeriod&, const RunPeriod&) = default;
};

// Gives the project the run period `period` and, with `refit`, fits every
// site's results to the new run window; undo gives back the period and the
// result years the refit dropped. Null when nothing changes.
std::unique_ptr<ProjectChange> ChangeRunPeriod(ruvola::Project& project, const RunPeriod& period,
                                               bool refit);

}  // namespace quarnet
