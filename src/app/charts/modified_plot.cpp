/*
 * Turns a choice of output items and years into the contents of one or two charts, and opens a
 * window for each. BuildModifiedPlot first works out the dates, labels and positions that both
 * charts share, then makes the charts with zeroed data. It fills them item by item through a
 * single reader and ends by giving both the same value range. Index t means the same date in the
 * labels, the positions and each series. OpenModifiedPlot then moves each content into a window of
 * its own.
 */
#include "charts/modified_plot.h"

#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "charts/graph_dlg.h"
#include "output/output_items.h"
#include "output/selection_series.h"
#include "timeseries/unit_constants.h"

namespace quarnet {

using ruvola::ItemCategory;
using ruvola::OutputItem;
using ruvola::Project;

namespace {

// The calendar date of a month (its first day) or a day of the chart: the
// months before January of a year of another type fall in the calendar year
// before its label.
QDate RealDate(const ruvola::OutputDate& date, ruvola::YearType yearType) {
    // Month and day count from 0, while QDate counts both from 1; a negative day marks a whole
    // month and becomes day 1. Month 0 of the Irrigation year 2006 gives QDate(2005, 11, 1).
    return QDate(ruvola::CalendarYearOfMonth(date.month, date.year, yearType),
                 ruvola::CalendarMonth(date.month, yearType) + 1, date.day < 0 ? 1 : date.day + 1);
}

// "Nov 2005" for a month, "Nov 1 2005" for a day.
QString LabelOf(const ruvola::OutputDate& date, const QDate& real, ruvola::YearType yearType) {
    // The month name is looked up by the position within the year type, but the year comes from
    // the real date. Taking date.year instead would label that same first month "Nov 2006".
    const QString month = QString::fromLatin1(ruvola::MonthAbbreviation(date.month, yearType));
    if (date.day < 0) return month + QLatin1Char(' ') + QString::number(real.year());
    return month + QLatin1Char(' ') + QString::number(date.day + 1) + QLatin1Char(' ') +
           QString::number(real.year());
}

// The calendar month a year of the type begins with.
int YearStartMonth(ruvola::YearType yearType) {
    // CalendarMonth counts from 0 and the chart's start month from 1, so a year that begins in
    // November gives 11.
    return ruvola::CalendarMonth(0, yearType) + 1;
}

ChartContent NewChart(const QString& title, const QString& name, int sets, bool daily,
                      ruvola::YearType yearType, const std::vector<double>& positions,
                      const QStringList& labels) {
    ChartContent chart;
    // No labels are asked for here because the whole list is assigned next. Labels and positions
    // must be equally long, one entry per date, as the point count is taken from the positions
    // alone.
    chart.Init(sets, static_cast<int>(positions.size()), 0);
    chart.labels = labels;
    chart.positions = positions;
    chart.dateAxis = true;
    chart.yearStartMonth = YearStartMonth(yearType);
    chart.graphType = ChartContent::kLineGraph;
    chart.graphStyle = 0;
    chart.graphTitle = title;
    chart.windowTitle = title;
    chart.bottomTitle = daily ? QStringLiteral("Date") : QStringLiteral("Year");
    chart.leftTitle = QStringLiteral("Ac-Ft");
    chart.name = name;
    return chart;
}

}  // namespace

ModifiedPlot BuildModifiedPlot(Project& project, const ModifiedPlotRequest& request) {
    ModifiedPlot plot;
    // Both charts stay absent, and OpenModifiedPlot then opens no window.
    if (request.items.empty() || request.years.empty()) return plot;

    const ruvola::YearType yearType = project.viewYearMode;
    const std::vector<ruvola::OutputDate> dates = ruvola::SelectionDates(
        ruvola::SelectedYearLabels(project, request.years), request.daily, yearType);
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(dates.size()));
    std::vector<double> positions;
    positions.reserve(dates.size());
    for (const ruvola::OutputDate& date : dates) {
        const QDate real = RealDate(date, yearType);
        labels << LabelOf(date, real, yearType);
        positions.push_back(DayPosition(real));
    }

    const std::vector<int> listed = ruvola::ListedSites(project);
    const int siteCount = static_cast<int>(listed.size());
    const int columnCount = static_cast<int>(ruvola::ActiveColumns(project).size());
    // Positions count from 0 across sites, active columns and summaries, so the last entry is the
    // total less one: 3 sites and 2 columns give 4 + kSummaryCount.
    const int netImpact = siteCount + columnCount + ruvola::kSummaryCount - 1;
    const std::vector<std::string> names = ruvola::OutputItemNames(project);

    // Net Impact on Stream has no diversion/recharge values: chart A leaves it
    // out (it is always the last entry of the list).
    std::vector<int> itemsA = request.items;
    // Looking at the last element is enough because the items are in ascending order. Removing
    // only the last one also keeps series u equal to request.items[u] in both charts, which the
    // filling loop relies on.
    if (!itemsA.empty() && itemsA.back() == netImpact) itemsA.pop_back();
    // With Net Impact on Stream as the sole selected item, itemsA is empty by now and chart A is
    // not made.
    if (request.showDiversionRecharge && !itemsA.empty()) {
        plot.diversion =
            NewChart(QStringLiteral("Diversion/Recharge Data"), QStringLiteral("div_rech"),
                     static_cast<int>(itemsA.size()), request.daily, yearType, positions, labels);
    }
    if (request.showDepletionAccretion) {
        plot.depletion = NewChart(
            QStringLiteral("Stream Depletion/Accretion Data"), QStringLiteral("stream_dep"),
            static_cast<int>(request.items.size()), request.daily, yearType, positions, labels);
    }

    // One reader serves all items and both sections. The ascending order matters here as well: the
    // sites and columns that "Total of Selection" adds up are read before the total itself.
    ruvola::SelectionReader reader(project, request.daily, request.decimalPlaces);
    // The array index is the section number passed to the reader: 0 for diversion/recharge, 1 for
    // depletion/accretion. The pointers refer into plot, so its charts must not be replaced while
    // the loops run.
    ChartContent* charts[2] = {plot.diversion ? &*plot.diversion : nullptr,
                               plot.depletion ? &*plot.depletion : nullptr};
    std::vector<double> values;
    for (size_t u = 0; u < request.items.size(); ++u) {
        const int position = request.items[u];
        const OutputItem item = ruvola::LocateItem(position, siteCount, columnCount);
        for (int section = 0; section < 2; ++section) {
            ChartContent* chart = charts[section];
            // Chart A can have one series fewer than there are items. With 4 items ending in Net
            // Impact on Stream it has 3, so u = 3 is skipped for chart A and still read for chart
            // B.
            if (!chart || static_cast<int>(u) >= chart->SetCount()) continue;
            if (item.category == ItemCategory::Summary) {
                // A summary can be named differently in each section, so its label is looked up
                // per chart instead of being taken from names.
                const std::string label = ruvola::SummaryLabel(section, item.index);
                if (!label.empty())
                    chart->legendTexts[static_cast<qsizetype>(u)] = QString::fromStdString(label);
            } else if (position >= 0 && position < static_cast<int>(names.size())) {
                chart->legendTexts[static_cast<qsizetype>(u)] =
                    QString::fromStdString(names[static_cast<size_t>(position)]);
            }
            // A value that is missing stays 0.
            reader.Read(position, section, dates, values);
            std::vector<double>& points = chart->data[u];
            for (size_t t = 0; t < dates.size(); ++t) {
                const double v = values[t];
                // The sign is dropped only in the chart's copy, after the reader has done its
                // summing. Sites of -3 and 1 are plotted as 3 and 1, but their total is -2 and is
                // plotted as 2, not 4.
                if (v != ruvola::kMissingValue)
                    points[t] = request.depletionsPositive ? std::fabs(v) : v;
            }
        }
    }

    // One value-axis range for both charts, so they can be compared.
    double lo = 0.0;
    double hi = 0.0;
    for (ChartContent* chart : charts) {
        if (!chart) continue;
        for (const std::vector<double>& series : chart->data) {
            for (double v : series) {
                // Both bounds start at 0, so values from 2 to 7 give the range 0 to 7, and values
                // from -5 to -1 give -5 to 0.
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    for (ChartContent* chart : charts) {
        if (!chart) continue;
        chart->valueMin = lo;
        chart->valueMax = hi;
        chart->labelStyleSet = true;
    }
    return plot;
}

std::vector<QRect> TwoChartPlaces(const QRect& area) {
    // Each the usual chart window's width, or the screen's where that is
    // less, and half the screen's height, one above the other.
    const int width = std::min(kChartWindowWidth, area.width());
    // The lower chart takes what the division leaves over: a height of 1079 is split into 539 and
    // 540, so the two meet without a gap and fill the area.
    const int half = area.height() / 2;
    return {QRect(area.left(), area.top(), width, half),
            QRect(area.left(), area.top() + half, width, area.height() - half)};
}

// The windows have no parent and delete themselves when closed, so a returned pointer is valid
// only until the user closes that window.
std::vector<GraphDlg*> OpenModifiedPlot(ModifiedPlot plot, const QString& projectFile) {
    std::vector<GraphDlg*> windows;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const bool both = plot.diversion && plot.depletion;
    const std::vector<QRect> places = TwoChartPlaces(area);
    int place = 0;
    for (std::optional<ChartContent>* chart : {&plot.diversion, &plot.depletion}) {
        if (!*chart) continue;
        auto* window = new GraphDlg;
        window->SetContent(std::move(**chart));
        // The project file has to be set before Open, because the chart takes up its saved
        // settings while opening.
        window->SetProjectFile(projectFile);
        if (both) {
            // The place advances only when both charts exist, so A gets the upper half and B the
            // lower.
            window->Open(places[static_cast<size_t>(place++)]);
        } else {
            window->Open();
        }
        windows.push_back(window);
    }
    return windows;
}

}  // namespace quarnet
