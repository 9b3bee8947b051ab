// The output page on the basin-wide daily project (100 sites, 50 years of
// daily results): refreshing the table with every item and year selected,
// and opening the charts of ten sites over all years. Goal: each under 2 s.
//
// Needs the project and its model output: QUARNET_BASIN names a NAME.dsi
// with NAME.dso beside it (bench/output_page.sh makes both and runs this).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <memory>
#include <numeric>

#include "bench_teardown.h"
#include "charts/graph_dlg.h"
#include "charts/modified_plot.h"
#include "document/quorrel_doc.h"
#include "grid/grid_widget.h"
#include "output/output_items.h"
#include "pages/output_daily_page.h"

namespace {

using quarnet::CQuorrelDoc;
using quarnet::OutputDailyPage;

// Peak resident set size of the process so far, in MB (0 where unknown).
double PeakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0.0;
}

// The basin, read once with its results; null (and a reason) without one.
CQuorrelDoc* Basin(benchmark::State& state) {
    static std::unique_ptr<CQuorrelDoc> doc;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString path = qEnvironmentVariable("QUARNET_BASIN");
        if (!path.isEmpty() && QFile::exists(path)) {
            doc = std::make_unique<CQuorrelDoc>();
            if (!doc->OnOpenDocument(path)) doc.reset();
            quarnet::bench::AtTeardown([] { doc.reset(); });
        }
    }
    if (!doc)
        state.SkipWithError("set QUARNET_BASIN to a run basin project (bench/output_page.sh)");
    return doc.get();
}

std::vector<int> AllRows(int count) {
    std::vector<int> rows(static_cast<size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

void BM_RefreshTableEverythingSelected(benchmark::State& state) {
    CQuorrelDoc* doc = Basin(state);
    if (!doc) return;
    OutputDailyPage page(*doc);
    page.resize(1400, 900);
    page.show();
    OutputDailyPage::SelectRows(page.ItemList(), AllRows(page.ItemList().count()));
    OutputDailyPage::SelectRows(page.YearList(), AllRows(page.YearList().count()));
    for (auto _ : state) {
        page.Refresh();
        QApplication::processEvents();  // the first paint of the filled table
        benchmark::DoNotOptimize(page.Table().RowCount());
    }
    state.counters["items"] = page.ItemList().count();
    state.counters["years"] = page.YearList().count();
    state.counters["rows"] = page.Table().RowCount();
    state.counters["peak_rss_MB"] = PeakRssMb();
    doc->Settings() = {};
}
BENCHMARK(BM_RefreshTableEverythingSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

// Plot with ten sites selected over every year, daily: both charts built
// from the results, opened and painted once.
void BM_OpenChartTenSitesAllYears(benchmark::State& state) {
    CQuorrelDoc* doc = Basin(state);
    if (!doc) return;
    ruvola::Project& project = doc->GetProject();
    quarnet::ModifiedPlotRequest request;
    request.daily = true;
    request.items = AllRows(10);
    request.years = AllRows(static_cast<int>(ruvola::OutputYearLabels(project).size()));
    const QString projectFile = doc->PathName();
    int points = 0;
    for (auto _ : state) {
        std::vector<quarnet::GraphDlg*> windows =
            quarnet::OpenModifiedPlot(quarnet::BuildModifiedPlot(project, request), projectFile);
        QApplication::processEvents();  // laid out and painted
        points = windows.empty() ? 0 : windows.front()->Content().PointCount();
        state.PauseTiming();
        for (quarnet::GraphDlg* window : windows)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.counters["series"] = 10;
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_OpenChartTenSitesAllYears)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
