#include "document/input_edits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/quorrel_doc.h"
#include "engine/output_window.h"
#include "engine/run_window.h"

namespace quarnet {

using ruvola::Project;
using ruvola::Site;

namespace {

bool IsSite(const Project& project, int site) {
    return site >= 0 && site < static_cast<int>(project.sites.size());
}

ruvola::TimeData& SeriesOf(Site& site, RecordSeriesId id) {
    switch (id) {
        case RecordSeriesId::Well:
            return site.wellRecords;
        case RecordSeriesId::Recharge:
            return site.rechargeRecords;
        case RecordSeriesId::Pumping:
            break;
    }
    return site.pumpingRecords;
}

class OutputFlagChange : public ProjectChange {
  public:
    OutputFlagChange(int site, int column, bool before, bool after)
        : site_(site), column_(column), before_(before), after_(after) {}
    void Undo(Project& project) override { Set(project, before_); }
    void Redo(Project& project) override { Set(project, after_); }

    static void Set(Project& project, int site, int column, bool value) {
        if (!IsSite(project, site) || column < 0) return;
        std::vector<bool>& flags = project.sites[static_cast<size_t>(site)].showInOutput;
        if (static_cast<int>(flags.size()) <= column) flags.resize(static_cast<size_t>(column) + 1);
        flags[static_cast<size_t>(column)] = value;
    }

  private:
    void Set(Project& project, bool value) const { Set(project, site_, column_, value); }

    int site_;
    int column_;
    bool before_;
    bool after_;
};

class PumpingTypeChange : public ProjectChange {
  public:
    PumpingTypeChange(int site, const Site& before, ruvola::PumpingType after)
        : site_(site), before_(before.pumpingType), after_(after) {
        // Setting a type retypes and resizes that type's records: keep them
        // as they are. The other type's records are left alone.
        if (after == ruvola::PumpingType::Recharge) {
            recharge_ = before.rechargeRecords;
        } else {
            well_ = before.wellRecords;
        }
    }
    void Undo(Project& project) override {
        if (!IsSite(project, site_)) return;
        Site& site = project.sites[static_cast<size_t>(site_)];
        if (after_ == ruvola::PumpingType::Recharge) {
            site.rechargeRecords = recharge_;
        } else {
            site.wellRecords = well_;
        }
        site.pumpingType = before_;
    }
    void Redo(Project& project) override {
        if (IsSite(project, site_))
            project.sites[static_cast<size_t>(site_)].SetPumpingType(after_);
    }

  private:
    int site_;
    ruvola::PumpingType before_;
    ruvola::PumpingType after_;
    ruvola::WellPumpingTD well_;
    ruvola::RechargeTD recharge_;
};

// Record values that an edit changed, by stored position.
class RecordValuesChange : public ProjectChange {
  public:
    struct Value {
        RecordSeriesId series;
        int item;
        int yearIndex;
        int position;
        float before;
        float after;
    };

    RecordValuesChange(int site, std::vector<Value> values)
        : site_(site), values_(std::move(values)) {}
    void Undo(Project& project) override {
        for (auto it = values_.rbegin(); it != values_.rend(); ++it)
            Write(project, *it, it->before);
    }
    void Redo(Project& project) override {
        for (const Value& v : values_)
            Write(project, v, v.after);
    }

  private:
    void Write(Project& project, const Value& v, float value) const {
        if (!IsSite(project, site_)) return;
        ruvola::TimeData& series = SeriesOf(project.sites[static_cast<size_t>(site_)], v.series);
        if (v.item < 0 || v.item >= series.ItemCount()) return;
        ruvola::TimeDataItem& item = series.Item(v.item);
        if (v.yearIndex < 0 || v.yearIndex >= item.YearCount()) return;
        std::vector<float>& row = item.years[static_cast<size_t>(v.yearIndex)];
        if (v.position < 0 || v.position >= static_cast<int>(row.size())) return;
        // Straight into the store: a write-only-if-missing item must still
        // take back its old value.
        row[static_cast<size_t>(v.position)] = value;
        item.dirty = true;
    }

    int site_;
    std::vector<Value> values_;
};

class AddSiteChange : public ProjectChange {
  public:
    AddSiteChange(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}
    void Undo(Project& project) override {
        if (!project.sites.empty()) project.sites.pop_back();
    }
    void Redo(Project& project) override { project.AddSite(name_, description_); }

  private:
    std::string name_;
    std::string description_;
};

class RemoveSiteChange : public ProjectChange {
  public:
    RemoveSiteChange(int index, Site site) : index_(index), site_(std::move(site)) {}
    void Undo(Project& project) override {
        const auto at = std::min(static_cast<size_t>(index_), project.sites.size());
        project.sites.insert(project.sites.begin() + static_cast<std::ptrdiff_t>(at),
                             std::move(site_));
    }
    void Redo(Project& project) override {
        if (!IsSite(project, index_)) return;
        const auto at = project.sites.begin() + index_;
        site_ = std::move(*at);
        project.sites.erase(at);
    }

  private:
    int index_;
    Site site_;
};

void FitFlags(Project& project) {
    const auto count = static_cast<size_t>(project.customOutputs.Count());
    for (Site& site : project.sites)
        site.showInOutput.resize(count, false);
}

class CustomOutputsChange : public ProjectChange {
  public:
    CustomOutputsChange(const Project& project, ruvola::CustomOutputList after)
        : before_(project.customOutputs), after_(std::move(after)) {
        flags_.reserve(project.sites.size());
        for (const Site& site : project.sites)
            flags_.push_back(site.showInOutput);
    }
    void Undo(Project& project) override {
        project.customOutputs = before_;
        for (size_t i = 0; i < project.sites.size() && i < flags_.size(); ++i)
            project.sites[i].showInOutput = flags_[i];
    }
    void Redo(Project& project) override {
        project.customOutputs = after_;
        FitFlags(project);
    }

  private:
    ruvola::CustomOutputList before_;
    ruvola::CustomOutputList after_;
    std::vector<std::vector<bool>> flags_;
};

class UrfChange : public ProjectChange {
  public:
    UrfChange(int site, const Site& before, std::vector<double> daily, std::vector<double> monthly)
        : site_(site),
          dailyBefore_(before.dailyUrf),
          monthlyBefore_(before.monthlyUrf),
          dailyAfter_(std::move(daily)),
          monthlyAfter_(std::move(monthly)) {}
    void Undo(Project& project) override { Set(project, dailyBefore_, monthlyBefore_); }
    void Redo(Project& project) override { Set(project, dailyAfter_, monthlyAfter_); }

  private:
    void Set(Project& project, const std::vector<double>& daily,
             const std::vector<double>& monthly) const {
        if (!IsSite(project, site_)) return;
        Site& site = project.sites[static_cast<size_t>(site_)];
        site.dailyUrf = daily;
        site.monthlyUrf = monthly;
    }

    int site_;
    std::vector<double> dailyBefore_;
    std::vector<double> monthlyBefore_;
    std::vector<double> dailyAfter_;
    std::vector<double> monthlyAfter_;
};

// The years of a site's results that a refit dropped, per item, and the
// years each item held before it.
struct KeptResults {
    struct Item {
        int firstYear = 0;
        int yearCount = 0;
        std::vector<std::pair<int, std::vector<float>>> dropped;  // calendar year, values
    };
    std::vector<Item> items;
};

class RunPeriodChange : public ProjectChange {
  public:
    RunPeriodChange(const RunPeriod& before, const RunPeriod& after, bool refit)
        : before_(before), after_(after), refit_(refit) {}

    // Refits every site's results, keeping what falls outside the new window.
    void RefitKeeping(Project& project) {
        const ruvola::RunWindowDates window = ruvola::RunWindow(project);
        const int first = window.start.year;
        const int last = window.endYear;
        kept_.clear();
        kept_.reserve(project.sites.size());
        for (const Site& site : project.sites) {
            KeptResults results;
            for (int k = 0; k < site.output.ItemCount(); ++k) {
                const ruvola::TimeDataItem& item = site.output.Item(k);
                KeptResults::Item kept{item.firstYear, item.YearCount(), {}};
                for (int y = 0; y < item.YearCount(); ++y) {
                    const int year = item.firstYear + y;
                    if (year < first || year > last) {
                        kept.dropped.emplace_back(year, item.years[static_cast<size_t>(y)]);
                    }
                }
                results.items.push_back(std::move(kept));
            }
            kept_.push_back(std::move(results));
        }
        ruvola::FitOutputsToRunWindow(project);
    }

    void Undo(Project& project) override {
        before_.ApplyTo(project);
        if (!refit_) return;
        for (size_t s = 0; s < project.sites.size() && s < kept_.size(); ++s) {
            ruvola::OutputDataTD& output = project.sites[s].output;
            const KeptResults& results = kept_[s];
            for (int k = 0; k < output.ItemCount() && k < static_cast<int>(results.items.size());
                 ++k) {
                const KeptResults::Item& kept = results.items[static_cast<size_t>(k)];
                ruvola::TimeDataItem& item = output.Item(k);
                item.Resize(kept.firstYear, kept.firstYear + kept.yearCount - 1);
                for (const auto& [year, values] : kept.dropped) {
                    const int y = year - item.firstYear;
                    if (y >= 0 && y < item.YearCount()) item.years[static_cast<size_t>(y)] = values;
                }
                item.dirty = true;
            }
        }
    }

    void Redo(Project& project) override {
        after_.ApplyTo(project);
        if (refit_) ruvola::FitOutputsToRunWindow(project);
    }

  private:
    RunPeriod before_;
    RunPeriod after_;
    bool refit_;
    std::vector<KeptResults> kept_;
};

}  // namespace

// ---- the step --------------------------------------------------------------

InputEdit::InputEdit(CQuorrelDoc& doc, const QString& text, ProjectChanges changes)
    : DocumentEdit(doc, text, UpdateHint::RefreshAll, /*shownAlready=*/true),
      changes_(std::move(changes)) {}

InputEdit::~InputEdit() = default;

void InputEdit::Apply(bool forward) {
    // Pushing runs the first redo; the project holds the changes already.
    if (forward && first_) {
        first_ = false;
        return;
    }
    Project& project = Document().GetProject();
    if (forward) {
        for (const auto& change : changes_)
            change->Redo(project);
    } else {
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            (*it)->Undo(project);
    }
}

// ---- changes ---------------------------------------------------------------

std::unique_ptr<ProjectChange> ChangeOutputFlag(Project& project, int site, int column,
                                                bool value) {
    const std::vector<bool>& flags = project.sites.at(static_cast<size_t>(site)).showInOutput;
    const bool current = column >= 0 && column < static_cast<int>(flags.size()) &&
                         flags[static_cast<size_t>(column)];
    const bool present = column >= 0 && column < static_cast<int>(flags.size());
    if (present && current == value) return nullptr;
    auto change = std::make_unique<OutputFlagChange>(site, column, current, value);
    OutputFlagChange::Set(project, site, column, value);
    return change;
}

std::unique_ptr<ProjectChange> ChangePumpingType(Project& project, int site,
                                                 ruvola::PumpingType type) {
    Site& s = project.sites.at(static_cast<size_t>(site));
    auto change = std::make_unique<PumpingTypeChange>(site, s, type);
    s.SetPumpingType(type);
    return change;
}

struct RecordWatch::Row {
    RecordSeriesId series;
    int item;
    int yearIndex;
    std::vector<float> values;
};

RecordWatch::RecordWatch(Project& project, int site) : project_(project), site_(site) {}

RecordWatch::~RecordWatch() = default;

void RecordWatch::Watch(RecordSeriesId series, int item, int calendarYear) {
    if (!IsSite(project_, site_)) return;
    ruvola::TimeData& data = SeriesOf(project_.sites[static_cast<size_t>(site_)], series);
    if (item < 0 || item >= data.ItemCount()) return;
    const ruvola::TimeDataItem& it = data.Item(item);
    const int y = calendarYear - it.firstYear;
    if (y < 0 || y >= it.YearCount()) return;
    for (const Row& row : rows_) {
        if (row.series == series && row.item == item && row.yearIndex == y) return;
    }
    rows_.push_back({series, item, y, it.years[static_cast<size_t>(y)]});
}

bool RecordWatch::WroteNonFinite() const {
    if (!IsSite(project_, site_)) return false;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    for (const Row& row : rows_) {
        const ruvola::TimeDataItem& item = SeriesOf(site, row.series).Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        for (float v : item.years[static_cast<size_t>(row.yearIndex)]) {
            if (!std::isfinite(v)) return true;
        }
    }
    return false;
}

void RecordWatch::Restore() {
    if (!IsSite(project_, site_)) return;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    for (const Row& row : rows_) {
        ruvola::TimeDataItem& item = SeriesOf(site, row.series).Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        item.years[static_cast<size_t>(row.yearIndex)] = row.values;
        item.dirty = true;
    }
}

std::unique_ptr<ProjectChange> RecordWatch::Finish() {
    if (!IsSite(project_, site_)) return nullptr;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    std::vector<RecordValuesChange::Value> changed;
    for (const Row& row : rows_) {
        ruvola::TimeData& data = SeriesOf(site, row.series);
        const ruvola::TimeDataItem& item = data.Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        const std::vector<float>& now = item.years[static_cast<size_t>(row.yearIndex)];
        const size_t n = std::min(now.size(), row.values.size());
        for (size_t p = 0; p < n; ++p) {
            if (now[p] != row.values[p]) {
                changed.push_back({row.series, row.item, row.yearIndex, static_cast<int>(p),
                                   row.values[p], now[p]});
            }
        }
    }
    rows_.clear();
    if (changed.empty()) return nullptr;
    return std::make_unique<RecordValuesChange>(site_, std::move(changed));
}

std::unique_ptr<ProjectChange> AddSite(Project& project, const std::string& name,
                                       const std::string& description) {
    project.AddSite(name, description);
    return std::make_unique<AddSiteChange>(name, description);
}

std::unique_ptr<ProjectChange> RemoveSite(Project& project, int index) {
    if (!IsSite(project, index)) return nullptr;
    const auto at = project.sites.begin() + index;
    Site site = std::move(*at);
    project.sites.erase(at);
    return std::make_unique<RemoveSiteChange>(index, std::move(site));
}

std::unique_ptr<ProjectChange> ChangeCustomOutputs(Project& project,
                                                   const ruvola::CustomOutputList& columns) {
    auto change = std::make_unique<CustomOutputsChange>(project, columns);
    project.customOutputs = columns;
    FitFlags(project);
    return change;
}

std::unique_ptr<ProjectChange> ChangeUrfs(Project& project, int site, std::vector<double> daily,
                                          std::vector<double> monthly) {
    Site& s = project.sites.at(static_cast<size_t>(site));
    if (s.dailyUrf == daily && s.monthlyUrf == monthly) return nullptr;
    auto change = std::make_unique<UrfChange>(site, s, daily, monthly);
    s.dailyUrf = std::move(daily);
    s.monthlyUrf = std::move(monthly);
    return change;
}

RunPeriod RunPeriod::Of(const Project& project) {
    return {project.runStartYear,     project.runStartMonth,  project.runEndYear,
            project.useRunIgnoreYear, project.runIgnoreMonth, project.runIgnoreYear};
}

void RunPeriod::ApplyTo(Project& project) const {
    project.runStartYear = runStartYear;
    project.runStartMonth = runStartMonth;
    project.runEndYear = runEndYear;
    project.useRunIgnoreYear = useRunIgnoreYear;
    project.runIgnoreMonth = runIgnoreMonth;
    project.runIgnoreYear = runIgnoreYear;
}

std::unique_ptr<ProjectChange> ChangeRunPeriod(Project& project, const RunPeriod& period,
                                               bool refit) {
    const RunPeriod before = RunPeriod::Of(project);
    if (before == period) return nullptr;
    auto change = std::make_unique<RunPeriodChange>(before, period, refit);
    period.ApplyTo(project);
    if (refit) change->RefitKeeping(project);
    return change;
}

}  // namespace quarnet
