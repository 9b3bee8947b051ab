#include "engine/run_model.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "common/user_interface.h"
#include "engine/model_output_writer.h"
#include "engine/result_scale.h"
#include "engine/run_site.h"
#include "engine/site_limits.h"
#include "engine/site_report.h"
#include "project/change_period.h"
#include "project/item_values.h"
#include "project/run_window.h"
#include "project/site_checks.h"
#include "project/summarize_run.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

bool FailsAlluvialCheck(const Site& site) {
    return site.boundaryCondition == BoundaryCondition::AlluvialAquifer &&
           site.distanceToStream > site.distanceToParallelBoundary;
}

std::string AlluvialMessage(const Site& site) {
    return "Error in " + site.name +
           ": distance from river to boundary is less than the distance from the well to the "
           "river.";
}

std::string SiteMessage(const Site& site, const SiteComputationError& error) {
    return "Error in " + site.name + ": " + error.what();
}

// Pumping outside the run window counts for nothing: before the run start,
// after the ignore date when it is in use, and in years the run window adds
// after the period's old end (`keptEndYear`). Calendar years and months.
void ZeroOutsideRunWindow(const Project& project, const RunWindowDates& window, int keptEndYear,
                          Site& site) {
    PumpingRecTD& pumping = site.pumpingRecords;
    const int q = PumpingRecTD::kQ;
    if (window.start.month == 0) {
        if (window.start.year > project.startYear)
            pumping.FillYears(q, 0.0, project.startYear, window.start.year - 1);
    } else {
        pumping.FillRange(q, 0.0, project.startYear, 0, window.start.year, window.start.month - 1);
    }
    if (project.useRunIgnoreYear) {
        if (window.ignore.month == 11) {
            if (window.ignore.year + 1 <= project.endYear)
                pumping.FillYears(q, 0.0, window.ignore.year + 1, project.endYear);
        } else {
            pumping.FillRange(q, 0.0, window.ignore.year, window.ignore.month + 1, project.endYear,
                              11);
        }
    }
    if (keptEndYear < project.endYear)
        pumping.FillYears(q, 0.0, keptEndYear + 1, project.runEndYear);
}

// A monthly rate is what was pumped over an average month. Run on the real
// month, the rate must change so that the month's volume stays the same.
void RescaleToRealMonths(PumpingRecTD& pumping) {
    std::vector<double> q = ItemValues(pumping, PumpingRecTD::kQ);
    const int first = pumping.FirstYear();
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i] <= kMissingValue) continue;
        const int year = first + static_cast<int>(i / 12);
        const int days = DaysInMonth(static_cast<int>(i % 12), year, YearType::Calendar);
        q[i] = q[i] * kDaysPerAverageMonth / days;
    }
    WriteItemValues(pumping, PumpingRecTD::kQ, q);
}

// A site's record series, kept while the site runs at another time scale:
// converting them there and back would average away daily detail and leave
// monthly rates rescaled.
struct RecordSeries {
    PumpingRecTD pumping;
    MetaDataTD meta;
    WellPumpingTD well;
    RechargeTD recharge;
};

RecordSeries KeepRecords(const Site& site) {
    return {site.pumpingRecords, site.recordMeta, site.wellRecords, site.rechargeRecords};
}

void RestoreRecords(Site& site, RecordSeries&& kept) {
    site.pumpingRecords = std::move(kept.pumping);
    site.recordMeta = std::move(kept.meta);
    site.wellRecords = std::move(kept.well);
    site.rechargeRecords = std::move(kept.recharge);
}

std::vector<double> ScheduleVolumes(const Site& site) {
    std::vector<double> volumes;
    volumes.reserve(site.schedule.size());
    for (const PumpingScheduleStep& step : site.schedule)
        volumes.push_back(step.volumePumped);
    return volumes;
}

std::vector<double> DepletionVolumes(const Site& site) {
    std::vector<double> volumes;
    volumes.reserve(site.depletion.size());
    for (const DepletionStep& row : site.depletion)
        volumes.push_back(row.volumeThisStep);
    return volumes;
}

bool IsScale(TimeUnits units) {
    return units == TimeUnits::Days || units == TimeUnits::Months;
}

}  // namespace

std::string ProcessingText(const std::string& siteName) {
    return "Processing " + siteName + "...";
}

std::string DoneText(long long seconds) {
    return " done in " + std::to_string(seconds) + " seconds\n";
}

std::string PrepareModelRun(Project& project) {
    const RunWindowDates window = RunWindow(project);
    const int keptEndYear = project.endYear;
    const bool modified = project.displayMode == DisplayMode::Modified;
    if (modified) ChangePeriod(project, project.runStartYear, project.runEndYear);

    std::erase_if(project.sites,
                  [&](const Site& site) { return !project.customOutputs.IsShownInOutput(site); });

    for (Site& site : project.sites) {
        if (std::string problem = CheckSiteParameters(site); !problem.empty()) return problem;
        if (std::string problem = CheckSiteSchedule(site, project.displayMode); !problem.empty())
            return problem;
        if (FailsAlluvialCheck(site)) return AlluvialMessage(site);
        // A Modified project's period holds every schedule it can have; an
        // Original schedule is sized by its cycles and lengths, and one too
        // large for memory stops the run before any site is computed.
        if (!modified) {
            try {
                CheckScheduleSize(site);
            } catch (const SiteComputationError& e) {
                return SiteMessage(site, e);
            }
        }
        // An Original-mode schedule has no run window.
        if (modified) ZeroOutsideRunWindow(project, window, keptEndYear, site);
        // Checked on what the run reads: rates outside the window are gone.
        if (std::string problem = CheckPumpingRates(site, project.displayMode); !problem.empty())
            return problem;
    }
    return {};
}

ModelSiteSettings ModelSiteSettingsOf(const Project& project, Superposition superpose) {
    ModelSiteSettings settings;
    settings.mode = project.displayMode;
    settings.timeUnits = project.timeUnits;
    settings.useAverageDaysPerMonth = project.useAverageDaysPerMonth;
    settings.runStartYear = project.runStartYear;
    settings.runEndYear = project.runEndYear;
    settings.kernel = SelectErfcPair(project.useNewErrorFunction);
    settings.superpose = superpose;
    return settings;
}

ModelSiteStep ChooseModelSiteStep(const ModelSiteSettings& settings, const Site& site) {
    ModelSiteStep step{site.timeUnits, settings.useAverageDaysPerMonth};
    // A unit response given for one scale only decides the step.
    const bool urf = site.boundaryCondition == BoundaryCondition::Urf;
    const bool monthlyUrfOnly = urf && !site.monthlyUrf.empty() && site.dailyUrf.empty();
    const bool dailyUrfOnly = urf && site.monthlyUrf.empty() && !site.dailyUrf.empty();
    if (settings.timeUnits == TimeUnits::Months) {
        if (monthlyUrfOnly) {
            step.useAverageDaysPerMonth = true;
        } else if (dailyUrfOnly) {
            step.useAverageDaysPerMonth = false;
        }
        if (!step.useAverageDaysPerMonth && site.timeUnits == TimeUnits::Months)
            step.units = TimeUnits::Days;
    } else if (settings.timeUnits == TimeUnits::Days && monthlyUrfOnly &&
               site.timeUnits == TimeUnits::Days) {
        step.units = TimeUnits::Months;
    }
    return step;
}

void ComputeModelSite(const ModelSiteSettings& settings, Site& site) {
    bool useAverage = settings.useAverageDaysPerMonth;
    if (settings.mode != DisplayMode::Modified) {
        RunSite(site, useAverage, settings.kernel, settings.mode, settings.superpose);
        CheckResultsFit(site);
        return;
    }

    site.output.Forecast(YearType::Calendar, settings.runStartYear, settings.runEndYear);

    const ModelSiteStep step = ChooseModelSiteStep(settings, site);
    useAverage = step.useAverageDaysPerMonth;
    const TimeUnits runUnits = step.units;
    const bool switched = runUnits != site.timeUnits;
    RecordSeries kept;
    if (switched) {
        kept = KeepRecords(site);
        if (runUnits == TimeUnits::Days) RescaleToRealMonths(site.pumpingRecords);
        site.SetTimeUnits(runUnits);
    }

    RunSite(site, useAverage, settings.kernel, settings.mode, settings.superpose);

    if (site.timeUnits != settings.timeUnits && IsScale(site.timeUnits) &&
        IsScale(settings.timeUnits)) {
        if (settings.timeUnits == TimeUnits::Months) {
            FoldDailyResultsIntoMonths(site, settings.runStartYear, settings.runEndYear);
        } else {
            SplitMonthlyResultsIntoDays(site, settings.runStartYear, settings.runEndYear);
        }
        site.SetTimeUnits(settings.timeUnits);
        // The output series holds the converted rows' per-step volumes, as
        // it holds the rows of a site run at the project's scale.
        WriteItemValues(site.output, OutputDataTD::kVolumePumped, ScheduleVolumes(site));
        WriteItemValues(site.output, OutputDataTD::kDepletionVolume, DepletionVolumes(site));
    }
    if (switched) RestoreRecords(site, std::move(kept));
    CheckResultsFit(site);
}

namespace {

// How long a site takes to compute, roughly: in proportion to its steps,
// several times more for the image wells of an alluvial aquifer and more
// again for a stream segment along one.
double EstimatedCost(const Site& site) {
    const double steps =
        static_cast<double>(site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ)) + 1;
    if (site.boundaryCondition == BoundaryCondition::Urf) return steps;
    const bool alluvial = site.boundaryCondition == BoundaryCondition::AlluvialAquifer;
    if (site.useStreamSegment) return steps * (alluvial ? 20 : 2);
    return steps * (alluvial ? 4 : 1);
}

// The order in which the workers take the sites. Mostly site order: blocks
// then reach the file soon after they are made and their memory serves the
// next sites. Sites far slower than the others go first, though, or the run
// would end with one processor working alone on one of them; `first` is set
// to how many.
std::vector<std::size_t> ComputeOrder(const std::vector<Site>& sites, std::size_t& first) {
    std::vector<double> cost(sites.size());
    for (std::size_t k = 0; k < sites.size(); ++k)
        cost[k] = EstimatedCost(sites[k]);
    std::vector<double> sorted = cost;
    std::nth_element(sorted.begin(),
                     sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double slow = 4 * sorted[sorted.size() / 2];
    std::vector<std::size_t> order;
    order.reserve(sites.size());
    for (std::size_t k = 0; k < sites.size(); ++k) {
        if (cost[k] > slow) order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
    first = order.size();
    for (std::size_t k = 0; k < sites.size(); ++k) {
        if (cost[k] <= slow) order.push_back(k);
    }
    return order;
}

// A site's report block. Blocks of a daily site over decades take megabytes;
// their buffers go back to a pool once written and serve later sites, since
// fresh memory costs a page fault per page and reused memory nothing.
struct Block {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

class BlockPool {
  public:
    // A buffer of at least `room` characters, its contents undefined.
    Block Take(std::size_t room) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < free_.size(); ++i) {
                if (free_[i].capacity >= room) {
                    Block block = std::move(free_[i]);
                    free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
                    return block;
                }
            }
        }
        Block block;
        block.data = std::make_unique_for_overwrite<char[]>(room);
        block.capacity = room;
        return block;
    }

    void Give(Block block) {
        if (!block.data) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(block));
    }

  private:
    std::mutex mutex_;
    std::vector<Block> free_;
};

unsigned ThreadCount(int requested, std::size_t sites) {
    unsigned threads = requested > 0 ? static_cast<unsigned>(requested)
                                     : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, sites));
}

// What a worker hands over for one site.
struct ComputedSite {
    Block block;                        // the site's report block
    long long seconds = 0;              // whole seconds of its computation
    std::vector<std::string> messages;  // shown while it was computed, in order
    std::exception_ptr error;           // what stopped its computation
    bool skipped = false;               // not computed: a site before it failed
};

// While sites are computed on worker threads, the messages they show are
// kept with the site and shown by the run in site order, where a sequential
// run would have shown them. Questions (none is asked while computing) go
// straight to the interface, one at a time.
class DeferringUi : public UserInterface {
  public:
    explicit DeferringUi(UserInterface& target) : target_(target) {}

    // The messages of the site the calling thread computes; null outside.
    static thread_local std::vector<std::string>* siteMessages;

    void ShowMessage(const std::string& text) override {
        if (siteMessages != nullptr) {
            siteMessages->push_back(text);
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        target_.ShowMessage(text);
    }
    Answer AskYesNo(const std::string& text, bool withCancel) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return target_.AskYesNo(text, withCancel);
    }
    int AskChoice(const std::string& title, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return target_.AskChoice(title, prompt, choices, defaultChoice);
    }

  private:
    UserInterface& target_;
    std::mutex mutex_;
};

thread_local std::vector<std::string>* DeferringUi::siteMessages = nullptr;

// Everything of a written site that is large: its results and the record
// series they came from. Memory given back here serves the sites computed
// after it, where fresh pages would cost a fault each.
void ReleaseResults(Site& site) {
    std::vector<PumpingScheduleStep>().swap(site.schedule);
    std::vector<DepletionStep>().swap(site.depletion);
    site.output = OutputDataTD();
    site.pumpingRecords = PumpingRecTD();
    site.wellRecords = WellPumpingTD();
    site.rechargeRecords = RechargeTD();
    site.recordMeta = MetaDataTD();
}

long long ElapsedSeconds(std::time_t started, std::time_t ended) {
    return static_cast<long long>(std::difftime(ended, started));
}

// Computes the sites on worker threads (in ComputeOrder), each with its
// report block, and hands them over in site order (Take). A site whose
// computation threw is handed over with its exception, and sites after it
// are no longer started: the run stops there, as a sequential run would.
class ParallelSites {
  public:
    // `reports` false computes the sites without their report blocks;
    // `stop`, when given, keeps sites from being started once it is set.
    ParallelSites(const ModelSiteSettings& settings, std::vector<Site>& sites, bool reports,
                  const std::atomic<bool>* stop)
        : settings_(settings),
          sites_(sites),
          reports_(reports),
          stop_(stop),
          order_(ComputeOrder(sites, slowFirst_)),
          results_(sites.size()),
          done_(sites.size(), 0) {}

    void Start(unsigned threadCount) {
        window_ = 2 * static_cast<std::size_t>(threadCount);
        for (unsigned t = 0; t < threadCount; ++t)
            workers_.emplace_back([this] { Work(); });
    }

    // A written block's buffer, for later sites.
    void Recycle(Block block) { pool_.Give(std::move(block)); }

    // Waits for site k and takes its result.
    ComputedSite Take(std::size_t k) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return done_[k] != 0; });
        handedOver_ = std::max(handedOver_, k + 1);
        lock.unlock();
        room_.notify_all();
        return std::move(results_[k]);
    }

    ~ParallelSites() {
        // An early return of the caller leaves the remaining sites undone.
        firstFailure_.store(0);
        { const std::lock_guard<std::mutex> lock(mutex_); }
        room_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

  private:
    void Work() {
        for (;;) {
            const std::size_t next = next_.fetch_add(1);
            if (next >= order_.size()) return;
            const std::size_t k = order_[next];
            // A site in site order waits while the ones handed over lag far
            // behind: the results and blocks of sites computed ahead of the
            // file would otherwise pile up, as many as the run has sites.
            // (The site handed over next is always taken before it, so it
            // is never among those waiting.)
            if (next >= slowFirst_) {
                std::unique_lock<std::mutex> lock(mutex_);
                room_.wait(lock,
                           [&] { return k < handedOver_ + window_ || k > firstFailure_.load(); });
            }
            ComputedSite& result = results_[k];
            if (k > firstFailure_.load() || (stop_ != nullptr && stop_->load())) {
                result.skipped = true;
            } else {
                DeferringUi::siteMessages = &result.messages;
                try {
                    const std::time_t started = std::time(nullptr);
                    ComputeModelSite(settings_, sites_[k]);
                    result.seconds = ElapsedSeconds(started, std::time(nullptr));
                    if (reports_) {
                        result.block = pool_.Take(SiteReportRoom(sites_[k]));
                        const char* end = WriteSiteReportText(sites_[k], result.block.data.get());
                        result.block.size = static_cast<std::size_t>(end - result.block.data.get());
                    }
                } catch (...) {
                    result.error = std::current_exception();
                    std::size_t failure = firstFailure_.load();
                    while (k < failure && !firstFailure_.compare_exchange_weak(failure, k)) {
                    }
                }
                DeferringUi::siteMessages = nullptr;
            }
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                done_[k] = 1;
            }
            ready_.notify_all();
        }
    }

    const ModelSiteSettings& settings_;
    std::vector<Site>& sites_;
    bool reports_;
    const std::atomic<bool>* stop_;
    std::size_t slowFirst_ = 0;  // sites at the front of order_ taken before their turn
    std::vector<std::size_t> order_;
    std::size_t window_ = 2;  // sites in site order computed ahead of the next handed over
    BlockPool pool_;
    std::vector<ComputedSite> results_;
    std::vector<char> done_;      // guarded by mutex_
    std::size_t handedOver_ = 0;  // sites handed over by Take, guarded by mutex_
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> firstFailure_{std::numeric_limits<std::size_t>::max()};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;  // handedOver_ moved on, or the run ends
    std::vector<std::thread> workers_;
};

bool StopAsked(const RunModelOptions& options) {
    return options.stop != nullptr && options.stop->load();
}

// Prepares the project and computes its sites, appending each site's block
// to `writer` in site order when one is given. Empty text when every site
// was computed, else the message that stopped the run.
std::string RunSites(Project& project, const RunModelOptions& options, ModelOutputWriter* writer) {
    const std::string failure = PrepareModelRun(project);
    if (!failure.empty()) return failure;

    const ModelSiteSettings settings = ModelSiteSettingsOf(project, options.superpose);
    std::ostream& progress = *options.progress;
    std::vector<Site>& sites = project.sites;
    auto nameOf = [&](std::size_t k) {
        return options.progressName ? options.progressName(sites[k], static_cast<int>(k))
                                    : sites[k].name;
    };
    // Only a run that writes the file may give its results back early.
    const bool release = writer != nullptr && !options.keepResults;

    const unsigned threads = ThreadCount(options.threads, sites.size());
    if (threads <= 1) {
        for (std::size_t k = 0; k < sites.size(); ++k) {
            if (StopAsked(options)) return kRunStoppedMessage;
            progress << ProcessingText(nameOf(k)) << std::flush;
            const std::time_t started = std::time(nullptr);
            try {
                ComputeModelSite(settings, sites[k]);
            } catch (const SiteComputationError& e) {
                progress << '\n' << std::flush;
                return SiteMessage(sites[k], e);
            }
            progress << DoneText(ElapsedSeconds(started, std::time(nullptr))) << std::flush;
            if (writer != nullptr) writer->Append(sites[k]);
            if (release) ReleaseResults(sites[k]);
        }
        return {};
    }

    // The same lines and blocks in the same order as above: each site's
    // "Processing" text goes out when the sites before it are written, its
    // messages and "done" text once it is computed as well.
    std::vector<std::string> names(sites.size());
    for (std::size_t k = 0; k < sites.size(); ++k)
        names[k] = nameOf(k);
    UserInterface& ui = Ui();
    DeferringUi deferring(ui);
    const ScopedUserInterface scope(deferring);
    ParallelSites parallel(settings, sites, writer != nullptr, options.stop);
    parallel.Start(threads);
    for (std::size_t k = 0; k < sites.size(); ++k) {
        if (StopAsked(options)) return kRunStoppedMessage;
        progress << ProcessingText(names[k]) << std::flush;
        ComputedSite site = parallel.Take(k);
        // A site the workers left because the stop came first.
        if (site.skipped) {
            progress << '\n' << std::flush;
            return kRunStoppedMessage;
        }
        for (const std::string& message : site.messages)
            ui.ShowMessage(message);
        if (site.error) {
            try {
                std::rethrow_exception(site.error);
            } catch (const SiteComputationError& e) {
                progress << '\n' << std::flush;
                return SiteMessage(sites[k], e);
            }
        }
        progress << DoneText(site.seconds) << std::flush;
        if (writer != nullptr) {
            writer->AppendBlock(std::string_view(site.block.data.get(), site.block.size));
            parallel.Recycle(std::move(site.block));
        }
        if (release) ReleaseResults(sites[k]);
    }
    return {};
}

}  // namespace

std::string RunModel(Project& project, const RunModelOptions& options) {
    std::optional<ModelOutputWriter> own;
    ModelOutputWriter& writer = options.output ? *options.output : own.emplace(project.name);
    if (!writer.IsOpen()) return writer.OpenMessage();
    const std::string message = RunSites(project, options, &writer);
    if (!message.empty()) return message;
    // The caller of a writer of its own puts the file in place.
    return options.output ? writer.Prepare() : writer.Commit();
}

std::string ComputeModel(Project& project, const RunModelOptions& options) {
    const std::string message = RunSites(project, options, nullptr);
    if (!message.empty()) return message;
    if (project.displayMode == DisplayMode::Modified && !project.sites.empty()) {
        SummarizeRun(project);
    }
    return {};
}

}  // namespace ruvola
