// Writing an export layout of a daily project of 100 sites over 50 years to a
// text stream: every site, the four summaries, both sections. The standard
// daily layout has 100 x 50 x 12 = 60,000 rows per section (over 120,000 in
// all, 31 value cells each); the goal is well under a few seconds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "output/output_items.h"
#include "output/output_layout.h"
#include "project/item_values.h"
#include "project/summarize_run.h"

namespace ruvola {
namespace {

constexpr int kFirstYear = 1971;
constexpr int kYears = 50;
constexpr int kSites = 100;

// Counts what it is given and keeps nothing.
class CountingBuffer : public std::streambuf {
  public:
    std::int64_t bytes = 0;

  protected:
    int overflow(int c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
};

// Wells and recharge sites alternately, with made-up daily results of the
// run window: pumping in summer, a depletion lagging behind it.
Project DailyProject(int sites, int years) {
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.startYear = project.historicalStartYear = project.runStartYear = kFirstYear;
    project.endYear = project.runEndYear = project.runIgnoreYear = kFirstYear + years - 1;
    project.historicalEndYear = kFirstYear + years - 6;
    project.SetTimeUnits(TimeUnits::Days);
    for (int k = 0; k < sites; ++k) {
        Site& site = project.sites[static_cast<size_t>(project.AddSite(
            "Site " + std::to_string(k + 1) + ", group " + std::to_string(k % 7), ""))];
        if (k % 2) site.SetPumpingType(PumpingType::Recharge);
        site.output.Forecast(YearType::Calendar, project.runStartYear, project.runEndYear);
        const int n = site.output.TotalValueCount(OutputDataTD::kVolumePumped);
        std::vector<double> pumped(static_cast<size_t>(n)), depleted(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double season = std::sin((i % 365) * 2 * 3.14159265 / 365.0);
            pumped[static_cast<size_t>(i)] = season > 0.3 ? 1.5 + 0.01 * k : 0.0;
            depleted[static_cast<size_t>(i)] = (k % 2 ? -0.4 : 0.6) * (1.2 + season) / (k + 1);
        }
        WriteItemValues(site.output, OutputDataTD::kVolumePumped, pumped);
        WriteItemValues(site.output, OutputDataTD::kDepletionVolume, depleted);
        site.depletion.assign(static_cast<size_t>(n), DepletionStep{});
        for (int i = 0; i < n; ++i)
            site.depletion[static_cast<size_t>(i)].volumeThisStep =
                depleted[static_cast<size_t>(i)];
    }
    SummarizeRun(project);
    return project;
}

Project& SharedProject() {
    static Project project = DailyProject(kSites, kYears);
    return project;
}

void WriteLayout(benchmark::State& state, OutputLayout layout, bool daily) {
    Project& project = SharedProject();
    std::vector<int> items;
    const int itemCount = static_cast<int>(OutputItemNames(project).size());
    for (int p = 0; p < itemCount; ++p)
        items.push_back(p);
    std::vector<int> years;
    for (int y = 0; y < kYears; ++y)  // every year of the run window
        years.push_back(y);
    OutputOptions options;
    options.daily = daily;
    options.showTotals = true;
    options.markMissing = LayoutMarksMissing(layout);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream stream(&buffer);
        auto doc = MakeOutputDoc(layout);
        doc->AttachStream(stream);
        doc->Configure(project, options);
        doc->SelectYears(years);
        doc->WriteColumnHeaders();
        doc->Write(items);
        bytes += buffer.bytes;
    }
    state.SetBytesProcessed(bytes);
}

void BM_StandardDaily(benchmark::State& state) {
    WriteLayout(state, OutputLayout::Standard, true);
}
BENCHMARK(BM_StandardDaily)->Unit(benchmark::kMillisecond);

void BM_MonthMajorDaily(benchmark::State& state) {
    WriteLayout(state, OutputLayout::MonthMajor, true);
}
BENCHMARK(BM_MonthMajorDaily)->Unit(benchmark::kMillisecond);

void BM_DatabaseSingleColumnDaily(benchmark::State& state) {
    WriteLayout(state, OutputLayout::DatabaseSingleColumn, true);
}
BENCHMARK(BM_DatabaseSingleColumnDaily)->Unit(benchmark::kMillisecond);

void BM_StandardMonthlyOfADailyProject(benchmark::State& state) {
    WriteLayout(state, OutputLayout::Standard, false);
}
BENCHMARK(BM_StandardMonthlyOfADailyProject)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ruvola
