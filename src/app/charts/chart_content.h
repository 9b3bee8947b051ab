#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace quarnet {

// What one chart window shows: a copy of the data taken when the chart was
// asked for, with its texts and the few choices that change its look. The
// plot commands fill it; the chart window (GraphDlg) only reads it, except
// for the titles and axis range that a user's chart settings replace.
//
// Points are in time order; point i of every series shares the horizontal
// position i and the label i.
struct ChartContent {
    // A value-axis bound at or below this is not set: the data decide it.
    static constexpr double kUnsetBound = -10000.0;

    // Graph types: 3 draws plain lines (the Modified-mode charts); 6, the
    // default, draws lines with a marker on every point while the points are
    // few enough to tell apart (the Original-mode depletion charts). The
    // styles are carried for the callers that set them and change nothing.
    static constexpr int kLineGraph = 3;
    static constexpr int kMarkedLineGraph = 6;

    std::vector<std::vector<double>> data;  // [series][point]
    QStringList legendTexts;                // one per series
    // Horizontal-axis labels, one per point. With none the points are
    // numbered from 1.
    QStringList labels;
    QString windowTitle;
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    // Base name of the chart-settings file (name + ".gsp"); empty: none.
    QString name;
    int graphType = kMarkedLineGraph;
    int graphStyle = 5;
    double valueMin = kUnsetBound;
    double valueMax = kUnsetBound;
    // Horizontal labels written upright, reading from the bottom.
    bool labelStyleSet = false;
    // Every n-th label and tick is shown; 0: chosen from the point count.
    int labelInterval = 0;

    int SetCount() const { return static_cast<int>(data.size()); }
    int PointCount() const { return data.empty() ? 0 : static_cast<int>(data.front().size()); }

    // Makes room for `sets` series of `points` zeros, `sets` empty legend
    // texts and `labelCount` empty labels.
    void Init(int sets, int points, int labelCount);

    // The label of point `point`: its own label, or its number from 1 when
    // the chart has no labels.
    QString LabelOf(int point) const;

    // Whether the chart shows one series in the lines-only graph: its legend
    // text then goes into the graph title instead of a legend.
    bool SingleLineSeries() const { return graphType == kLineGraph && SetCount() == 1; }
    // The graph title as shown: for a single line series, the title followed
    // by " -- " and the series' legend text.
    QString ShownGraphTitle() const;
};

// The smallest and largest value over every series and point, starting from
// 10000 and -10000; a positive smallest value below a larger largest one
// becomes 0, so the axis of positive data starts at 0.
std::pair<double, double> DataExtent(const ChartContent& content);

// The value axis: each bound that is set, else the data extent's. A range
// without width (all values equal) is widened by 1 on each side so that the
// lines can be drawn.
std::pair<double, double> ValueAxisRange(const ChartContent& content);

// The distance between value-axis ticks for a range `span` wide shown with
// about `ticks` ticks: 1, 2 or 5 times a power of ten, so that the ticks
// fall on round numbers (counted from 0). 1 for a span that is not positive.
double NiceTickInterval(double span, int ticks);

// Grid lines: 1 (horizontal lines only) for more than 60 points, else 3
// (horizontal and vertical).
int GridStyleFor(int pointCount);

// The label interval chosen for a whole chart: every (points / 50 + 1)-th.
int DefaultLabelInterval(int pointCount);

// A zoom on the horizontal axis, from point `first` to point `last`;
// first == last == 0 is the whole chart.
struct ZoomRange {
    int first = 0;
    int last = 0;
    int labelInterval = 1;  // labels and ticks shown
    bool IsZoomed() const { return first != 0 || last != 0; }
    friend bool operator==(const ZoomRange&, const ZoomRange&) = default;
};

// The zoom of a drag from horizontal data position `start` to `end` (point
// positions, fractions allowed) over a chart of `pointCount` points: from the
// smaller to the larger, each rounded to the nearest point and kept inside
// the chart, with a label every (last - first + 1) / 20 points. A drag that
// starts and ends at the same point undoes the zoom (labels every points /
// 20). An interval below 1 becomes 1.
ZoomRange ZoomFromDrag(double start, double end, int pointCount);

}  // namespace quarnet
