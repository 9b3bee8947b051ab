// The input page on the basin-wide daily project (100 sites, 50 years of
// daily records, the project bench/make_basin writes): opening the project
// until its input page is shown, and choosing another site until its daily
// records are shown. Goal: each well under a second.
//
// QUARNET_BASIN=path/basin.dsi uses a basin already made; otherwise one is
// made with make_basin in a temporary folder.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "bench_teardown.h"
#include "document/quorrel_doc.h"
#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "project/project.h"
#include "project/project_file_reader.h"
#include "shell/main_frame.h"
#include "shell/quorrel_app.h"

namespace {

using quarnet::CQuorrelApp;
using quarnet::CQuorrelDoc;
using quarnet::InputDailyPage;

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString BasinPath() {
    static const QString path = [] {
        const QString given = qEnvironmentVariable("QUARNET_BASIN");
        if (!given.isEmpty()) return given;
        const QString made = Scratch().filePath(QStringLiteral("basin.dsi"));
        if (QProcess::execute(QStringLiteral(RUVOLA_MAKE_BASIN), {made}) != 0) return QString();
        return made;
    }();
    return path;
}

// One application for all benchmarks, with settings of its own.
CQuorrelApp& App() {
    static std::unique_ptr<CQuorrelApp> app = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Scratch().filePath(QStringLiteral("config"))));
        const QString help = Scratch().filePath(QStringLiteral("quarnet.html"));
        QFile file(help);
        if (file.open(QIODevice::WriteOnly)) file.write("<html><body>Help</body></html>");
        file.close();
        auto made = std::make_unique<CQuorrelApp>();
        quarnet::StartOptions options;
        options.helpPath = help;
        made->InitInstance(
            quarnet::ParseCommandLine({QStringLiteral("quarnet"), QStringLiteral("--nosplash")}),
            options);
        made->MainFrame()->resize(1280, 900);
        quarnet::bench::AtTeardown([] { app.reset(); });
        return made;
    }();
    return *app;
}

InputDailyPage* PageOf(CQuorrelApp& app) {
    quarnet::CQuorrelView* view = app.MainFrame()->ActiveView();
    if (!view || !view->Sheet()) return nullptr;
    return qobject_cast<InputDailyPage*>(view->Sheet()->InputPage());
}

// Until everything posted is done: the window laid out and painted.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Close(CQuorrelDoc* doc) {
    doc->OnCloseDocument();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void BM_ReadBasinProject(benchmark::State& state) {
    const QString path = BasinPath();
    if (path.isEmpty()) {
        state.SkipWithError("no basin project");
        return;
    }
    for (auto _ : state) {
        ruvola::Project project;
        const std::string error = ruvola::ReadProject(
            project, QFile::encodeName(path).toStdString(), false, false, false);
        benchmark::DoNotOptimize(project.sites.size());
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}
// The CPU figures count every thread (the reader reads sites in parallel): on
// a busy machine they tell the work apart from the wait.
BENCHMARK(BM_ReadBasinProject)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The basin opened with its input page shown; null (and the benchmark
// skipped with the reason) when there is no basin or no page.
InputDailyPage* OpenBasin(benchmark::State& state, CQuorrelDoc*& doc) {
    const QString path = BasinPath();
    if (path.isEmpty()) {
        state.SkipWithError("no basin project");
        return nullptr;
    }
    doc = App().OpenDocumentFile(path);
    Settle();
    InputDailyPage* page = PageOf(App());
    if (!doc || !page) {
        state.SkipWithError("the input page is not shown");
        return nullptr;
    }
    return page;
}

void BM_OpenBasinUntilInputPageShown(benchmark::State& state) {
    const QString path = BasinPath();
    if (path.isEmpty()) {
        state.SkipWithError("no basin project");
        return;
    }
    CQuorrelApp& app = App();
    for (auto _ : state) {
        CQuorrelDoc* doc = app.OpenDocumentFile(path);
        Settle();
        InputDailyPage* page = PageOf(app);
        if (!doc || !page || !page->isVisible()) {
            state.SkipWithError("the input page is not shown");
            return;
        }
        benchmark::DoNotOptimize(page->RecordsTable()->RowCount());
        state.PauseTiming();
        Close(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBasinUntilInputPageShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SelectAnotherSiteUntilItsDailyRecordsShow(benchmark::State& state) {
    CQuorrelDoc* doc = nullptr;
    InputDailyPage* page = OpenBasin(state, doc);
    if (!page) return;
    const int sites = static_cast<int>(doc->GetProject().sites.size());
    int next = 1;
    for (auto _ : state) {
        page->SelectSite(next);
        Settle();
        benchmark::DoNotOptimize(page->RecordsTable()->CellText(1, 1));
        next = (next + 7) % sites;
    }
    state.counters["rows"] = page->RecordsTable()->RowCount();
    Close(doc);
}
BENCHMARK(BM_SelectAnotherSiteUntilItsDailyRecordsShow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Select All and a paste over a well's 50 years of daily Q: 18,262 cells,
// each with its volume brought up to date, as one step of the undo stack.
void BM_PasteOverEveryDailyRecordOfASite(benchmark::State& state) {
    CQuorrelDoc* doc = nullptr;
    InputDailyPage* page = OpenBasin(state, doc);
    if (!page) return;
    page->SelectSite(0);
    page->SetRecordKind(1);
    quarnet::GridWidget& records = *page->RecordsTable();
    int value = 1;
    for (auto _ : state) {
        records.SelectAllCells();
        records.PasteText(QString::number(value++));
        Settle();
    }
    state.counters["steps"] = doc->UndoStack().count();
    Close(doc);
}
BENCHMARK(BM_PasteOverEveryDailyRecordOfASite)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
