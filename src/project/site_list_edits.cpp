/*
 * Edits the project's list of sites and the output columns, returning for each edit a change that
 * undoes and redoes it. Most edits first collect what undo needs, such as the removed site, the
 * sort order or the old flags, then alter the project. Several changes find sites by position
 * alone, so they count on being undone and redone in strict order, with the list as the edit left
 * it.
 */
#include "project/site_list_edits.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace ruvola {

namespace {

class AddSiteChange : public ProjectChange {
  public:
    AddSiteChange(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}
    // The added site is the last one once later edits have been undone, so removing the last
    // element is enough.
    void Undo(Project& project) override {
        if (!project.sites.empty()) project.sites.pop_back();
    }
    void Redo(Project& project) override { project.AddSite(name_, description_); }

  private:
    std::string name_;
    std::string description_;
};

// Owns the site while it is out of the project. Undo moves it back into the list and Redo takes it
// out again, so the two must alternate: a second Undo in a row would insert a moved-from site.
class RemoveSiteChange : public ProjectChange {
  public:
    RemoveSiteChange(int index, Site site) : index_(index), site_(std::move(site)) {}
    void Undo(Project& project) override {
        // Clamps the position to the end of the list, so the insert stays valid if the list is
        // shorter than it was.
        const auto at = std::min(static_cast<size_t>(index_), project.sites.size());
        project.sites.insert(project.sites.begin() + static_cast<std::ptrdiff_t>(at),
                             std::move(site_));
    }
    void Redo(Project& project) override {
        if (!IsSiteIndex(project, index_)) return;
        const auto at = project.sites.begin() + index_;
        site_ = std::move(*at);
        project.sites.erase(at);
    }

  private:
    int index_;
    Site site_;
};

class SortChange : public ProjectChange {
  public:
    explicit SortChange(std::vector<size_t> order) : order_(std::move(order)) {}
    void Undo(Project& project) override { Reorder(project, false); }
    void Redo(Project& project) override { Reorder(project, true); }

    // Applies the order or its inverse. For the names C, A, B the order is {1, 2, 0}: forward puts
    // old site 1 (A) at position 0, and backward sends position 0 to old place 1. Sites are moved,
    // not copied, which works because order_ names each position exactly once.
    void Reorder(Project& project, bool forward) const {
        std::vector<Site>& sites = project.sites;
        // The order fits only a list of its own length; with another length its indices could run
        // past the end.
        if (sites.size() != order_.size()) return;
        std::vector<Site> reordered(sites.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            if (forward) {
                reordered[i] = std::move(sites[order_[i]]);
            } else {
                reordered[order_[i]] = std::move(sites[i]);
            }
        }
        sites = std::move(reordered);
    }

  private:
    std::vector<size_t> order_;  // order_[new position] = old position
};

class ShowAllChange : public ProjectChange {
  public:
    explicit ShowAllChange(std::vector<bool> before) : before_(std::move(before)) {}
    void Undo(Project& project) override { Set(project, false); }
    void Redo(Project& project) override { Set(project, true); }

    // With all set, every first flag becomes true; otherwise each returns to its value in before_.
    // The loop stops at the shorter of the two lists.
    void Set(Project& project, bool all) const {
        // Recharge sites too: "wells" is what users call every site.
        std::vector<Site>& sites = project.sites;
        for (size_t i = 0; i < sites.size() && i < before_.size(); ++i) {
            if (!sites[i].showInOutput.empty()) sites[i].showInOutput[0] = all || before_[i];
        }
    }

  private:
    std::vector<bool> before_;  // each site's first flag; sites without flags are skipped
};

// Brings each site to one flag per output column. Growing adds flags that are off; shrinking drops
// the last ones.
void FitFlags(Project& project) {
    const auto count = static_cast<size_t>(project.customOutputs.Count());
    for (Site& site : project.sites)
        site.showInOutput.resize(count, false);
}

// Keeps every site's full list of flags, because going from 5 columns to 3 loses two flags per
// site that the columns alone could not restore. Redo needs no saved flags, as FitFlags derives
// them again.
class CustomOutputsChange : public ProjectChange {
  public:
    CustomOutputsChange(const Project& project, CustomOutputList after)
        : before_(project.customOutputs), after_(std::move(after)) {
        flags_.reserve(project.sites.size());
        for (const Site& site : project.sites)
            flags_.push_back(site.showInOutput);
    }
    void Undo(Project& project) override {
        project.customOutputs = before_;
        for (size_t i = 0; i < project.sites.size() && i < flags_.size(); ++i)
            project.sites[i].showInOutput = flags_[i];
    }
    void Redo(Project& project) override {
        project.customOutputs = after_;
        FitFlags(project);
    }

  private:
    CustomOutputList before_;
    CustomOutputList after_;
    std::vector<std::vector<bool>> flags_;
};

}  // namespace

std::unique_ptr<ProjectChange> AddSite(Project& project, const std::string& name,
                                       const std::string& description) {
    project.AddSite(name, description);
    return std::make_unique<AddSiteChange>(name, description);
}

std::unique_ptr<ProjectChange> RemoveSite(Project& project, int index) {
    if (!IsSiteIndex(project, index)) return nullptr;
    const auto at = project.sites.begin() + index;
    // Moved out before the erase, which destroys the element and shifts the later sites down.
    Site site = std::move(*at);
    project.sites.erase(at);
    return std::make_unique<RemoveSiteChange>(index, std::move(site));
}

std::unique_ptr<ProjectChange> SortSitesByName(Project& project) {
    const std::vector<Site>& sites = project.sites;
    std::vector<size_t> order(sites.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // std::string compares its characters as unsigned bytes, and a prefix
    // before the longer name.
    std::stable_sort(order.begin(), order.end(),
                     [&sites](size_t a, size_t b) { return sites[a].name < sites[b].name; });
    // The order began as 0, 1, 2 and so on, so if it is still ascending no site would move. Equal
    // names cause no false change, since the stable sort leaves them in sequence.
    if (std::is_sorted(order.begin(), order.end())) return nullptr;
    auto change = std::make_unique<SortChange>(std::move(order));
    change->Reorder(project, true);
    return change;
}

std::unique_ptr<ProjectChange> ShowAllSitesInOutput(Project& project) {
    std::vector<bool> before;
    bool changes = false;
    for (const Site& site : project.sites) {
        const bool shown = !site.showInOutput.empty() && site.showInOutput[0];
        // Sites without flags get an entry too, to keep the positions in before equal to those in
        // the site list.
        before.push_back(shown);
        changes = changes || (!site.showInOutput.empty() && !shown);
    }
    if (!changes) return nullptr;
    auto change = std::make_unique<ShowAllChange>(std::move(before));
    change->Set(project, true);
    return change;
}

std::unique_ptr<ProjectChange> ChangeCustomOutputs(Project& project,
                                                   const CustomOutputList& columns) {
    // Built first, while the project still has the old columns and flags that its constructor
    // copies.
    auto change = std::make_unique<CustomOutputsChange>(project, columns);
    project.customOutputs = columns;
    FitFlags(project);
    return change;
}

}  // namespace ruvola
