// Filling the output table of a large project: a daily 50-year run with 100
// sites gives over 100,000 rows of about 100 columns. Goal: under 1 s and
// under 300 MB peak resident memory for the whole fill, sizing and first paint.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <string>
#include <vector>

#include "grid/grid_target.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"

namespace {

constexpr int kRows = 110000;
constexpr int kColumns = 102;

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

// Short number texts like the writers produce ("%g" of daily values).
std::vector<std::string> NumberTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 4096; ++i)
        texts.push_back(quarnet::GeneralNumberText((i * 37 % 9973 - 4000) / 7.3));
    return texts;
}

// Writes the table as an output writer does: a header row, then row by row
// a label and the value cells, each with its background colour (white, or
// the forecast colour on every tenth year's rows).
void FillAsWriter(quarnet::GridWidget& grid, const std::vector<std::string>& texts) {
    quarnet::GridTarget target(grid);
    target.SetFixedRows(1);
    target.SetRowCount(1);
    target.SetColumnCount(1);
    target.SetCellText(0, 0, "Year");
    for (int c = 1; c < kColumns; ++c) {
        target.SetColumnCount(c + 1);
        target.SetCellText(0, c, std::to_string(c));
    }
    std::size_t t = 0;
    for (int r = 1; r <= kRows; ++r) {
        const int row = target.AppendRow(texts[static_cast<std::size_t>(r) % texts.size()]);
        const std::uint32_t colour = (r / 3650) % 10 == 0 ? 0xC8FF00 : 0xFFFFFF;
        for (int c = 1; c < kColumns; ++c) {
            target.SetCellText(row, c, texts[t++ & 4095]);
            target.SetCellColour(row, c, colour);
        }
    }
    target.Finish(true);
}

void BM_FillLargeOutputTable(benchmark::State& state) {
    const std::vector<std::string> texts = NumberTexts();
    for (auto _ : state) {
        quarnet::GridWidget grid;
        grid.resize(1200, 800);
        grid.show();
        FillAsWriter(grid, texts);
        QApplication::processEvents();  // the first paint of the filled table
        benchmark::DoNotOptimize(grid.RowCount());
        state.PauseTiming();
        grid.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["columns"] = kColumns;
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_FillLargeOutputTable)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same fill with every number formatted on the way, as the writers do.
void BM_FillLargeOutputTableFormatting(benchmark::State& state) {
    for (auto _ : state) {
        quarnet::GridWidget grid;
        quarnet::GridTarget target(grid);
        target.SetFixedRows(1);
        target.SetRowCount(1);
        target.SetColumnCount(kColumns);
        for (int r = 1; r <= kRows; ++r) {
            const int row = target.AppendRow(std::to_string(1950 + r / 365));
            for (int c = 1; c < kColumns; ++c) {
                target.SetCellText(row, c, quarnet::GeneralNumberText((r * 31 + c) / 7.3));
            }
        }
        target.Finish(true);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_FillLargeOutputTableFormatting)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
