/*
 * Makes the edits of a single site and pairs each with a change object that can undo and redo it.
 * An edit function looks up the site, captures the old state in the change, then alters the
 * project and hands the change to the caller. The changes hold a site index rather than a pointer,
 * so they look the site up again on each call and do nothing when the index no longer fits.
 */
#include "project/site_edits.h"

#include <cmath>

#include "common/boundary_conditions.h"

namespace ruvola {

namespace {

class OutputFlagChange : public ProjectChange {
  public:
    OutputFlagChange(int site, int column, bool before, bool after)
        : site_(site), column_(column), before_(before), after_(after) {}
    void Undo(Project& project) override { Set(project, site_, column_, before_); }
    void Redo(Project& project) override { Set(project, site_, column_, after_); }

    // Static so that ChangeOutputFlag and both directions of the change share one way of writing a
    // flag. A list of 2 flags asked for column 4 grows to 5, with columns 2 and 3 off.
    static void Set(Project& project, int site, int column, bool value) {
        if (!IsSiteIndex(project, site) || column < 0) return;
        std::vector<bool>& flags = project.sites[static_cast<size_t>(site)].showInOutput;
        if (static_cast<int>(flags.size()) <= column) flags.resize(static_cast<size_t>(column) + 1);
        flags[static_cast<size_t>(column)] = value;
    }

  private:
    int site_;
    int column_;
    bool before_;
    bool after_;
};

class PumpingTypeChange : public ProjectChange {
  public:
    PumpingTypeChange(int site, const Site& before, PumpingType after)
        : site_(site), before_(before.pumpingType), after_(after) {
        // Setting a type retypes and resizes that type's records: keep them
        // as they are. The other type's records are left alone.
        if (after == PumpingType::Recharge) {
            recharge_ = before.rechargeRecords;
        } else {
            well_ = before.wellRecords;
        }
    }
    // Puts the saved series back by copy, so the change keeps its own and can be undone again
    // after a redo. The branch must test after_, as the constructor does, since only that type's
    // series was saved.
    void Undo(Project& project) override {
        if (!IsSiteIndex(project, site_)) return;
        Site& site = project.sites[static_cast<size_t>(site_)];
        if (after_ == PumpingType::Recharge) {
            site.rechargeRecords = recharge_;
        } else {
            site.wellRecords = well_;
        }
        site.pumpingType = before_;
    }
    // Runs the whole conversion again instead of storing its result, which is why only the earlier
    // series is kept.
    void Redo(Project& project) override {
        if (IsSiteIndex(project, site_))
            project.sites[static_cast<size_t>(site_)].SetPumpingType(after_);
    }

  private:
    int site_;
    PumpingType before_;
    PumpingType after_;
    WellPumpingTD well_;
    RechargeTD recharge_;
};

// Holds both functions before and after the edit, since neither can be worked out from the other
// state.
class UrfChange : public ProjectChange {
  public:
    UrfChange(int site, const Site& before, std::vector<double> daily, std::vector<double> monthly)
        : site_(site),
          dailyBefore_(before.dailyUrf),
          monthlyBefore_(before.monthlyUrf),
          dailyAfter_(std::move(daily)),
          monthlyAfter_(std::move(monthly)) {}
    void Undo(Project& project) override { Set(project, dailyBefore_, monthlyBefore_); }
    void Redo(Project& project) override { Set(project, dailyAfter_, monthlyAfter_); }

  private:
    void Set(Project& project, const std::vector<double>& daily,
             const std::vector<double>& monthly) const {
        if (!IsSiteIndex(project, site_)) return;
        Site& site = project.sites[static_cast<size_t>(site_)];
        site.dailyUrf = daily;
        site.monthlyUrf = monthly;
    }

    int site_;
    std::vector<double> dailyBefore_;
    std::vector<double> monthlyBefore_;
    std::vector<double> dailyAfter_;
    std::vector<double> monthlyAfter_;
};

}  // namespace

// The condition decides how strict the test is: a used parameter must pass the physical check, an
// unused one need only be finite, so NaN and infinity are refused either way.
std::string SiteParameterEditProblem(const Site& site, SiteParameter parameter, double value) {
    if (UsesParameter(site.boundaryCondition, parameter))
        return SiteParameterProblem(parameter, value);
    if (!std::isfinite(value))
        return std::string(SiteParameterName(parameter)) + " is not a number";
    return {};
}

std::unique_ptr<ProjectChange> ChangeOutputFlag(Project& project, int site, int column,
                                                bool value) {
    // at() throws std::out_of_range for a bad site; a negative index becomes a huge size_t and
    // throws too.
    const std::vector<bool>& flags = project.sites.at(static_cast<size_t>(site)).showInOutput;
    const bool present = column >= 0 && column < static_cast<int>(flags.size());
    const bool current = present && flags[static_cast<size_t>(column)];
    // A flag beyond the end of the list reads as off but is not present, so switching it off still
    // grows the list and yields a change.
    if (present && current == value) return nullptr;
    auto change = std::make_unique<OutputFlagChange>(site, column, current, value);
    OutputFlagChange::Set(project, site, column, value);
    return change;
}

std::unique_ptr<ProjectChange> ChangePumpingType(Project& project, int site, PumpingType type) {
    Site& s = project.sites.at(static_cast<size_t>(site));
    // Must be built before the type is set, because its constructor copies the series that
    // SetPumpingType is about to alter.
    auto change = std::make_unique<PumpingTypeChange>(site, s, type);
    try {
        s.SetPumpingType(type);
    } catch (...) {
        // SetPumpingType sets the type before it retypes the records.
        change->Undo(project);
        throw;
    }
    return change;
}

std::unique_ptr<ProjectChange> ChangeUrfs(Project& project, int site, std::vector<double> daily,
                                          std::vector<double> monthly) {
    Site& s = project.sites.at(static_cast<size_t>(site));
    if (s.dailyUrf == daily && s.monthlyUrf == monthly) return nullptr;
    // The change takes copies of the new vectors, which are moved into the site only afterwards.
    // It also copies the old ones from s, so it has to come before the two assignments.
    auto change = std::make_unique<UrfChange>(site, s, daily, monthly);
    s.dailyUrf = std::move(daily);
    s.monthlyUrf = std::move(monthly);
    return change;
}

}  // namespace ruvola
