/*
 * Thins a stretch of a long series to at most two points per pixel column plus its two end points,
 * in a single pass.
 */
#include "charts/series_decimation.h"

#include <algorithm>

namespace quarnet {

QList<QPointF> DecimatedPoints(const std::vector<double>& values, int first, int last,
                               int columns) {
    QList<QPointF> points;
    if (values.empty()) return points;
    // first is clamped before last, whose lower limit it is, so the range always holds at least
    // one point.
    first = std::clamp(first, 0, static_cast<int>(values.size()) - 1);
    last = std::clamp(last, first, static_cast<int>(values.size()) - 1);
    const long long count = static_cast<long long>(last) - first + 1;
    columns = std::max(columns, 1);
    const auto at = [&](int i) { return QPointF(i, values[static_cast<size_t>(i)]); };

    if (count <= 2LL * columns) {
        points.reserve(static_cast<qsizetype>(count));
        for (int i = first; i <= last; ++i)
            points << at(i);
        return points;
    }

    points.reserve(2 * columns + 2);
    points << at(first);
    int start = first + 1;
    // The end points are added separately, so the columns share only the points between them. For
    // points 0 to 11 and 2 columns, the shares are 1 to 5 and 6 to 10.
    for (int c = 0; c < columns && start < last; ++c) {
        // Column c holds the points up to the end of its share of the range.
        const int end =
            std::min(static_cast<int>(first + 1 + (count - 2) * (c + 1) / columns) - 1, last - 1);
        if (end < start) continue;
        int lo = start;
        int hi = start;
        for (int i = start + 1; i <= end; ++i) {
            const double v = values[static_cast<size_t>(i)];
            if (v < values[static_cast<size_t>(lo)]) lo = i;
            if (v > values[static_cast<size_t>(hi)]) hi = i;
        }
        points << at(std::min(lo, hi));
        // A flat column adds one point; otherwise the lower index goes first, so x never runs
        // backwards.
        if (hi != lo) points << at(std::max(lo, hi));
        start = end + 1;
    }
    points << at(last);
    return points;
}

}  // namespace quarnet
