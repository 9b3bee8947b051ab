#include "project/schedule_edits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace ruvola {

namespace {

// The series a schedule record lives in, in a fixed order: the pumping
// records, their metadata, and the well or recharge records by the type.
std::array<TimeData*, 3> RecordSeries(Site& site, PumpingType type) {
    TimeData* typed = type == PumpingType::Recharge ? static_cast<TimeData*>(&site.rechargeRecords)
                                                    : static_cast<TimeData*>(&site.wellRecords);
    return {&site.pumpingRecords, &site.recordMeta, typed};
}

// Where flat position `index` of an item is stored: its year index and the
// position in that year; false when the item holds no such value.
bool Locate(const TimeDataItem& item, int index, int& year, int& position) {
    if (index < 0) return false;
    int rest = index;
    for (int y = 0; y < item.YearCount(); ++y) {
        const int size = static_cast<int>(item.years[static_cast<size_t>(y)].size());
        if (rest < size) {
            year = y;
            position = rest;
            return true;
        }
        rest -= size;
    }
    return false;
}

// Straight into the store, as every undo write goes: the item's own write
// rules must not keep an old value from coming back.
void WriteFlat(TimeDataItem& item, int index, float value) {
    int year = 0;
    int position = 0;
    if (!Locate(item, index, year, position)) return;
    item.years[static_cast<size_t>(year)][static_cast<size_t>(position)] = value;
    item.dirty = true;
}

class AddRecordChange : public ProjectChange {
  public:
    AddRecordChange(int site, PumpingType type, double rate)
        : site_(site), type_(type), rate_(rate) {}

    // Appends the record to the last stored year of every item (a series
    // without years gets one): item 0 takes the rate, the others the
    // missing value, as TimeData::InsertValue does for a one-year list.
    void Append(Project& project) {
        if (!IsSiteIndex(project, site_)) return;
        created_.clear();
        for (TimeData* series : RecordSeries(project.sites[static_cast<size_t>(site_)], type_)) {
            for (int k = 0; k < series->ItemCount(); ++k) {
                TimeDataItem& item = series->Item(k);
                created_.push_back(item.years.empty());
                if (item.years.empty()) item.years.emplace_back();
                item.years.back().push_back(static_cast<float>(k == 0 ? rate_ : item.missingValue));
                item.dirty = true;
            }
        }
    }

    void Undo(Project& project) override {
        if (!IsSiteIndex(project, site_)) return;
        size_t n = 0;
        for (TimeData* series : RecordSeries(project.sites[static_cast<size_t>(site_)], type_)) {
            for (int k = 0; k < series->ItemCount(); ++k, ++n) {
                TimeDataItem& item = series->Item(k);
                if (item.years.empty() || item.years.back().empty()) continue;
                item.years.back().pop_back();
                if (n < created_.size() && created_[n]) item.years.pop_back();
                item.dirty = true;
            }
        }
    }

    void Redo(Project& project) override { Append(project); }

  private:
    int site_;
    PumpingType type_;
    double rate_;
    std::vector<bool> created_;  // per item, in series order: whether a year was added
};

class RemoveRecordsChange : public ProjectChange {
  public:
    RemoveRecordsChange(int site, PumpingType type, std::vector<int> positions)
        : site_(site), type_(type), positions_(std::move(positions)) {}

    // Removes the positions, highest first, keeping each value and where it
    // was stored. Returns how many records of the rate item went.
    int Remove(Project& project) {
        removed_.clear();
        if (!IsSiteIndex(project, site_)) return 0;
        int records = 0;
        int series = 0;
        for (TimeData* data : RecordSeries(project.sites[static_cast<size_t>(site_)], type_)) {
            for (int k = 0; k < data->ItemCount(); ++k) {
                TimeDataItem& item = data->Item(k);
                for (int index : positions_) {
                    int year = 0;
                    int position = 0;
                    if (!Locate(item, index, year, position)) continue;
                    std::vector<float>& row = item.years[static_cast<size_t>(year)];
                    removed_.push_back(
                        {series, k, year, position, row[static_cast<size_t>(position)]});
                    row.erase(row.begin() + position);
                    item.dirty = true;
                    if (series == 0 && k == 0) ++records;
                }
            }
            ++series;
        }
        return records;
    }

    void Undo(Project& project) override {
        if (!IsSiteIndex(project, site_)) return;
        const std::array<TimeData*, 3> all =
            RecordSeries(project.sites[static_cast<size_t>(site_)], type_);
        // Back in the reverse order of the removals: each value goes where it
        // was before the ones removed after it.
        for (auto it = removed_.rbegin(); it != removed_.rend(); ++it) {
            TimeDataItem& item = all[static_cast<size_t>(it->series)]->Item(it->item);
            if (it->year >= item.YearCount()) continue;
            std::vector<float>& row = item.years[static_cast<size_t>(it->year)];
            const size_t at = std::min(static_cast<size_t>(it->position), row.size());
            row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), it->value);
            item.dirty = true;
        }
    }

    void Redo(Project& project) override { Remove(project); }

  private:
    struct Removed {
        int series;
        int item;
        int year;
        int position;
        float value;
    };

    int site_;
    PumpingType type_;
    std::vector<int> positions_;  // highest first, no repeats
    std::vector<Removed> removed_;
};

class ScheduleValueChange : public ProjectChange {
  public:
    ScheduleValueChange(int site, int item, int index, float before, float after)
        : site_(site), item_(item), index_(index), before_(before), after_(after) {}
    void Undo(Project& project) override { Write(project, before_); }
    void Redo(Project& project) override { Write(project, after_); }

  private:
    void Write(Project& project, float value) const {
        if (!IsSiteIndex(project, site_)) return;
        PumpingRecTD& records = project.sites[static_cast<size_t>(site_)].pumpingRecords;
        if (item_ < 0 || item_ >= records.ItemCount()) return;
        WriteFlat(records.Item(item_), index_, value);
    }

    int site_;
    int item_;
    int index_;
    float before_;
    float after_;
};

// A new site's series as the project file reader leaves an Original well's:
// lists without a time scale.
void MakePlainLists(Site& site) {
    site.pumpingRecords = PumpingRecTD();
    site.recordMeta = MetaDataTD();
    site.wellRecords = WellPumpingTD();
    site.rechargeRecords = RechargeTD();
    site.output = OutputDataTD();
}

class AddScheduleSiteChange : public ProjectChange {
  public:
    AddScheduleSiteChange(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}
    void Undo(Project& project) override {
        if (!project.sites.empty()) project.sites.pop_back();
    }
    void Redo(Project& project) override { Add(project); }

    void Add(Project& project) const {
        const int index = project.AddSite(name_, description_);
        MakePlainLists(project.sites[static_cast<size_t>(index)]);
    }

  private:
    std::string name_;
    std::string description_;
};

}  // namespace

int ScheduleRecordCount(const Site& site) {
    return site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
}

double ScheduleValue(const Site& site, int item, int index) {
    const TimeDataItem& stored = site.pumpingRecords.Item(item);
    int year = 0;
    int position = 0;
    if (!Locate(stored, index, year, position)) return site.pumpingRecords.MissingValue();
    return stored.years[static_cast<size_t>(year)][static_cast<size_t>(position)];
}

std::unique_ptr<ProjectChange> AddScheduleRecord(Project& project, int site, double rateGpm) {
    if (!IsSiteIndex(project, site)) return nullptr;
    auto change = std::make_unique<AddRecordChange>(
        site, project.sites[static_cast<size_t>(site)].pumpingType, rateGpm);
    change->Append(project);
    return change;
}

std::unique_ptr<ProjectChange> RemoveScheduleRecords(Project& project, int site,
                                                     const std::vector<int>& positions) {
    if (!IsSiteIndex(project, site)) return nullptr;
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    auto change = std::make_unique<RemoveRecordsChange>(
        site, project.sites[static_cast<size_t>(site)].pumpingType, std::move(sorted));
    if (change->Remove(project) == 0) {
        change->Undo(project);  // nothing of the list went: leave no trace
        return nullptr;
    }
    return change;
}

std::unique_ptr<ProjectChange> ChangeScheduleValue(Project& project, int site, int item, int index,
                                                   double value) {
    if (!IsSiteIndex(project, site)) return nullptr;
    PumpingRecTD& records = project.sites[static_cast<size_t>(site)].pumpingRecords;
    if (item < 0 || item >= records.ItemCount()) return nullptr;
    TimeDataItem& stored = records.Item(item);
    int year = 0;
    int position = 0;
    if (!Locate(stored, index, year, position)) return nullptr;
    const float before = stored.years[static_cast<size_t>(year)][static_cast<size_t>(position)];
    records.SetValueAt(item, index, value);
    const float after = stored.years[static_cast<size_t>(year)][static_cast<size_t>(position)];
    if (after == before) return nullptr;
    return std::make_unique<ScheduleValueChange>(site, item, index, before, after);
}

std::unique_ptr<ProjectChange> AddScheduleSite(Project& project, const std::string& name,
                                               const std::string& description) {
    auto change = std::make_unique<AddScheduleSiteChange>(name, description);
    change->Add(project);
    return change;
}

}  // namespace ruvola
