/*
 * Gives Python live access to a project and its sites: reading an attribute looks into the C++
 * project in memory, and setting one runs the project's own edit functions on it. The state keeps
 * a list of ids in the same order as the project's sites, and a site object holds the shared
 * state, its id and its last known position, so it finds its site again after others are removed.
 * Adding and removing must therefore change both lists together. Setters validate what they are
 * given before they edit, so a value refused there leaves the project as it was.
 */
#include "project_binding.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>
#include <variant>
#include <vector>

#include "common/boundary_conditions.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/schedule_edits.h"
#include "project/site_checks.h"
#include "project/site_edits.h"
#include "project/site_list_edits.h"
#include "python_calls.h"
#include "timeseries/calendar.h"

namespace py = pybind11;

namespace ruvola::python {

namespace {

// Compares the last four characters in lower case, so "Wells.DSI" passes. The length test comes
// first because size() - 4 is unsigned and would wrap around for a shorter path.
bool EndsWithDsi(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F can be
    // negative, hence the unsigned char parameter.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".dsi";
}

// Takes its argument by value and changes that copy, so callers keep the spelling the user typed
// for their error messages.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A condition absent from the table comes back as its number in text, so reading the attribute or
// printing a site still works.
std::string ConditionName(BoundaryCondition condition) {
    const BoundaryConditionInfo* info = FindBoundaryCondition(condition);
    return info != nullptr ? std::string(info->name) : std::to_string(static_cast<int>(condition));
}

// The condition named as the wells table or the text exchange names it, in
// any case.
BoundaryCondition ConditionNamed(const std::string& name) {
    const std::string lower = Lower(name);
    // Gathers the names tried so far. A match leaves the loop early, so by the time the error
    // below is reached the list holds the whole table.
    std::string known;
    for (const BoundaryConditionInfo& info : BoundaryConditions()) {
        // Only the display name is lowered here. The exchange word is compared as it stands with
        // the lowered input, so the table must keep those words in lower case for them to match.
        if (lower == info.exchangeWord || lower == Lower(std::string(info.name)))
            return info.condition;
        known += std::string(known.empty() ? "" : ", ") + "\"" + std::string(info.name) + "\"";
    }
    throw py::value_error("unknown boundary condition \"" + name + "\"; one of " + known);
}

// The project file keeps a name or a description on one line of its own.
std::string OneLine(const std::string& text, const char* what) {
    // Bytes are tested unsigned: those from 0x80 up pass, so UTF-8 letters are accepted, while
    // 0x00 to 0x1F and 0x7F are refused. Empty text passes too.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control) {
        throw py::value_error(std::string("a site's ") + what +
                              " is one line without control characters (tabs, line breaks)");
    }
    return text;
}

// A change of the site through one of the project's edit functions. The
// change is not kept: Python has no undo stack.
template <class Edit>
void Change(const SiteHandle& h, Edit edit) {
    // The position is looked up before the edit runs, so a handle to a removed site throws here
    // and the project is not touched.
    const int index = h.Index();
    static_cast<void>(edit(h.state->project, index));
}

// Builds new handles on each call. They share ownership of the state, so a site object kept in
// Python keeps its project alive even after the project variable is gone.
std::vector<SiteHandle> SitesOf(const std::shared_ptr<ProjectState>& state) {
    std::vector<SiteHandle> sites;
    for (std::size_t k = 0; k < state->siteIds.size(); ++k)
        sites.push_back({state, state->siteIds[k], static_cast<int>(k)});
    return sites;
}

// An aquifer parameter of the site: read as the project file keeps it, set
// as the wells table takes it.
template <class Class>
void ParameterField(Class& site, const char* name, SiteParameter parameter, const char* doc) {
    // The parameter is turned into a member pointer once, at binding time; the getter and setter
    // both capture it and so work on the same field of whichever site the handle names.
    double Site::*field = SiteParameterField(parameter);
    site.def_property(
        name, [field](const SiteHandle& h) { return h.Get().*field; },
        [parameter, field](const SiteHandle& h, double value) {
            // An empty string means the value is acceptable. The check sees the site as it is now,
            // and it has to come before the edit, since the edit's own result is discarded.
            if (std::string problem = SiteParameterEditProblem(h.Get(), parameter, value);
                !problem.empty()) {
                throw py::value_error(problem);
            }
            Change(h, [&](Project& p, int i) { return ChangeSiteField(p, i, field, value); });
        },
        doc);
}

// A limit of the stream segment: any finite number of feet.
template <class Class>
void SegmentField(Class& site, const char* name, double Site::*field, const char* doc) {
    // The setter captures the name as a pointer, not a copy of the text, so callers must pass a
    // string that lives as long as the module, such as a literal.
    site.def_property(
        name, [field](const SiteHandle& h) { return h.Get().*field; },
        [name, field](const SiteHandle& h, double value) {
            // Refuses NaN and both infinities. The unbounded marks -99999 and 99999 are ordinary
            // finite numbers and pass.
            if (!std::isfinite(value))
                throw py::value_error(std::string(name) + " is not a number");
            Change(h, [&](Project& p, int i) { return ChangeSiteField(p, i, field, value); });
        },
        doc);
}

// An unknown name throws before anything changes. After that the new condition stays in the
// project even if the check below finds a problem, because a script may well set the condition
// first and its parameters next.
void SetCondition(const SiteHandle& h, const std::string& name) {
    const BoundaryCondition condition = ConditionNamed(name);
    Change(h, [&](Project& p, int i) {
        return ChangeSiteField(p, i, &Site::boundaryCondition, condition);
    });
    // Taken as chosen, as the wells table takes it; a value the condition
    // now reads that the physics cannot take is said at once rather than
    // only by the run.
    if (const std::string problem = CheckSiteParameters(h.Get()); !problem.empty()) {
        Warn({ConditionName(condition) +
              " uses values this site does not have yet; a model run "
              "stops with \"" +
              problem + "\""});
    }
}

// Changes the type together with the site's records, which is why it goes through
// ChangePumpingType and not a plain field edit. Case does not matter: "RECHARGE" selects Recharge.
void SetType(const SiteHandle& h, const std::string& name) {
    const std::string lower = Lower(name);
    if (lower != "irrigation" && lower != "recharge") {
        throw py::value_error("a site's type is \"Irrigation\" or \"Recharge\", not \"" + name +
                              "\"");
    }
    const PumpingType type = lower == "recharge" ? PumpingType::Recharge : PumpingType::Irrigation;
    // Setting the type a site already has leaves its records alone. This lookup also stands
    // outside the try block, so a removed site still raises its index error and is not reworded as
    // a records failure.
    if (h.Get().pumpingType == type) return;
    try {
        Change(h, [&](Project& p, int i) { return ChangePumpingType(p, i, type); });
    } catch (const std::exception& e) {
        throw Failure("the site's records cannot be made " + name + " records (" + e.what() + ")");
    }
}

// Appends the site and then its id, and returns a handle already pointing at the new place. With
// three sites before the call, the new one gets place 3.
SiteHandle AddSiteTo(const std::shared_ptr<ProjectState>& state, const std::string& name,
                     const std::string& description) {
    Project& p = state->project;
    // An Original-mode well keeps its records as plain lists, as its page
    // makes them.
    if (p.displayMode == DisplayMode::Original) {
        // Both texts are checked while the arguments are evaluated, before the edit function is
        // entered, so a refused name or description adds no site.
        static_cast<void>(
            AddScheduleSite(p, OneLine(name, "name"), OneLine(description, "description")));
    } else {
        static_cast<void>(AddSite(p, OneLine(name, "name"), OneLine(description, "description")));
    }
    // The id goes at the end because the site did. Without it the two lists would differ in length
    // and the new site could not be reached from Python.
    state->siteIds.push_back(state->NewId());
    return {state, state->siteIds.back(), static_cast<int>(state->siteIds.size()) - 1};
}

// Accepts a site object or a position and reduces both to one index, which is then used for the
// site list and the id list alike.
void RemoveSiteOf(const std::shared_ptr<ProjectState>& state,
                  const std::variant<SiteHandle, int>& which) {
    int index = 0;
    if (const SiteHandle* site = std::get_if<SiteHandle>(&which)) {
        // Ids are looked up within one state only, so an equal id from another project could name
        // the wrong site. Comparing the state pointers rules that out.
        if (site->state != state) throw py::value_error("the site is not one of this project's");
        index = site->Index();
    } else {
        const int count = static_cast<int>(state->siteIds.size());
        const int given = std::get<int>(which);
        // Negative positions count from the end, as in Python lists. With three sites, -1 becomes
        // 2, while -4 becomes -1 and is refused below; the message quotes the number as given.
        index = given < 0 ? given + count : given;
        if (index < 0 || index >= count) {
            throw py::index_error("there is no site " + std::to_string(given) +
                                  "; the project has " + std::to_string(count));
        }
    }
    static_cast<void>(RemoveSite(state->project, index));
    // Erasing at the same index keeps the lists in step. Later ids move down one place with their
    // sites, and handles that remembered the old place correct themselves in Index().
    state->siteIds.erase(state->siteIds.begin() + index);
}

}  // namespace

// Gives each site read from the file an id, in file order, which sets up the pairing of ids and
// sites that the handles rely on.
ProjectState::ProjectState(Project read) : project(std::move(read)) {
    for (std::size_t k = 0; k < project.sites.size(); ++k)
        siteIds.push_back(NewId());
}

// Finds the site's current position from its id. The remembered place is tried first and trusted
// only if the id there still matches. If a handle has place 2 and site 0 is removed, that test
// fails, the search finds the id at 1, and 1 is remembered.
int SiteHandle::Index() const {
    const std::vector<std::uint64_t>& ids = state->siteIds;
    if (place >= 0 && place < static_cast<int>(ids.size()) &&
        ids[static_cast<std::size_t>(place)] == id) {
        return place;
    }
    const auto found = std::find(ids.begin(), ids.end(), id);
    // A removed site's id is no longer in the list, so its handle raises an index error and does
    // not slip onto the neighbour that took its place.
    if (found == ids.end()) throw py::index_error("the site was removed from its project");
    place = static_cast<int>(found - ids.begin());
    return place;
}

// The reference is to the slot the site occupies now. Use it at once and do not hold it across an
// add or a remove; call Get() again instead.
Site& SiteHandle::Get() const {
    return state->project.sites[static_cast<std::size_t>(Index())];
}

std::shared_ptr<Project> ReadProjectFile(const std::string& path, bool withResults) {
    auto project = std::make_shared<Project>();
    // The lambda reports trouble as text, with an empty string for success. The extension is
    // checked before the disk, so a wrong ending is reported even when no such file exists.
    CallCore([&]() -> std::string {
        if (!EndsWithDsi(path)) return "the project file must end in .dsi: " + path;
        std::error_code ec;
        // The error_code overload does not throw on file system errors, so an unreadable path ends
        // in the same message as a missing file. A directory is refused as well.
        if (!std::filesystem::is_regular_file(path, ec)) return "no project file " + path;
        return ReadProject(*project, path, !withResults, false, false);
    });
    return project;
}

// Registers Site before Project, since pybind11 writes a method's signature when it is bound and
// can show the Python name only of types it already knows.
void BindProject(py::module_& m) {
    py::class_<SiteHandle> site(
        m, "Site",
        "A well or recharge site of a project: its name, type, boundary condition and aquifer "
        "parameters, in the units the project file keeps. Setting an attribute changes the "
        "project as the wells table does, with its checks: a parameter the boundary condition "
        "uses must be one the physics can take (ValueError otherwise); one it does not use "
        "takes any number, kept for a later change of condition.");
    site.def_property(
        "name", [](const SiteHandle& h) { return h.Get().name; },
        [](const SiteHandle& h, const std::string& name) {
            const std::string line = OneLine(name, "name");
            Change(h, [&](Project& p, int i) { return ChangeSiteField(p, i, &Site::name, line); });
        },
        "The site's name (\"Well Name\"), one line.");
    site.def_property(
        "description", [](const SiteHandle& h) { return h.Get().description; },
        [](const SiteHandle& h, const std::string& text) {
            const std::string line = OneLine(text, "description");
            Change(h, [&](Project& p, int i) {
                return ChangeSiteField(p, i, &Site::description, line);
            });
        },
        "One line about the site.");
    site.def_property(
        "type",
        [](const SiteHandle& h) {
            // Any type other than Recharge reads as "Irrigation"; the setter accepts just these
            // two words.
            return h.Get().pumpingType == PumpingType::Recharge ? "Recharge" : "Irrigation";
        },
        &SetType,
        "\"Irrigation\" for a pumping well, \"Recharge\" for a recharge site. Setting it gives "
        "the site records of that type, as the wells table does.");
    site.def_property(
        "boundary_condition",
        [](const SiteHandle& h) { return ConditionName(h.Get().boundaryCondition); }, &SetCondition,
        "As the wells table shows it: \"Infinite Aquifer\", \"Alluvial Aquifer\", \"No Flow\", "
        "\"Effective SDF\", \"URF\", \"Streambed Resistance\", \"Leaky Aquitard\" (set it by that "
        "name or the text exchange's word, in any "
        "case). A condition that reads a parameter the site lacks is taken with a "
        "ruvola.Warning; the run refuses the site until the parameter is set.");
    // For these parameters the check depends on the site's present boundary condition, so the
    // order in which a script sets things matters: a value taken while unused is looked at again
    // when the condition changes.
    ParameterField(site, "transmissivity", SiteParameter::T, "T, gallons per day per foot.");
    ParameterField(site, "specific_yield", SiteParameter::S, "S, dimensionless.");
    ParameterField(site, "distance_to_stream", SiteParameter::X,
                   "X, feet from the well to the stream.");
    ParameterField(site, "distance_to_parallel_boundary", SiteParameter::W,
                   "W, feet from the stream to the parallel no-flow boundary (alluvial aquifer).");
    ParameterField(site, "distance_to_perpendicular_boundary", SiteParameter::B,
                   "B, feet from the well to the perpendicular no-flow boundary (no flow).");
    ParameterField(site, "effective_sdf", SiteParameter::Sdf, "Stream depletion factor, days.");
    site.def_property(
        "use_stream_segment", [](const SiteHandle& h) { return h.Get().useStreamSegment; },
        [](const SiteHandle& h, bool on) {
            Change(h, [&](Project& p, int i) {
                return ChangeSiteField(p, i, &Site::useStreamSegment, on);
            });
        },
        "Whether only a stretch of the stream (segment_start to segment_end) counts.");
    SegmentField(site, "segment_start", &Site::segmentStart,
                 "z1, feet along the stream; -99999 for unbounded.");
    SegmentField(site, "segment_end", &Site::segmentEnd,
                 "z2, feet along the stream; 99999 for unbounded.");
    ParameterField(site, "streambed_conductance", SiteParameter::Lambda,
                   "lambda, feet per day (streambed resistance).");
    ParameterField(site, "aquitard_conductivity", SiteParameter::KPrime,
                   "K', the aquitard's vertical hydraulic conductivity, feet per day (leaky "
                   "aquitard).");
    ParameterField(site, "aquitard_thickness", SiteParameter::BPrime,
                   "B', the aquitard's saturated thickness, feet.");
    ParameterField(site, "streambed_to_aquitard_bottom", SiteParameter::BDoublePrime,
                   "B'', feet from the streambed to the aquitard's bottom.");
    ParameterField(site, "aquitard_specific_yield", SiteParameter::Sigma,
                   "sigma, the aquitard's specific yield.");
    ParameterField(site, "stream_width", SiteParameter::StreamWidth,
                   "w, the stream's width, feet.");
    // Goes through Get(), so printing a site that was removed raises the index error too.
    site.def("__repr__", [](const SiteHandle& h) {
        const Site& s = h.Get();
        return "<ruvola.Site '" + s.name + "' " + ConditionName(s.boundaryCondition) + ">";
    });

    // The shared_ptr holder lets Python and the site handles own the state jointly; the methods
    // that make handles need that pointer and not just a reference.
    py::class_<ProjectState, std::shared_ptr<ProjectState>> project(
        m, "Project", "A project file read into memory (ruvola.read_project).");
    project.def_property_readonly(
        "name", [](const ProjectState& s) { return s.project.name; },
        "The project file's path without its extension.");
    // Returns a new Python list each time. Changing that list does not change the project, but
    // setting attributes on the sites in it does.
    project.def_property_readonly(
        "sites", [](const std::shared_ptr<ProjectState>& s) { return SitesOf(s); },
        "The sites, in the project's order.");
    project.def_property_readonly(
        "mode",
        [](const ProjectState& s) {
            return s.project.displayMode == DisplayMode::Modified ? "Modified" : "Original";
        },
        "\"Modified\" (daily or monthly records over years) or \"Original\" (one pumping "
        "schedule per well).");
    project.def_property_readonly(
        "time_units", [](const ProjectState& s) { return TimeUnitsName(s.project.timeUnits); },
        "\"Days\" or \"Months\" for a Modified project.");
    project.def_property_readonly(
        "year_type", [](const ProjectState& s) { return YearTypeName(s.project.viewYearMode); },
        "\"Calendar\", \"Irrigation\" or \"USGS\".");
    // The start year passes through a function that adjusts it to the year type, while the end
    // year below is read straight from the field.
    project.def_property_readonly(
        "run_start_year", [](const ProjectState& s) { return s.project.DisplayRunStartYear(); },
        "First year of the run window, labelled as the year type labels it.");
    project.def_property_readonly(
        "run_end_year", [](const ProjectState& s) { return s.project.runEndYear; },
        "Last year of the run window.");
    project.def("add_site", &AddSiteTo, py::arg("name"), py::arg("description") = "",
                "Appends a site as the wells table's New Well does (an irrigation well with "
                "the infinite aquifer, no parameters yet and no pumping) and returns it; set "
                "its parameters next.");
    // The variant lets one method take either form; pybind11/stl.h supplies the conversion from
    // the Python argument.
    project.def("remove_site", &RemoveSiteOf, py::arg("site"),
                "Removes a site, given as a ruvola.Site of this project or as its position in "
                "`sites`. Sites after it move up one place; ruvola.Site objects keep naming "
                "their own sites.");
    // Taking a filesystem path lets scripts pass a str or a pathlib.Path. The extension is checked
    // before the writer is called, so a wrong ending writes nothing.
    project.def(
        "write",
        [](ProjectState& s, const std::filesystem::path& file) {
            const std::string path = file.string();
            CallCoreLocked([&]() -> std::string {
                if (!EndsWithDsi(path)) return "the project file must end in .dsi: " + path;
                return WriteProject(s.project, path);
            });
        },
        py::arg("path"),
        "Saves the project to `path` (\".dsi\") and its unit response file beside it. Both "
        "are written in full before either replaces an older file, so a failure leaves the "
        "old ones as they were. Raises ruvola.Error when the files cannot be written.");
    project.def("__repr__", [](const ProjectState& s) {
        return "<ruvola.Project '" + s.project.name + "' " +
               std::to_string(s.project.sites.size()) + " sites>";
    });

    // Reads without stored results, then moves the project out of the temporary pointer into a new
    // state, which avoids copying the records and gives the sites their ids.
    m.def(
        "read_project",
        [](const std::filesystem::path& path) {
            return std::make_shared<ProjectState>(
                std::move(*ReadProjectFile(path.string(), false)));
        },
        py::arg("path"),
        "Reads a project file (\".dsi\", every format version) and its unit response file. "
        "Raises ruvola.Error with the reader's message when it cannot be read.");
}

}  // namespace ruvola::python
