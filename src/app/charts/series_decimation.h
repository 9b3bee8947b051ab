#pragma once

#include <QList>
#include <QPointF>
#include <vector>

namespace quarnet {

// The points of a line series to hand to the chart for a plot `columns`
// pixels wide: (i, values[i]) for the points `first` to `last`. When there are
// more than two points per pixel column, each column keeps only its lowest
// and its highest point, in time order, and the range's first and last
// points: a line through them covers exactly the pixels that the whole series
// would, while the chart draws a few thousand points instead of tens of
// thousands. The range is clamped to the series.
QList<QPointF> DecimatedPoints(const std::vector<double>& values, int first, int last, int columns);

}  // namespace quarnet
