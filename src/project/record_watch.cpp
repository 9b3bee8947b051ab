/*
 * Copies chosen record years of one site and, after an edit, turns the differences into a change
 * that can be undone and redone. Watch has to run before the edit; afterwards WroteNonFinite
 * inspects the result, and either Restore puts the copies back or Finish builds the change. These
 * methods share the list of copied rows, which Finish empties. The change holds single values by
 * position and writes them directly into the site's series.
 */
#include "project/record_watch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ruvola {

namespace {

// Pumping leaves the switch for the last return, which gives the function a result on every path.
TimeData& SeriesOf(Site& site, RecordSeriesId id) {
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
    // Each index is checked again on every undo and redo, so a value whose place no longer exists
    // is skipped rather than written out of bounds.
    void Write(Project& project, const Value& v, float value) const {
        if (!IsSiteIndex(project, site_)) return;
        TimeData& series = SeriesOf(project.sites[static_cast<size_t>(site_)], v.series);
        if (v.item < 0 || v.item >= series.ItemCount()) return;
        TimeDataItem& item = series.Item(v.item);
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

}  // namespace

struct RecordWatch::Row {
    RecordSeriesId series;
    int item;
    int yearIndex;
    std::vector<float> values;
};

RecordWatch::RecordWatch(Project& project, int site) : project_(project), site_(site) {}

RecordWatch::~RecordWatch() = default;

void RecordWatch::Watch(RecordSeriesId series, int item, int calendarYear) {
    if (!IsSiteIndex(project_, site_)) return;
    TimeData& data = SeriesOf(project_.sites[static_cast<size_t>(site_)], series);
    if (item < 0 || item >= data.ItemCount()) return;
    const TimeDataItem& it = data.Item(item);
    // Years are stored from the item's first year on: with firstYear 1990, calendar year 1993
    // gives index 3.
    const int y = calendarYear - it.firstYear;
    if (y < 0 || y >= it.YearCount()) return;
    // The first copy of a year must stand, since a second one taken after a write would record the
    // new values as the old.
    for (const Row& row : rows_) {
        if (row.series == series && row.item == item && row.yearIndex == y) return;
    }
    rows_.push_back({series, item, y, it.years[static_cast<size_t>(y)]});
}

bool RecordWatch::WroteNonFinite() const {
    if (!IsSiteIndex(project_, site_)) return false;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    for (const Row& row : rows_) {
        const TimeDataItem& item = SeriesOf(site, row.series).Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        for (float v : item.years[static_cast<size_t>(row.yearIndex)]) {
            if (!std::isfinite(v)) return true;
        }
    }
    return false;
}

void RecordWatch::Restore() {
    if (!IsSiteIndex(project_, site_)) return;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    for (const Row& row : rows_) {
        TimeDataItem& item = SeriesOf(site, row.series).Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        item.years[static_cast<size_t>(row.yearIndex)] = row.values;
        item.dirty = true;
    }
}

std::unique_ptr<ProjectChange> RecordWatch::Finish() {
    if (!IsSiteIndex(project_, site_)) return nullptr;
    Site& site = project_.sites[static_cast<size_t>(site_)];
    std::vector<RecordValuesChange::Value> changed;
    for (const Row& row : rows_) {
        TimeData& data = SeriesOf(site, row.series);
        const TimeDataItem& item = data.Item(row.item);
        if (row.yearIndex >= item.YearCount()) continue;
        const std::vector<float>& now = item.years[static_cast<size_t>(row.yearIndex)];
        // Only positions present in both the copy and the current year are compared, so a change
        // in the year's length is not recorded.
        const size_t n = std::min(now.size(), row.values.size());
        for (size_t p = 0; p < n; ++p) {
            // The comparison is exact: a copy of 1, 2, 3 against 1, 5, 3 now yields one entry,
            // position 1 with before 2 and after 5.
            if (now[p] != row.values[p]) {
                changed.push_back({row.series, row.item, row.yearIndex, static_cast<int>(p),
                                   row.values[p], now[p]});
            }
        }
    }
    // With the copies gone, a later Restore does nothing and the watch can take new years.
    rows_.clear();
    if (changed.empty()) return nullptr;
    return std::make_unique<RecordValuesChange>(site_, std::move(changed));
}

}  // namespace ruvola
