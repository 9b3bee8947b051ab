/*
 * Changes a project's run period and, on request, cuts the sites' results to the new run window in
 * a way that can be undone. ChangeRunPeriod applies the period first and then refits, because the
 * window is worked out from the project's current fields. Before the refit, the years about to
 * fall outside the window are copied, together with each item's old extent; Undo uses both to
 * rebuild the results.
 */
#include "project/run_period.h"

#include <utility>
#include <vector>

#include "project/output_window.h"
#include "project/run_window.h"

namespace ruvola {

namespace {

// The years of a site's results that a refit dropped, per item, and the
// years each item held before it.
struct KeptResults {
    struct Item {
        int firstYear = 0;
        int yearCount = 0;
        std::vector<std::pair<int, std::vector<float>>> dropped;  // calendar year, values
    };
    std::vector<Item> items;
};

class RunPeriodChange : public ProjectChange {
  public:
    RunPeriodChange(const RunPeriod& before, const RunPeriod& after, bool refit)
        : before_(before), after_(after), refit_(refit) {}

    // Refits every site's results, keeping what falls outside the new window.
    void RefitKeeping(Project& project) {
        // Reads the window from the project, so the new period must already be applied.
        const RunWindowDates window = RunWindow(project);
        const int first = window.start.year;
        const int last = window.endYear;
        kept_.clear();
        kept_.reserve(project.sites.size());
        for (const Site& site : project.sites) {
            KeptResults results;
            for (int k = 0; k < site.output.ItemCount(); ++k) {
                const TimeDataItem& item = site.output.Item(k);
                KeptResults::Item kept{item.firstYear, item.YearCount(), {}};
                for (int y = 0; y < item.YearCount(); ++y) {
                    const int year = item.firstYear + y;
                    // With results for 1990 to 1994 and a window of 1992 to 1996, the years 1990
                    // and 1991 are copied.
                    if (year < first || year > last) {
                        kept.dropped.emplace_back(year, item.years[static_cast<size_t>(y)]);
                    }
                }
                results.items.push_back(std::move(kept));
            }
            kept_.push_back(std::move(results));
        }
        // Must come after the loop, which needs the results as they were before the fit.
        FitOutputsToRunWindow(project);
    }

    void Undo(Project& project) override {
        before_.ApplyTo(project);
        // Without a refit nothing was kept and the results stay untouched.
        if (!refit_) return;
        for (size_t s = 0; s < project.sites.size() && s < kept_.size(); ++s) {
            OutputDataTD& output = project.sites[s].output;
            const KeptResults& results = kept_[s];
            for (int k = 0; k < output.ItemCount() && k < static_cast<int>(results.items.size());
                 ++k) {
                const KeptResults::Item& kept = results.items[static_cast<size_t>(k)];
                TimeDataItem& item = output.Item(k);
                // The old extent comes back first, so that the dropped years have a place to go:
                // first year 1990 and count 5 give 1990 to 1994, and 1991 then lands at index 1.
                item.Resize(kept.firstYear, kept.firstYear + kept.yearCount - 1);
                for (const auto& [year, values] : kept.dropped) {
                    const int y = year - item.firstYear;
                    if (y >= 0 && y < item.YearCount()) item.years[static_cast<size_t>(y)] = values;
                }
                item.dirty = true;
            }
        }
    }

    void Redo(Project& project) override {
        after_.ApplyTo(project);
        // The copies from the first refit stay in use for the next undo; they are not taken again
        // here.
        if (refit_) FitOutputsToRunWindow(project);
    }

  private:
    RunPeriod before_;
    RunPeriod after_;
    bool refit_;
    std::vector<KeptResults> kept_;
};

}  // namespace

RunPeriod RunPeriod::Of(const Project& project) {
    return {project.runStartYear,     project.runStartMonth,  project.runEndYear,
            project.useRunIgnoreYear, project.runIgnoreMonth, project.runIgnoreYear};
}

void RunPeriod::ApplyTo(Project& project) const {
    project.runStartYear = runStartYear;
    project.runStartMonth = runStartMonth;
    project.runEndYear = runEndYear;
    project.useRunIgnoreYear = useRunIgnoreYear;
    project.runIgnoreMonth = runIgnoreMonth;
    project.runIgnoreYear = runIgnoreYear;
}

std::unique_ptr<ProjectChange> ChangeRunPeriod(Project& project, const RunPeriod& period,
                                               bool refit) {
    const RunPeriod before = RunPeriod::Of(project);
    if (before == period) return nullptr;
    auto change = std::make_unique<RunPeriodChange>(before, period, refit);
    period.ApplyTo(project);
    if (refit) change->RefitKeeping(project);
    return change;
}

}  // namespace ruvola
