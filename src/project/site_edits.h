#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/site_parameters.h"
#include "project/project_change.h"

// The edits of one site: a field (name, description, boundary condition, a
// parameter, the partial-stream flag), an output flag, the pumping type and
// the unit response functions. Each makes its change and returns it (see
// project_change.h); null when nothing changed.

namespace ruvola {

// A field of a site, by pointer to member.
template <class T>
class SiteFieldChange : public ProjectChange {
  public:
    SiteFieldChange(int site, T Site::*field, T before, T after)
        : site_(site), field_(field), before_(std::move(before)), after_(std::move(after)) {}
    void Undo(Project& project) override { Set(project, before_); }
    void Redo(Project& project) override { Set(project, after_); }

  private:
    void Set(Project& project, const T& value) {
        if (IsSiteIndex(project, site_)) project.sites[static_cast<size_t>(site_)].*field_ = value;
    }

    int site_;
    T Site::*field_;
    T before_;
    T after_;
};

// Changes a field of site `site` to `value` and returns the change, or null
// when the field already holds the value. Checks nothing: the callers check
// what they store (SiteParameterEditProblem for a parameter).
template <class T>
std::unique_ptr<ProjectChange> ChangeSiteField(Project& project, int site, T Site::*field,
                                               T value) {
    T& current = project.sites.at(static_cast<size_t>(site)).*field;
    if (current == value) return nullptr;
    auto change = std::make_unique<SiteFieldChange<T>>(site, field, current, value);
    current = std::move(value);
    return change;
}

// Why a site does not take `value` for its parameter, as the wells tables
// refuse a cell; empty when it does. A parameter the site's boundary
// condition uses must hold a value the physics can take
// (SiteParameterProblem); one it does not use takes any finite number,
// kept for a later change of condition.
std::string SiteParameterEditProblem(const Site& site, SiteParameter parameter, double value);

// Sets the site's flag of output column `column` (growing its list of flags
// when it is short). Null when the flag already has the value.
std::unique_ptr<ProjectChange> ChangeOutputFlag(Project& project, int site, int column, bool value);

// Gives the site another pumping type (Site::SetPumpingType, which retypes
// the records of the new type); undo puts that series back as it was.
// Throws what SetPumpingType throws when the records cannot be retyped, with
// the site unchanged.
std::unique_ptr<ProjectChange> ChangePumpingType(Project& project, int site, PumpingType type);

// Replaces the site's unit response functions. Null when both are the same.
std::unique_ptr<ProjectChange> ChangeUrfs(Project& project, int site, std::vector<double> daily,
                                          std::vector<double> monthly);

}  // namespace ruvola
