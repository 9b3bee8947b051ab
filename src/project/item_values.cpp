#include "project/item_values.h"

#include <cstddef>

namespace ruvola {

std::vector<double> ItemValues(const TimeData& series, int item) {
    const TimeDataItem& stored = series.Item(item);
    std::vector<double> values;
    std::size_t count = 0;
    for (const std::vector<float>& year : stored.years)
        count += year.size();
    values.reserve(count);
    for (const std::vector<float>& year : stored.years) {
        for (const float v : year)
            values.push_back(v);
    }
    return values;
}

int WriteItemValues(TimeData& series, int item, std::span<const double> values) {
    TimeDataItem& stored = series.Item(item);
    std::size_t i = 0;
    for (int y = 0; y < stored.YearCount() && i < values.size(); ++y) {
        const int length = static_cast<int>(stored.years[static_cast<std::size_t>(y)].size());
        // Through the raw write, so the average row is marked stale and a
        // write-only-if-missing item keeps its rule.
        for (int p = 0; p < length && i < values.size(); ++p, ++i)
            stored.WriteRaw(y, p, values[i]);
    }
    return static_cast<int>(i);
}

}  // namespace ruvola
