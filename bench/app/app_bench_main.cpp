// Entry point of the app benchmarks: Google Benchmark inside a headless
// QApplication, so widgets can be built and filled as in the application.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <vector>

#include "bench_teardown.h"

namespace quarnet::bench {

namespace {

std::vector<std::function<void()>>& Releases() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

}  // namespace

void AtTeardown(std::function<void()> release) {
    Releases().push_back(std::move(release));
}

void RunTeardown() {
    std::vector<std::function<void()>>& releases = Releases();
    while (!releases.empty()) {
        const std::function<void()> release = std::move(releases.back());
        releases.pop_back();
        release();
    }
}

}  // namespace quarnet::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarnet::bench::RunTeardown();
    return 0;
}
