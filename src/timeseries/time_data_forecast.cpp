// Resizing a series to a new period and synthesizing the added years from
// chosen historical years (the forecast modes None, Average, SingleYear and
// Cycle).

#include <algorithm>
#include <vector>

#include "timeseries/number_format.h"
#include "timeseries/time_data.h"

namespace ruvola {

namespace {

// Gathers a sum and a count of the non-missing source values for one target
// position. Sources outside the stored years contribute nothing.
struct Gatherer {
    const TimeDataItem& item;
    YearType yearType;
    ValueKind kind;
    double sum = 0.0;
    int count = 0;

    void Add(int sourceLabel, int m, int d) {
        double v = item.missingValue;
        try {
            v = item.GetByIndex(yearType, kind, sourceLabel - item.firstYear, m, d);
        } catch (const DataError&) {
            return;
        }
        if (item.IsMissing(static_cast<float>(v))) return;
        sum += v;
        ++count;
    }

    // A day of a daily item. February's last days follow the leap years of
    // target and source: a common source's 28th also serves a leap target's
    // 29th, and a leap source's 28th and 29th both serve a common target's
    // 28th. Day index 28 is never read by its own position from a common
    // source.
    void AddDay(int targetLabel, int sourceLabel, int m, int d) {
        if (CalendarMonth(m, yearType) != 1 || d < 27) {
            Add(sourceLabel, m, d);
            return;
        }
        const bool targetLeap = IsLeapYear(CalendarYearOfMonth(m, targetLabel, yearType));
        const bool sourceLeap = IsLeapYear(CalendarYearOfMonth(m, sourceLabel, yearType));
        if (d == 27) {
            Add(sourceLabel, m, 27);
            if (sourceLeap && !targetLeap) Add(sourceLabel, m, 28);
        } else {
            Add(sourceLabel, m, sourceLeap ? 28 : 27);
        }
    }
};

struct FillSettings {
    YearType yearType;
    ForecastMode mode;
    const std::vector<int>* sources;
    const std::array<double, 12>* multipliers;
    int precision;
};

// The source years one target year draws on.
std::vector<int> SourcesFor(const FillSettings& s, int targetLabel, int passFirst) {
    const std::vector<int>& all = *s.sources;
    if (all.empty()) return {};
    switch (s.mode) {
        case ForecastMode::Average:
            return all;
        case ForecastMode::SingleYear:
            return {all.front()};
        case ForecastMode::Cycle: {
            const int n = static_cast<int>(all.size());
            const int k = ((targetLabel - passFirst) % n + n) % n;
            return {all[static_cast<size_t>(k)]};
        }
        default:
            return {};
    }
}

// Fills the year labels first..last of one item (a cycle counts from
// `first`); labels outside the new period lo..hi are not visited. `postEnd`
// applies the multipliers. Positions whose calendar year is not stored (the
// opening months of a water year before the first stored year) are skipped.
void FillPass(TimeDataItem& item, const FillSettings& s, int first, int last, int lo, int hi,
              bool postEnd) {
    const ValueKind kind = KindOf(item.timeType);
    for (int label = std::max(first, lo); label <= std::min(last, hi); ++label) {
        const std::vector<int> sources = SourcesFor(s, label, first);
        auto write = [&](int m, int d, const Gatherer& g) {
            const int storedYear = m < 0 ? label : CalendarYearOfMonth(m, label, s.yearType);
            const int storedIndex = storedYear - item.firstYear;
            if (storedIndex < 0 || storedIndex >= item.YearCount()) return;
            double value = g.count > 0 ? g.sum / g.count : 0.0;
            if (postEnd && s.multipliers && m >= 0) {
                value *= (*s.multipliers)[static_cast<size_t>(CalendarMonth(m, s.yearType))];
            }
            if (s.precision >= 0) value = RoundToDigits(value, s.precision);
            item.SetByIndex(s.yearType, value, label - item.firstYear, m, d);
        };
        if (item.timeType == TimeType::Annual) {
            Gatherer g{item, s.yearType, kind};
            for (int source : sources)
                g.Add(source, -1, -1);
            write(-1, -1, g);
            continue;
        }
        for (int m = 0; m < 12; ++m) {
            if (item.timeType == TimeType::Monthly) {
                Gatherer g{item, s.yearType, kind};
                for (int source : sources)
                    g.Add(source, m, -1);
                write(m, -1, g);
                continue;
            }
            const int days = DaysInMonth(m, label, s.yearType);
            for (int d = 0; d < days; ++d) {
                Gatherer g{item, s.yearType, kind};
                for (int source : sources)
                    g.AddDay(label, source, m, d);
                write(m, d, g);
            }
        }
    }
}

}  // namespace

void TimeData::Forecast(YearType yearType, int firstYear, int lastYear, ForecastMode mode,
                        const std::vector<int>* sources, const std::array<double, 12>* multipliers,
                        int precision) {
    if (YearCount() == 0) {
        SetYears(lastYear < firstYear ? 0 : lastYear - firstYear + 1, firstYear);
        return;
    }
    struct OldPeriod {
        int first;
        int last;
    };
    std::vector<OldPeriod> old;
    old.reserve(items_.size());
    for (TimeDataItem& item : items_) {
        old.push_back({item.firstYear, item.firstYear + item.YearCount() - 1});
        item.Resize(firstYear, lastYear);
    }
    if (!IsKnownYearType(yearType)) throw ItemError("Year type is unset");
    if (!sources) return;

    const FillSettings settings{yearType, mode, sources, multipliers, precision};
    // A water year labelled with the old first stored year opens before it,
    // so the pre-start pass of a non-calendar year type includes that label.
    const int preStartExtra = yearType == YearType::Calendar ? 0 : 1;
    for (size_t k = 0; k < items_.size(); ++k) {
        TimeDataItem& item = items_[k];
        if (item.timeType == TimeType::Unset || item.years.empty()) continue;
        FillPass(item, settings, old[k].last + 1, lastYear, firstYear, lastYear, true);
        FillPass(item, settings, firstYear, old[k].first - 1 + preStartExtra, firstYear, lastYear,
                 false);
    }
}

}  // namespace ruvola
