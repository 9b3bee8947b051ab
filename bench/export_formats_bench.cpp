// The export formats on a basin-wide daily project (bench/export_formats.sh
// makes and runs the project with make_basin and run_telmora, then runs this
// program on it):
//
//   export_formats_bench NAME.dsi [Google Benchmark flags]
//
// Times WriteExport of every item and year, daily, in each format: NetCDF
// (the goal: under a second for the 100-site, 50-year basin, in a file under
// a quarter of NAME.dso), the Excel workbook and the text export beside it.
// Each benchmark reports the file's size as a share of NAME.dso and the
// memory the write takes beyond the project already read (the peak resident
// size, reset before each write, less the resident size at its start): the
// NetCDF writer goes item by item, so that figure does not grow with the
// number of sites (compare a smaller basin).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "formats/netcdf_format.h"
#include "formats/workbook_format.h"
#include "formats/write_export.h"
#include "output/output_items.h"
#include "project/project_file_reader.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;

std::string gProject;

// A line "Name:   N kB" of /proc/self/status, in megabytes.
double StatusMegabytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kilobytes = 0;
    while (status >> key) {
        if (key == std::string(name) + ":") {
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Export(benchmark::State& state, const ExportFormat* format) {
    static Project project;
    static bool loaded = false;
    if (!loaded) {
        const std::string problem = ReadProject(project, gProject, false, false, false);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        loaded = true;
    }
    ExportSelection selection;
    for (int p = 0; p < static_cast<int>(OutputItemNames(project).size()); ++p)
        selection.items.push_back(p);
    for (int y = 0; y < static_cast<int>(OutputYearLabels(project).size()); ++y)
        selection.years.push_back(y);
    ExportOptions options;
    options.table.daily = true;
    const std::string path =
        fs::path(gProject).parent_path() / ("bench_export." + std::string(format->Extension()));
    double extraMegabytes = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusMegabytes("VmRSS");
        const std::string problem = WriteExport(path, project, selection, options, *format);
        extraMegabytes = std::max(extraMegabytes, StatusMegabytes("VmHWM") - before);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    const double dso = static_cast<double>(fs::file_size(project.name + ".dso"));
    state.counters["share_of_dso"] = static_cast<double>(fs::file_size(path)) / dso;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["extra_memory_MB"] = extraMegabytes;
    state.counters["items"] = static_cast<double>(selection.items.size());
    fs::remove(path);
}

}  // namespace
}  // namespace ruvola

int main(int argc, char** argv) {
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "Usage: export_formats_bench NAME.dsi [Google Benchmark flags]\n"
                     "Times the NetCDF, workbook and text exports of every item and year of a\n"
                     "run project (bench/export_formats.sh makes one).\n";
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "export_formats_bench: "
                  << (argc < 2 ? std::string("name a run project file")
                               : "unknown option " + std::string(argv[1]))
                  << " (see --help)\n";
        return 2;
    }
    ruvola::gProject = argv[1];
    benchmark::Initialize(&argc, argv);
    using ruvola::Export;
    benchmark::RegisterBenchmark("Export/netcdf", Export, &ruvola::NetCdfExportFormat())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Export/xlsx", Export, &ruvola::WorkbookExportFormat())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Export/text", Export, &ruvola::TextExportFormat())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
