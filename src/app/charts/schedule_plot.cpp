#include "charts/schedule_plot.h"

#include "charts/graph_dlg.h"
#include "grid/number_text.h"
#include "project/project.h"

namespace quarnet {

using ruvola::Site;

namespace {
const QString kPlotTitle = QStringLiteral("Depletion Data");
}

ChartContent ScheduleSiteChart(const Site& site, double rateFactor, const QString& rateUnits) {
    const int n = static_cast<int>(site.depletion.size());
    ChartContent chart;
    // Each step at its time, which also names it in the read-out: with a
    // printout interval of 2 the steps end at 2, 4, 6, ... time units, which
    // the step numbers would not say.
    chart.Init(3, n, n);
    chart.positions.resize(static_cast<size_t>(n));
    chart.windowTitle = kPlotTitle;
    chart.graphTitle = QString::fromStdString(site.name);
    chart.bottomTitle = QString::fromLatin1(ruvola::TimeUnitsName(site.timeUnits));
    chart.leftTitle = QString::fromStdString(site.volumeUnits);
    // The rate is no volume: it has an axis of its own, on the right.
    chart.seriesAxis = {1, 0, 0};
    chart.rightTitle = QStringLiteral("Depletion Rate (") + rateUnits + QLatin1Char(')');
    chart.name = kPlotTitle;
    chart.legendTexts = {QStringLiteral("Depletion Rate"), QStringLiteral("Depletion Volume"),
                         QStringLiteral("Depletion Volume This Step")};
    for (int i = 0; i < n; ++i) {
        const ruvola::DepletionStep& step = site.depletion[static_cast<size_t>(i)];
        chart.data[0][static_cast<size_t>(i)] = step.rate * rateFactor;
        chart.data[1][static_cast<size_t>(i)] = step.volume;
        chart.data[2][static_cast<size_t>(i)] = step.volumeThisStep;
        chart.labels[i] = QString::fromStdString(GeneralNumberText(step.time));
        chart.positions[static_cast<size_t>(i)] = step.time;
    }
    return chart;
}

std::vector<GraphDlg*> OpenSchedulePlot(const ruvola::Project& project,
                                        const std::vector<int>& sites, double rateFactor,
                                        const QString& rateUnits, const QString& projectFile) {
    std::vector<GraphDlg*> windows;
    for (int index : sites) {
        if (index < 0 || index >= static_cast<int>(project.sites.size())) continue;
        auto* window = new GraphDlg;
        window->SetContent(
            ScheduleSiteChart(project.sites[static_cast<size_t>(index)], rateFactor, rateUnits));
        window->SetProjectFile(projectFile);
        window->Open();
        windows.push_back(window);
    }
    return windows;
}

}  // namespace quarnet
