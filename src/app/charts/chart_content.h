#pragma once

#include <QDate>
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
// position PositionOf(i) and the label i. A chart over dates places its
// points at their real dates (days since 1 January 1970), so that its axis can
// mark the starts of months and years; another chart places them at numbers
// (an Original-mode schedule's step times), or at 0, 1, 2, ... with a label
// each.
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
    // numbered from 1. A chart over dates or numbers labels its axis by
    // itself; its labels name the points in the read-out.
    QStringList labels;
    // The horizontal position of each point, ascending; empty: 0, 1, 2, ...
    std::vector<double> positions;
    // The positions are dates: days since 1 January 1970 (DayPosition).
    bool dateAxis = false;
    // The calendar month (1 to 12) a year begins with: year ticks of a date
    // axis fall on the first of it (November for Irrigation years, October
    // for USGS years).
    int yearStartMonth = 1;
    // The value axis of each series: 0 the left one, 1 the right one (a
    // quantity in another unit). Empty: every series on the left.
    std::vector<int> seriesAxis;
    QString windowTitle;
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    QString rightTitle;  // the right value axis, when a series uses it
    // The chart's kind, which names its settings file; empty: none.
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

    // The horizontal position of point `point`.
    double PositionOf(int point) const;
    // The point at horizontal position `x`, as a fraction between the points
    // around it (before the first or after the last point: counted on with
    // the spacing of the nearest two).
    double PointAt(double x) const;
    // The value axis series `set` is drawn against (0 left, 1 right).
    int AxisOf(int set) const;
    bool HasRightAxis() const;

    // Whether the chart shows one series in the lines-only graph: its legend
    // text then goes into the graph title instead of a legend.
    bool SingleLineSeries() const { return graphType == kLineGraph && SetCount() == 1; }
    // The graph title as shown: for a single line series, the title followed
    // by " -- " and the series' legend text.
    QString ShownGraphTitle() const;
};

// The position of `date` on a date axis: days since 1 January 1970.
double DayPosition(const QDate& date);
// The date at position `x` of a date axis (the day it falls in).
QDate DateAtPosition(double x);

// The smallest and largest value over every series and point of value axis
// `axis`, starting from 10000 and -10000; a positive smallest value below a
// larger largest one becomes 0, so the axis of positive data starts at 0.
std::pair<double, double> DataExtent(const ChartContent& content, int axis = 0);

// The left value axis: each bound that is set, else the data extent's; the
// right one from its data alone. A range without width (all values equal) is
// widened by 1 on each side so that the lines can be drawn.
std::pair<double, double> ValueAxisRange(const ChartContent& content, int axis = 0);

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

// A mark on a date axis: its position and its label.
struct DateTick {
    double position;
    QString label;
    friend bool operator==(const DateTick&, const DateTick&) = default;
};

// The marks of a date axis shown from position `from` to `to` (days since 1
// January 1970), at most `fitting` of them: on the starts of days, months or
// years, with the shortest step of 1, 2 or 7 days, 1, 2, 3 or 6 months, or 1,
// 2, 5, 10, 20, 50 or 100 years that keeps within `fitting` (month steps
// counted from `yearStartMonth`, year steps on its first day). Days are
// labelled "Jan 8 2006", months and years "Nov 2005".
std::vector<DateTick> DateTicks(double from, double to, int fitting, int yearStartMonth = 1);

}  // namespace quarnet
