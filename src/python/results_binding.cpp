/*
 * Makes a model run's results available to Python as numpy arrays and pandas tables. A Results
 * comes either from computing a copy of an open project or from reading a project file with its
 * model output; both ways check the project with ResultsProblem and end in MakeResults. The item
 * names, the steps and each section's series share one numbering, the position in the item list,
 * which Position finds from what the caller gives. A section's values are read through the core at
 * the first request and kept, so later requests only copy them into new arrays.
 */
#include "results_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <variant>

#include "common/user_interface.h"
#include "engine/run_model.h"
#include "engine/superposition_fast.h"
#include "output/output_items.h"
#include "output/selection_series.h"
#include "project/model_output_reader.h"
#include "project_binding.h"
#include "python_calls.h"
#include "timeseries/unit_constants.h"

namespace py = pybind11;

namespace ruvola::python {

namespace {

// The two sections also index Results::sections, so they have to stay 0 and 1.
constexpr int kDiversion = 0;  // "Diversions/Recharge (ac-ft)"
constexpr int kDepletion = 1;  // "Depletions/Accretions (ac-ft)"
constexpr int kMaxThreads = 256;

// The values of one section: one series per position of the item list, one
// value per step; the missing value (-999) where the tables show "---".
// Empty for an item the section's table leaves out (a site without a name;
// "Net Impact on Stream" among the diversions).
using SectionValues = std::vector<std::vector<double>>;

// A model run's results in memory: the project as the run left it (or as
// read with its model output file), its steps, and the tables' values of
// each section, read once when first asked for.
struct Results {
    // Kept for as long as the results live: sections are read from it on demand, and the dates
    // need its year mode.
    std::shared_ptr<Project> project;
    bool daily = false;
    // The index of a name is the item's position, the same index that a section's series have.
    std::vector<std::string> names;
    std::vector<OutputDate> steps;
    // Indexed by section; an empty optional means not read yet, which differs from a section read
    // with empty series in it.
    std::array<std::optional<SectionValues>, 2> sections;

    // Gives a reference into this object. A slot once filled is not reset, so the reference holds
    // as long as the Results does.
    const SectionValues& Section(int section) {
        std::optional<SectionValues>& values = sections[static_cast<std::size_t>(section)];
        if (!values) {
            // If the read throws, the slot stays unset and CallCore raises the failure, so a later
            // request tries again.
            CallCore([&] {
                // Another thread may have read it while this one waited.
                if (!values) values = ReadSection(section);
                return std::string();
            });
        }
        return *values;
    }

  private:
    // Read as the output page's tables read them, item by item in list
    // order, so that "Total of Selection" is that of every item shown,
    // without rounding.
    SectionValues ReadSection(int section) {
        const int siteCount = static_cast<int>(ListedSites(*project).size());
        const int columnCount = static_cast<int>(ActiveColumns(*project).size());
        // Starts with an empty series for each item; those skipped below stay empty, which Series
        // and ToPandas take as "no values".
        SectionValues values(names.size());
        // One reader serves the whole section, since a total depends on the items read before it;
        // a new one for each section starts afresh.
        SelectionReader reader(*project, daily, -1);
        for (std::size_t p = 0; p < names.size(); ++p) {
            const OutputItem item = LocateItem(static_cast<int>(p), siteCount, columnCount);
            // A summary is judged by its label in this section, so it can be present in one
            // section and absent from the other. Other items are judged by their name, which gives
            // the same answer for both.
            const bool shown = item.category == ItemCategory::Summary
                                   ? !SummaryLabel(section, item.index).empty()
                                   : !names[p].empty();
            if (shown) reader.Read(static_cast<int>(p), section, steps, values[p]);
        }
        return values;
    }
};

// Why a project's results cannot be shown as the export shows them; empty
// when they can.
std::string ResultsProblem(const Project& project, const std::string& path, bool needResults) {
    // The checks go from the kind of project to its contents, and the first that fails supplies
    // the message.
    if (project.displayMode != DisplayMode::Modified) {
        return path +
               " is an Original-mode project (a single pumping schedule); results are the "
               "tables of Modified-mode projects";
    }
    if (project.timeUnits != TimeUnits::Days && project.timeUnits != TimeUnits::Months) {
        return path + " has no daily or monthly time scale";
    }
    const std::vector<int> listed = ListedSites(project);
    if (listed.empty()) {
        return "no site of " + path + " is shown in an active output column: there are no results";
    }
    // Before a run there is nothing computed to look for, so Run passes false and stops here;
    // ReadResults passes true.
    if (!needResults) return {};
    // One listed site with depletion values is enough; sites outside the list do not count.
    const bool hasResults = std::any_of(listed.begin(), listed.end(), [&](int site) {
        return !project.sites[static_cast<std::size_t>(site)].depletion.empty();
    });
    if (!hasResults) {
        return "no model results for " + path +
               "; run the model first (ruvola.run, or "
               "run_telmora " +
               path + ")";
    }
    return {};
}

// Expects a project that has passed ResultsProblem. No section is read here, so making a Results
// costs little more than its names and dates.
Results MakeResults(std::shared_ptr<Project> project) {
    Results results;
    results.daily = project->timeUnits == TimeUnits::Days;
    results.names = OutputItemNames(*project);
    results.steps =
        SelectionDates(OutputYearLabels(*project), results.daily, project->viewYearMode);
    // Moved last, because the lines above still read the project through this pointer.
    results.project = std::move(project);
    return results;
}

// A stream that swallows everything: a run from Python prints no progress.
class NullBuffer : public std::streambuf {
  protected:
    // The buffer has no storage, so each character written arrives here. Returning anything but
    // end-of-file reports success; end-of-file would put the stream in an error state.
    int overflow(int c) override { return traits_type::not_eof(c); }
};

// Checks the thread count before copying the project, so a bad argument fails at once.
Results Run(const ProjectState& state, int threads) {
    if (threads < 0 || threads > kMaxThreads) {
        throw py::value_error("threads must be 0 (one per processor) to " +
                              std::to_string(kMaxThreads) + ", not " + std::to_string(threads));
    }
    // The run changes the project it computes: it works on a copy, made
    // while the interpreter's lock keeps other threads from changing it.
    auto run = std::make_shared<Project>(state.project);
    CallCoreStoppable([&](const std::atomic<bool>& stop) -> std::string {
        // The file name serves only the messages: a project named "basin" is reported as
        // "basin.dsi". A returned problem ends the work before any computing and is raised as
        // ruvola.Error.
        if (std::string problem = ResultsProblem(*run, run->name + ".dsi", false);
            !problem.empty()) {
            return problem;
        }
        // Declared before the stream that points to it, and both outlive the ComputeModel call
        // that writes to them.
        NullBuffer nothing;
        std::ostream quiet(&nothing);
        RunModelOptions options;
        options.progress = &quiet;
        options.superpose = &SuperposeFast;
        options.threads = threads;
        // Set by CallCoreStoppable when a signal's handler raises; the computation has to look at
        // it to end early.
        options.stop = &stop;
        return ComputeModel(*run, options);
    });
    // Reached only when the run neither failed nor was interrupted, as CallCoreStoppable throws in
    // both cases. The Results then shares ownership of the computed copy, and the caller's project
    // is unchanged.
    return MakeResults(run);
}

Results ReadResults(const std::filesystem::path& path) {
    const std::string file = path.string();
    // Read before the checks below, which need both the project and what the reader noted about
    // its output file.
    std::shared_ptr<Project> project = ReadProjectFile(file, true);
    CallCore([&] {
        // Tables from a file cut short or damaged would pass for the run's.
        const std::string output = file.substr(0, file.size() - 1) + "o";
        if (!project->outputProblem.empty()) return project->outputProblem;
        // With error codes a file whose time cannot be read does not throw; the comparison is then
        // skipped. Equal times give no message either.
        std::error_code inputError, outputError;
        const auto input = std::filesystem::last_write_time(file, inputError);
        const auto results = std::filesystem::last_write_time(output, outputError);
        if (!inputError && !outputError && input > results) {
            // Only a message, so the results are still returned; CallCore passes it on as a
            // ruvola.Warning.
            Ui().ShowMessage(file +
                             " changed after its model output was written; the results may not "
                             "match the project (run the model again).");
        }
        return ResultsProblem(*project, file, true);
    });
    return MakeResults(project);
}

// The list position of an item given by name or by position.
int Position(const Results& results, const std::variant<int, std::string>& item) {
    const int count = static_cast<int>(results.names.size());
    if (const int* position = std::get_if<int>(&item)) {
        // Negative positions count from the end as in Python: with 5 items, -1 becomes 4 and -5
        // becomes 0, while -6 becomes -1 and is refused. The error quotes the number as the caller
        // gave it.
        const int p = *position < 0 ? *position + count : *position;
        if (p < 0 || p >= count) {
            throw py::index_error("there is no item " + std::to_string(*position) +
                                  "; the results have " + std::to_string(count) + " items");
        }
        return p;
    }
    const std::string& name = std::get<std::string>(item);
    const auto first = std::find(results.names.begin(), results.names.end(), name);
    if (first == results.names.end()) {
        throw py::key_error("there is no item named \"" + name + "\"; Results.items() lists them");
    }
    // Counting can start at the first match, as nothing before it has the name. An ambiguous name
    // is refused rather than answered with the first item.
    if (std::count(first, results.names.end(), name) > 1) {
        throw py::value_error("more than one item is named \"" + name +
                              "\"; give its position in Results.items() instead");
    }
    return static_cast<int>(first - results.names.begin());
}

// Copies into a new array, so that changes made in Python do not reach the kept section. Missing
// values become NaN, which numpy and pandas treat as absent, where -999 would enter sums as a
// number.
py::array_t<double> Values(const std::vector<double>& series) {
    py::array_t<double> out(static_cast<py::ssize_t>(series.size()));
    double* data = out.mutable_data();
    for (std::size_t i = 0; i < series.size(); ++i)
        data[i] = series[i] == kMissingValue ? std::numeric_limits<double>::quiet_NaN() : series[i];
    return out;
}

py::array_t<double> Series(Results& results, const std::variant<int, std::string>& item,
                           int section) {
    // Found before the section is asked for, so that a wrong name or position does not start a
    // read.
    const int position = Position(results, item);
    const std::vector<double>& series =
        results.Section(section).at(static_cast<std::size_t>(position));
    // An empty series marks an item this section leaves out, so it raises instead of giving an
    // array of length zero.
    if (series.empty()) {
        throw py::value_error(
            "\"" + results.names[static_cast<std::size_t>(position)] + "\" has no " +
            (section == kDiversion ? "diversion/recharge" : "depletion/accretion") + " values");
    }
    return Values(series);
}

py::array Dates(const Results& results) {
    // numpy keeps datetime64[D] as 64-bit day counts from 1970-01-01, so 31 stands for 1970-02-01.
    // The view at the end relabels these integers without converting them.
    py::array_t<std::int64_t> days(static_cast<py::ssize_t>(results.steps.size()));
    std::int64_t* day = days.mutable_data();
    for (const OutputDate& step : results.steps)
        *day++ = StepFirstDay(step, results.project->viewYearMode);
    return days.attr("view")("datetime64[D]");
}

py::object ToPandas(Results& results, const std::string& kind) {
    // The kind is settled before pandas is imported or a section read, so a misspelt one fails at
    // once.
    int section = kDepletion;
    if (kind == "diversion") {
        section = kDiversion;
    } else if (kind != "depletion") {
        throw py::value_error("kind must be \"depletion\" or \"diversion\", not \"" + kind + "\"");
    }
    // Imported here rather than with the module, so that only callers of this method need pandas.
    const py::module_ pandas = py::module_::import("pandas");
    const SectionValues& values = results.Section(section);
    py::list columns;
    py::list names;
    for (std::size_t p = 0; p < values.size(); ++p) {
        // Skipping a left-out item in both lists keeps each name beside its own column and all
        // columns as long as the index.
        if (values[p].empty()) continue;
        columns.append(Values(values[p]));
        names.append(results.names[p]);
    }
    const py::module_ numpy = py::module_::import("numpy");
    py::object table = numpy.attr("column_stack")(columns);
    if (columns.empty()) table = numpy.attr("empty")(py::make_tuple(results.steps.size(), 0));
    py::object index = pandas.attr("DatetimeIndex")(Dates(results), py::arg("name") = "date");
    return pandas.attr("DataFrame")(table, py::arg("index") = index, py::arg("columns") = names);
}

}  // namespace

// No constructor is bound, so Python gets a Results only from run or read_results, which have
// checked the project first.
void BindResults(py::module_& m) {
    py::class_<Results> results(
        m, "Results",
        "A model run's results: for every item of the output page's list (sites, output "
        "column totals, summaries) the values of the export's two sections, acre-feet per "
        "step at full precision (daily steps for a daily project, monthly for a monthly one). "
        "Water taken from the stream or the aquifer is negative; NaN where the export shows "
        "\"---\".");
    results.def(
        "items", [](const Results& r) { return r.names; },
        "The item names, in the order quarnet_export --list prints them.");
    results.def(
        "depletion",
        [](Results& r, const std::variant<int, std::string>& item) {
            return Series(r, item, kDepletion);
        },
        py::arg("item"),
        "The item's \"Depletions/Accretions (ac-ft)\" per step (float64). `item` is its name "
        "or its position in items().");
    results.def(
        "diversion",
        [](Results& r, const std::variant<int, std::string>& item) {
            return Series(r, item, kDiversion);
        },
        py::arg("item"),
        "The item's \"Diversions/Recharge (ac-ft)\" per step (float64): pumping negative, "
        "recharge positive.");
    results.def_property_readonly("dates", &Dates, "The first day of every step (datetime64[D]).");
    results.def_property_readonly(
        "daily", [](const Results& r) { return r.daily; }, "Whether the steps are days.");
    results.def("to_pandas", &ToPandas, py::arg("kind") = "depletion",
                "A pandas DataFrame: the dates as index, one column per item, the "
                "\"depletion\" (default) or \"diversion\" values.");
    // Uses only what MakeResults filled in, so printing a Results does not start a read.
    results.def("__repr__", [](const Results& r) {
        return "<ruvola.Results '" + r.project->name + "' " + std::to_string(r.names.size()) +
               " items, " + (r.daily ? "daily" : "monthly") + ">";
    });

    m.def("run", &Run, py::arg("project"), py::arg("threads") = 0,
          "Runs the model on a copy of `project` in memory (the fast path; no file is written) "
          "and returns its Results. `threads`: sites computed at once, 0 for one per "
          "processor. Ctrl+C stops the run (KeyboardInterrupt). Raises ruvola.Error with the "
          "run's message when the project cannot be run.");
    m.def("read_results", &ReadResults, py::arg("path"),
          "Reads a project file (\".dsi\") and the model output (\".dso\") of its last run "
          "beside it into Results, as quarnet_export reads them.");
}

}  // namespace ruvola::python
