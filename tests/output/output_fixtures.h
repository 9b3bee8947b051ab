#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_doc.h"
#include "output/output_grid.h"
#include "output/output_layout.h"
#include "project/item_values.h"
#include "project/project.h"
#include "project/summarize_run.h"
#include "timeseries/unit_constants.h"

// Small projects with hand-made run results for the output writer tests,
// and an in-memory table standing in for the page's grid.

namespace ruvola::test {

constexpr double M = kMissingValue;

// One site's results per step of the run window (acre-feet): what it pumped
// or recharged, and its depletion as the site computation reports it
// (positive for a well, negative for a recharge site's accretion).
struct SiteResults {
    std::string name;
    bool recharge = false;
    std::vector<double> pumped;
    std::vector<double> depleted;
};

// Gives the site its results as the model output reader would: the output
// series over the run window and one depletion row per step.
inline void SetResults(Project& project, Site& site, const SiteResults& results) {
    site.output.Forecast(YearType::Calendar, project.runStartYear, project.runEndYear);
    WriteItemValues(site.output, OutputDataTD::kVolumePumped, results.pumped);
    WriteItemValues(site.output, OutputDataTD::kDepletionVolume, results.depleted);
    site.depletion.assign(results.depleted.size(), DepletionStep{});
    for (std::size_t k = 0; k < results.depleted.size(); ++k)
        site.depletion[k].volumeThisStep = results.depleted[k] == M ? 0.0 : results.depleted[k];
}

// A Modified project over first..last (calendar storage years) at the given
// scale, with a run window over the whole period and the sites' results,
// totals built. The historical period is first..historicalEnd.
inline Project ResultsProject(TimeUnits units, YearType yearType, int first, int last,
                              int historicalEnd, const std::vector<SiteResults>& sites) {
    Project project;
    project.name = "two_sites";
    project.displayMode = DisplayMode::Modified;
    project.viewYearMode = yearType;
    project.startYear = project.historicalStartYear = project.runStartYear = first;
    project.endYear = project.runEndYear = project.runIgnoreYear = last;
    project.historicalEndYear = historicalEnd;
    project.SetTimeUnits(units);
    for (const SiteResults& results : sites) {
        Site& site = project.sites[static_cast<std::size_t>(project.AddSite(results.name, ""))];
        if (results.recharge) site.SetPumpingType(PumpingType::Recharge);
        SetResults(project, site, results);
    }
    SummarizeRun(project);
    return project;
}

// The two-site project of the layout tests, monthly: calendar years 2001
// (measured) and 2002 (forecast). "Well 1" pumps in summer and has an empty
// winter (a negated zero must show as 0); "Pond A" recharges in winter and
// misses April 2001.
inline Project MonthlyTwoSites() {
    SiteResults well{"Well 1",
                     false,
                     {0, 0, 0, 0, 10, 20, 30.5, 12.25,    0, 0, 0, 0,  //
                      0, 0, 0, 0, 8,  16, 24,   1234.567, 0, 0, 0, 0},
                     {0,     0, 0, 0, 0.5, 1.5, 3,   4.125, 2,   1, 0.5, 0.25,  //
                      0.125, 0, 0, 0, 0.4, 1.2, 2.5, 3.333, 2.1, 1, 0.5, 0.2}};
    SiteResults pond{"Pond A",
                     true,
                     {5, 5, 5, M, 0, 0, 0, 0, 0, 0, 2.5, 2.5,  //
                      4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0,   0},
                     {-0.5, -1,   -1.5, -1,   -0.5, -0.25, -0.1, 0,     0, 0, -0.2, -0.4,  //
                      -0.6, -0.9, -1.2, -0.8, -0.4, -0.2,  -0.1, -0.05, 0, 0, 0,    0}};
    Project project =
        ResultsProject(TimeUnits::Months, YearType::Calendar, 2001, 2002, 2001, {well, pond});
    Site& w = project.sites[0];
    w.description = "north field";
    w.effectiveSdf = 120;
    w.transmissivity = 150000;
    w.specificYield = 0.2;
    w.distanceToStream = 1500;
    w.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    w.distanceToParallelBoundary = 5280.5;
    Site& p = project.sites[1];
    p.transmissivity = 90000;
    p.specificYield = 0.15;
    p.distanceToStream = 800;
    return project;
}

// The same two sites daily over calendar year 2001 (a common year): the
// well pumps 2.5 acre-feet a day on 1 to 3 June, the pond recharges on 30
// and 31 January and misses 1 February; both deplete or accrete a little on
// the days after.
inline Project DailyTwoSites() {
    std::vector<double> wellPumped(365, 0.0), wellDepleted(365, 0.0);
    std::vector<double> pondPumped(365, 0.0), pondDepleted(365, 0.0);
    const int june1 = 151;
    for (int k = 0; k < 3; ++k)
        wellPumped[static_cast<std::size_t>(june1 + k)] = 2.5;
    const double wellDepletion[] = {0.125, 0.25, 0.5, 0.375, 0.25, 0.125};
    for (int k = 0; k < 6; ++k)
        wellDepleted[static_cast<std::size_t>(june1 + k)] = wellDepletion[k];
    pondPumped[29] = 4;
    pondPumped[30] = 4;
    pondPumped[31] = M;
    const double pondAccretion[] = {-0.25, -0.5, -0.75, -0.5, -0.125};
    for (int k = 0; k < 5; ++k)
        pondDepleted[static_cast<std::size_t>(29 + k)] = pondAccretion[k];
    Project project = ResultsProject(
        TimeUnits::Days, YearType::Calendar, 2001, 2001, 2001,
        {{"Well 1", false, wellPumped, wellDepleted}, {"Pond A", true, pondPumped, pondDepleted}});
    return project;
}

// An in-memory table: texts and colours by row, the fixed row count, and
// what the writer asked of it.
class MemoryGrid : public OutputGrid {
  public:
    struct Cell {
        std::string text;
        std::uint32_t colour = 0xFFFFFF;
    };
    std::vector<std::vector<Cell>> rows;
    int columns = 0;
    int fixedRows = 0;
    int finishes = 0;
    bool autoSized = false;

    int RowCount() const override { return static_cast<int>(rows.size()); }
    void SetRowCount(int n) override {
        rows.resize(static_cast<std::size_t>(n),
                    std::vector<Cell>(static_cast<std::size_t>(columns)));
    }
    int ColumnCount() const override { return columns; }
    void SetColumnCount(int n) override {
        columns = n;
        for (auto& row : rows)
            row.resize(static_cast<std::size_t>(n));
    }
    void SetFixedRows(int n) override { fixedRows = n; }
    int AppendRow(std::string_view firstCell) override {
        rows.emplace_back(static_cast<std::size_t>(columns));
        if (columns > 0) rows.back()[0].text = std::string(firstCell);
        return RowCount() - 1;
    }
    void SetCellText(int row, int column, std::string_view text) override {
        At(row, column).text = std::string(text);
    }
    void SetCellColour(int row, int column, std::uint32_t rgb) override {
        At(row, column).colour = rgb;
    }
    void Finish(bool autoSizeColumns) override {
        ++finishes;
        autoSized = autoSizeColumns;
    }

    Cell& At(int row, int column) {
        return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    // The rows as tab-separated lines ending in CR LF, trailing empty cells
    // dropped: the form a text export of the same cells has.
    std::string Text() const {
        std::string text;
        for (const auto& row : rows) {
            std::size_t used = row.size();
            while (used > 0 && row[used - 1].text.empty())
                --used;
            for (std::size_t c = 0; c < used; ++c)
                text += (c ? "\t" : "") + row[c].text;
            text += "\r\n";
        }
        return text;
    }
};

// What a writer of `layout` writes to a text stream.
inline std::string Export(Project& project, OutputLayout layout, OutputOptions options,
                          const std::vector<int>& years, const std::vector<int>& items) {
    options.markMissing = LayoutMarksMissing(layout);
    std::ostringstream out;
    auto doc = MakeOutputDoc(layout);
    doc->AttachStream(out);
    doc->Configure(project, options);
    doc->SelectYears(years);
    doc->WriteColumnHeaders();
    doc->Write(items);
    return out.str();
}

// The lines of a text export, without their CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace ruvola::test
