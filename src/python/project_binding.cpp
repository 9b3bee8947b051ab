#include "project_binding.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/boundary_conditions.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "python_calls.h"
#include "timeseries/calendar.h"

namespace py = pybind11;

namespace ruvola::python {

namespace {

bool EndsWithDsi(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".dsi";
}

std::string ConditionName(BoundaryCondition condition) {
    const BoundaryConditionInfo* info = FindBoundaryCondition(condition);
    return info != nullptr ? std::string(info->name) : std::to_string(static_cast<int>(condition));
}

std::vector<SiteHandle> SitesOf(const std::shared_ptr<Project>& project) {
    std::vector<SiteHandle> sites;
    for (int k = 0; k < static_cast<int>(project->sites.size()); ++k)
        sites.push_back({project, k});
    return sites;
}

// A read-only double field of the site, with its unit in the doc string.
template <class Class>
void DoubleField(Class& site, const char* name, double Site::*field, const char* doc) {
    site.def_property_readonly(
        name, [field](const SiteHandle& h) { return h.Get().*field; }, doc);
}

}  // namespace

Site& SiteHandle::Get() const {
    if (index < 0 || index >= static_cast<int>(project->sites.size())) {
        throw py::index_error("the site is no longer in the project (" +
                              std::to_string(project->sites.size()) + " sites now)");
    }
    return project->sites[static_cast<std::size_t>(index)];
}

std::shared_ptr<Project> ReadProjectFile(const std::string& path, bool withResults) {
    auto project = std::make_shared<Project>();
    CallCore([&]() -> std::string {
        if (!EndsWithDsi(path)) return "the project file must end in .dsi: " + path;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return "no project file " + path;
        return ReadProject(*project, path, !withResults, false, false);
    });
    return project;
}

void BindProject(py::module_& m) {
    py::class_<SiteHandle> site(m, "Site",
                                "A well or recharge site of a project: its name, type, boundary "
                                "condition and aquifer parameters, in the units the project file "
                                "keeps.");
    site.def_property_readonly(
        "name", [](const SiteHandle& h) { return h.Get().name; },
        "The site's name (\"Well Name\").");
    site.def_property_readonly("description",
                               [](const SiteHandle& h) { return h.Get().description; });
    site.def_property_readonly(
        "type",
        [](const SiteHandle& h) {
            return h.Get().pumpingType == PumpingType::Recharge ? "Recharge" : "Irrigation";
        },
        "\"Irrigation\" for a pumping well, \"Recharge\" for a recharge site.");
    site.def_property_readonly(
        "boundary_condition",
        [](const SiteHandle& h) { return ConditionName(h.Get().boundaryCondition); },
        "As the wells table shows it: \"Infinite Aquifer\", \"Alluvial Aquifer\", \"No Flow\", "
        "\"Effective SDF\", \"URF\", \"Streambed Resistance\", \"Leaky Aquitard\".");
    DoubleField(site, "transmissivity", &Site::transmissivity, "T, gallons per day per foot.");
    DoubleField(site, "specific_yield", &Site::specificYield, "S, dimensionless.");
    DoubleField(site, "distance_to_stream", &Site::distanceToStream,
                "X, feet from the well to the stream.");
    DoubleField(site, "distance_to_parallel_boundary", &Site::distanceToParallelBoundary,
                "W, feet from the stream to the parallel no-flow boundary (alluvial aquifer).");
    DoubleField(site, "distance_to_perpendicular_boundary", &Site::distanceToPerpendicularBoundary,
                "B, feet from the well to the perpendicular no-flow boundary (no flow).");
    DoubleField(site, "effective_sdf", &Site::effectiveSdf, "Stream depletion factor, days.");
    site.def_property_readonly(
        "use_stream_segment", [](const SiteHandle& h) { return h.Get().useStreamSegment; },
        "Whether only a stretch of the stream (segment_start to segment_end) counts.");
    DoubleField(site, "segment_start", &Site::segmentStart,
                "z1, feet along the stream; -99999 for unbounded.");
    DoubleField(site, "segment_end", &Site::segmentEnd,
                "z2, feet along the stream; 99999 for unbounded.");
    DoubleField(site, "streambed_conductance", &Site::streambedConductance,
                "lambda, feet per day (streambed resistance).");
    DoubleField(site, "aquitard_conductivity", &Site::aquitardConductivity,
                "K', the aquitard's vertical hydraulic conductivity, feet per day (leaky "
                "aquitard).");
    DoubleField(site, "aquitard_thickness", &Site::aquitardThickness,
                "B', the aquitard's saturated thickness, feet.");
    DoubleField(site, "streambed_to_aquitard_bottom", &Site::streambedToAquitardBottom,
                "B'', feet from the streambed to the aquitard's bottom.");
    DoubleField(site, "aquitard_specific_yield", &Site::aquitardSpecificYield,
                "sigma, the aquitard's specific yield.");
    DoubleField(site, "stream_width", &Site::streamWidth, "w, the stream's width, feet.");
    site.def("__repr__", [](const SiteHandle& h) {
        const Site& s = h.Get();
        return "<ruvola.Site '" + s.name + "' " + ConditionName(s.boundaryCondition) + ">";
    });

    py::class_<Project, std::shared_ptr<Project>> project(
        m, "Project", "A project file read into memory (ruvola.read_project).");
    project.def_property_readonly(
        "name", [](const Project& p) { return p.name; },
        "The project file's path without its extension.");
    project.def_property_readonly(
        "sites", [](const std::shared_ptr<Project>& p) { return SitesOf(p); },
        "The sites, in the project's order.");
    project.def_property_readonly(
        "mode",
        [](const Project& p) {
            return p.displayMode == DisplayMode::Modified ? "Modified" : "Original";
        },
        "\"Modified\" (daily or monthly records over years) or \"Original\" (one pumping "
        "schedule per well).");
    project.def_property_readonly(
        "time_units", [](const Project& p) { return TimeUnitsName(p.timeUnits); },
        "\"Days\" or \"Months\" for a Modified project.");
    project.def_property_readonly(
        "year_type", [](const Project& p) { return YearTypeName(p.viewYearMode); },
        "\"Calendar\", \"Irrigation\" or \"USGS\".");
    project.def_property_readonly(
        "run_start_year", [](const Project& p) { return p.DisplayRunStartYear(); },
        "First year of the run window, labelled as the year type labels it.");
    project.def_property_readonly(
        "run_end_year", [](const Project& p) { return p.runEndYear; },
        "Last year of the run window.");
    project.def(
        "write",
        [](Project& p, const std::filesystem::path& file) {
            const std::string path = file.string();
            CallCore([&]() -> std::string {
                if (!EndsWithDsi(path)) return "the project file must end in .dsi: " + path;
                return WriteProject(p, path);
            });
        },
        py::arg("path"),
        "Saves the project to `path` (\".dsi\") and its unit response file beside it. Both "
        "are written in full before either replaces an older file, so a failure leaves the "
        "old ones as they were. Raises ruvola.Error when the files cannot be written.");
    project.def("__repr__", [](const Project& p) {
        return "<ruvola.Project '" + p.name + "' " + std::to_string(p.sites.size()) + " sites>";
    });

    m.def(
        "read_project",
        [](const std::filesystem::path& path) { return ReadProjectFile(path.string(), false); },
        py::arg("path"),
        "Reads a project file (\".dsi\", every format version) and its unit response file. "
        "Raises ruvola.Error with the reader's message when it cannot be read.");
}

}  // namespace ruvola::python
