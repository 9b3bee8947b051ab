#include "project/item_values.h"

#include <algorithm>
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
        std::vector<float>& row = stored.years[static_cast<std::size_t>(y)];
        const std::size_t length = std::min(row.size(), values.size() - i);
        if (stored.writeOnlyIfMissing) {
            // Through the raw write, so that the item keeps its rule.
            for (std::size_t p = 0; p < length; ++p, ++i)
                stored.WriteRaw(y, static_cast<int>(p), values[i]);
            continue;
        }
        // A whole row at once, as the raw write stores each value; the
        // average row is then stale.
        for (std::size_t p = 0; p < length; ++p, ++i)
            row[p] = static_cast<float>(values[i]);
        if (length > 0) stored.dirty = true;
    }
    return static_cast<int>(i);
}

}  // namespace ruvola
