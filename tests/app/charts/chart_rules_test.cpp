// The rules a chart window draws by, without a window: the data extent and
// value-axis range, grid density, label interval, zoom, the reduction of
// long series, and the chart settings file.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "charts/chart_content.h"
#include "charts/chart_settings.h"
#include "charts/series_decimation.h"

namespace quarnet {
namespace {

ChartContent WithData(std::vector<std::vector<double>> data) {
    ChartContent content;
    content.data = std::move(data);
    return content;
}

TEST(ChartRules, DataExtentAndValueAxis) {
    struct Case {
        std::vector<std::vector<double>> data;
        double min, max;  // bounds set by the caller (kUnsetBound: none)
        std::pair<double, double> extent, axis;
    };
    const double unset = ChartContent::kUnsetBound;
    const Case cases[] = {
        // Positive data starts at 0.
        {{{2, 5}, {3, 4}}, unset, unset, {0, 5}, {0, 5}},
        {{{-2, 5}}, unset, unset, {-2, 5}, {-2, 5}},
        {{{-7, -3}}, unset, unset, {-7, -3}, {-7, -3}},
        // All equal: drawn one unit either side.
        {{{0, 0, 0}}, unset, unset, {0, 0}, {-1, 1}},
        // A set bound wins; the other comes from the data.
        {{{1, 9}}, -5, unset, {0, 9}, {-5, 9}},
        {{{1, 9}}, unset, 20, {0, 9}, {0, 20}},
    };
    for (const Case& c : cases) {
        ChartContent content = WithData(c.data);
        content.valueMin = c.min;
        content.valueMax = c.max;
        EXPECT_EQ(DataExtent(content), c.extent);
        EXPECT_EQ(ValueAxisRange(content), c.axis);
    }
}

TEST(ChartRules, GridStyleAndLabelInterval) {
    EXPECT_EQ(GridStyleFor(60), 3);
    EXPECT_EQ(GridStyleFor(61), 1);
    EXPECT_EQ(DefaultLabelInterval(24), 1);
    EXPECT_EQ(DefaultLabelInterval(731), 15);
    EXPECT_EQ(DefaultLabelInterval(18262), 366);
}

TEST(ChartRules, ValueTicksFallOnRoundNumbers) {
    EXPECT_EQ(NiceTickInterval(375.5, 5), 100);  // -233.7 .. 141.8: -200, -100, 0, 100
    EXPECT_EQ(NiceTickInterval(4, 5), 1);
    EXPECT_EQ(NiceTickInterval(6, 5), 2);
    EXPECT_DOUBLE_EQ(NiceTickInterval(0.018, 5), 0.005);
    EXPECT_EQ(NiceTickInterval(0, 5), 1);
}

// A date axis marks the starts of days, months or years, as many as fit,
// counted from the year type's first month: no mark drifts off the first of
// a month however long the chart.
TEST(ChartRules, DateTicksFallOnMonthAndYearStarts) {
    const auto at = [](int y, int m, int d) { return DayPosition(QDate(y, m, d)); };
    struct Case {
        const char* name;
        double from, to;
        int fitting, yearStartMonth;
        QStringList labels;
    };
    const Case cases[] = {
        {"calendar months",
         at(2006, 1, 1),
         at(2006, 12, 1),
         20,
         1,
         {"Jan 2006", "Feb 2006", "Mar 2006", "Apr 2006", "May 2006", "Jun 2006", "Jul 2006",
          "Aug 2006", "Sep 2006", "Oct 2006", "Nov 2006", "Dec 2006"}},
        {"calendar quarters",
         at(2006, 1, 1),
         at(2006, 12, 1),
         5,
         1,
         {"Jan 2006", "Apr 2006", "Jul 2006", "Oct 2006"}},
        {"irrigation quarters",
         at(2005, 11, 1),
         at(2006, 10, 1),
         5,
         11,
         {"Nov 2005", "Feb 2006", "May 2006", "Aug 2006"}},
        {"usgs half years",
         at(2005, 10, 1),
         at(2007, 9, 30),
         4,
         10,
         {"Oct 2005", "Apr 2006", "Oct 2006", "Apr 2007"}},
        {"fifty calendar years of days",
         at(1970, 1, 1),
         at(2019, 12, 31),
         10,
         1,
         {"Jan 1970", "Jan 1975", "Jan 1980", "Jan 1985", "Jan 1990", "Jan 1995", "Jan 2000",
          "Jan 2005", "Jan 2010", "Jan 2015"}},
        // Irrigation year 1980 begins in November 1979.
        {"fifty irrigation years",
         at(1969, 11, 1),
         at(2019, 10, 31),
         6,
         11,
         {"Nov 1969", "Nov 1979", "Nov 1989", "Nov 1999", "Nov 2009"}},
        {"a few days",
         at(2006, 1, 1),
         at(2006, 1, 20),
         4,
         1,
         {"Jan 1 2006", "Jan 8 2006", "Jan 15 2006"}},
        {"days of a zoom",
         at(2006, 2, 27),
         at(2006, 3, 2),
         10,
         1,
         {"Feb 27 2006", "Feb 28 2006", "Mar 1 2006", "Mar 2 2006"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DateTick> ticks = DateTicks(c.from, c.to, c.fitting, c.yearStartMonth);
        QStringList labels;
        for (const DateTick& tick : ticks) {
            labels << tick.label;
            EXPECT_GE(tick.position, c.from);
            EXPECT_LE(tick.position, c.to);
            EXPECT_EQ(DayPosition(DateAtPosition(tick.position)), tick.position);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_LE(static_cast<int>(ticks.size()), c.fitting);
    }
    EXPECT_TRUE(DateTicks(10, 5, 10).empty());
}

// Points at positions of their own: a drag or the pointer maps back to
// points, between and beyond them.
TEST(ChartRules, PointsAtTheirPositions) {
    ChartContent content = WithData({{1, 2, 3, 4}});
    EXPECT_EQ(content.PositionOf(2), 2);
    EXPECT_EQ(content.PointAt(2.5), 2.5);
    content.positions = {10, 20, 40, 50};
    EXPECT_EQ(content.PositionOf(2), 40);
    EXPECT_EQ(content.PositionOf(-1), 0);  // on with the nearest spacing
    EXPECT_EQ(content.PositionOf(4), 60);
    EXPECT_EQ(content.PointAt(30), 1.5);
    EXPECT_EQ(content.PointAt(40), 2);
    EXPECT_EQ(content.PointAt(0), -1);
    EXPECT_EQ(content.PointAt(55), 3.5);
}

TEST(ChartRules, ZoomFromDrag) {
    struct Case {
        double start, end;
        ZoomRange zoom;
    };
    const Case cases[] = {
        {10.2, 30.7, {10, 31, 1}},
        {300.6, 40.1, {40, 301, 13}},  // either direction
        {5.4, 5.3, {0, 0, 36}},        // same point: whole chart, labels every 731 / 20
        {-20, 9000, {0, 730, 36}},     // kept inside the chart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomFromDrag(c.start, c.end, 731), c.zoom) << c.start << " " << c.end;
    }
    EXPECT_FALSE(ZoomFromDrag(3, 3, 731).IsZoomed());
    EXPECT_EQ(ZoomFromDrag(0, 0, 10).labelInterval, 1);  // never below 1
}

TEST(ChartRules, LongSeriesKeepEveryColumnsLowestAndHighestPoint) {
    std::vector<double> values(10000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(static_cast<double>(i) / 37.0) * 10.0;
    values[5003] = 500.0;  // a spike in one column must survive
    values[7001] = -400.0;

    const QList<QPointF> points = DecimatedPoints(values, 0, 9999, 400);
    EXPECT_LE(points.size(), 2 * 400 + 2);
    EXPECT_EQ(points.front(), QPointF(0, values[0]));
    EXPECT_EQ(points.back(), QPointF(9999, values[9999]));
    bool spike = false;
    bool dip = false;
    for (qsizetype k = 0; k < points.size(); ++k) {
        if (k > 0) {
            EXPECT_LT(points[k - 1].x(), points[k].x());  // time order
        }
        spike = spike || points[k] == QPointF(5003, 500.0);
        dip = dip || points[k] == QPointF(7001, -400.0);
    }
    EXPECT_TRUE(spike);
    EXPECT_TRUE(dip);

    // Few points are handed over as they are; ranges are clamped.
    const QList<QPointF> few = DecimatedPoints(values, 100, 109, 400);
    ASSERT_EQ(few.size(), 10);
    EXPECT_EQ(few[3], QPointF(103, values[103]));
    EXPECT_EQ(DecimatedPoints(values, -5, 2, 400).size(), 3);
    EXPECT_TRUE(DecimatedPoints({}, 0, 10, 400).isEmpty());
}

TEST(ChartSettingsFile, WritesAndReadsBack) {
    QTemporaryDir dir;
    const QString project = QDir(dir.path()).filePath(QStringLiteral("wells.v2.dsi"));
    const QString path = ChartSettingsPath(project, QStringLiteral("stream_dep"));
    // One file per project and kind of chart, beside the project file.
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("wells.v2.stream_dep.gsp")));
    EXPECT_EQ(ChartSettingsPath(QString(), QStringLiteral("stream_dep")), QString());
    EXPECT_EQ(ChartSettingsPath(project, QString()), QString());

    ChartSettings settings;
    settings.graphTitle = QStringLiteral("Depletion, north\nfield");  // kept on one line
    settings.bottomTitle = QStringLiteral("Day");
    settings.leftTitle = QStringLiteral("Acre-feet");
    settings.valueMin = -40.5;
    settings.hiddenSeries = {0, 2};
    ASSERT_EQ(WriteChartSettings(path, settings), QString());

    const std::optional<ChartSettings> back = ReadChartSettings(path);
    ASSERT_TRUE(back);
    settings.graphTitle = QStringLiteral("Depletion, north field");
    EXPECT_EQ(*back, settings);
    EXPECT_FALSE(back->valueMax);

    // Applied to a chart: titles, and only the bounds the settings hold.
    ChartContent content;
    content.valueMax = 12;
    ApplySettings(*back, content);
    EXPECT_EQ(content.bottomTitle, QStringLiteral("Day"));
    EXPECT_EQ(content.valueMin, -40.5);
    EXPECT_EQ(content.valueMax, 12);
}

TEST(ChartSettingsFile, RefusesWhatIsNotASettingsFile) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    EXPECT_FALSE(ReadChartSettings(QDir(dir.path()).filePath("missing.gsp")));
    EXPECT_FALSE(ReadChartSettings(write("other.gsp", "GSP binary\x01\x02")));
    EXPECT_FALSE(ReadChartSettings(
        write("huge.gsp", "Quarnet chart settings 1\ngraph title=" + QByteArray(100000, 'x'))));
    // Unknown keys (the point count of earlier files among them) and bad
    // numbers are passed over.
    const auto read = ReadChartSettings(
        write("later.gsp",
              "Quarnet chart settings 1\r\npoints=12\r\ncolour=blue\r\nvalue minimum=abc\r\n"
              "hidden series=3 x 1 3\r\ngraph title=Kept\r\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->graphTitle, QStringLiteral("Kept"));
    EXPECT_FALSE(read->valueMin);
    EXPECT_EQ(read->hiddenSeries, (std::vector<int>{1, 3}));
}

TEST(ChartSettingsFile, UnwritableFolderIsReported) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("no/such/folder/a.gsp"));
    EXPECT_FALSE(WriteChartSettings(path, ChartSettings{}).isEmpty());
}

}  // namespace
}  // namespace quarnet
