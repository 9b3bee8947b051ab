#include "engine/step_depletion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/online_convolution.h"
#include "engine/responses.h"
#include "engine/responses_fast.h"
#include "engine/run_model.h"
#include "engine/run_site.h"
#include "engine/site_aquifer.h"
#include "project/item_values.h"
#include "project/step_count.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr double kAcreFeetPerAverageMonthPerGpm = kDaysPerAverageMonth * kAcreFeetPerDayPerGpm;

// How a site's run records relate to the project's steps.
enum class Scale {
    Same,             // one run record per project step
    MonthsRunInDays,  // a monthly project run in daily steps: a month is its days
    DaysRunInMonths,  // a daily project's monthly unit response: a month of days is one record
};

// The rate the run sees for a stored rate once it has prepared the site's
// period: missing pumping counts as 0, and a monthly rate is kept as a
// volume and converted back, each in 32-bit storage.
double PreparedRate(double stored, bool monthly) {
    if (stored == kMissingValue) return 0.0;
    if (!monthly || !(stored > kMissingValue)) return stored;
    const float volume = static_cast<float>(stored * kAcreFeetPerAverageMonthPerGpm);
    return static_cast<float>(volume / kDaysPerAverageMonth / kAcreFeetPerDayPerGpm);
}

// A position in a site's stored pumping: year index and value of that year.
struct Position {
    int yearIndex = 0;
    int value = 0;
};

// A stretch of run records over which the run holds one rate: one project
// step, the days of a month of a monthly project run daily, or the month that
// the days of a daily project make for a monthly unit response.
struct Block {
    std::size_t first = 0;  // run records first..last
    std::size_t last = 0;
    double days = 1.0;   // days of one time unit on these records
    int monthDays = 0;   // days of the calendar month the block lies in
    double split = 1.0;  // project steps sharing the block's depletion (days of a month)
    bool live = false;   // the run keeps the pumping here (inside the run window)
    // The working site's pumping that makes the rate: positions
    // [positionsAt, positionsAt + positionCount) of the source's list.
    std::size_t positionsAt = 0;
    std::size_t positionCount = 0;
};

// The run's response to a site's pumping, kept up to date as the walk fixes
// the pumping step by step.
//
// In run records r, a block's rate held over its records adds g[r] = sign x
// days x rate to each of them, and the depletion of record r is the
// convolution of g with u, the depletion of each record after a unit rate
// over one record (the second difference of the held response). A block's
// depletion is then what the blocks already fixed give over its records (the
// online convolution of their g) plus what its own trial rate gives, held
// over its records from their start.
class IncrementalSiteDepletion final : public StepDepletion {
  public:
    IncrementalSiteDepletion(Scale scale, bool monthly, double sign, std::vector<double> held,
                             std::vector<double> unitDepletion, std::vector<Block> blocks,
                             std::vector<Position> positions, std::vector<int> stepBlocks,
                             bool directSums)
        : scale_(scale),
          monthly_(monthly),
          sign_(sign),
          held_(std::move(held)),
          blocks_(std::move(blocks)),
          positions_(std::move(positions)),
          stepBlocks_(std::move(stepBlocks)),
          past_(std::move(unitDepletion), held_.size(), LongestBlock(blocks_), directSums) {}

    double At(const Site& working, std::size_t s) override {
        const int index = stepBlocks_[s];
        if (index < 0) return 0.0;
        const std::size_t b = static_cast<std::size_t>(index);
        FixBefore(working, b);
        const Block& block = blocks_[b];
        if (pastBlock_ != index) {
            // The fixed blocks' depletion over this block's records, the same
            // for every pass and every step of the block.
            double past = 0.0;
            for (std::size_t r = block.first; r <= block.last; ++r)
                past += past_.Past(r);
            pastBlock_ = index;
            pastValue_ = past;
        }
        const double rate = block.live ? BlockRate(working, block) : 0.0;
        const double own = sign_ * block.days * rate * held_[block.last - block.first];
        // Acre-feet of the block, shared among the days of a month.
        const double step = kAcreFeetPerDayPerGpm * (pastValue_ + own) / block.split;
        return static_cast<float>(step);
    }

  private:
    static std::size_t LongestBlock(const std::vector<Block>& blocks) {
        std::size_t longest = 1;
        for (const Block& block : blocks)
            longest = std::max(longest, block.last - block.first + 1);
        return longest;
    }

    // The rate the run holds over a block, from the working site's pumping.
    double BlockRate(const Site& working, const Block& block) const {
        const PumpingRecTD& pumping = working.pumpingRecords;
        auto stored = [&](const Position& p) {
            return pumping.GetValueByPosition(PumpingRecTD::kQ, p.yearIndex, p.value);
        };
        switch (scale_) {
            case Scale::Same:
                return PreparedRate(stored(positions_[block.positionsAt]), monthly_);
            case Scale::MonthsRunInDays: {
                // The month's rate on each of its real days keeps its volume.
                const double rate = PreparedRate(stored(positions_[block.positionsAt]), true);
                if (rate <= kMissingValue) return rate;
                return static_cast<float>(rate * kDaysPerAverageMonth / block.monthDays);
            }
            case Scale::DaysRunInMonths: {
                // The month's rate is the average of its days.
                double sum = 0.0;
                for (std::size_t k = 0; k < block.positionCount; ++k)
                    sum += PreparedRate(stored(positions_[block.positionsAt + k]), false);
                const double rate =
                    static_cast<float>(sum / static_cast<double>(block.positionCount));
                return rate == kMissingValue ? 0.0 : rate;
            }
        }
        return 0.0;
    }

    // Gives the convolution the records of every block before `b` not yet
    // given, at the rates they now hold.
    void FixBefore(const Site& working, std::size_t b) {
        for (; fixed_ < b; ++fixed_) {
            const Block& block = blocks_[fixed_];
            const double rate = block.live ? BlockRate(working, block) : 0.0;
            const double value = rate == 0 ? 0.0 : sign_ * block.days * rate;
            for (std::size_t r = block.first; r <= block.last; ++r)
                past_.Push(value);
        }
    }

    Scale scale_;
    bool monthly_;  // the project's steps are months
    double sign_;
    // held_[m]: cumulative depletion m + 1 records after a rate of 1 gallon
    // per minute is switched on and held, in gallons per minute x time units.
    std::vector<double> held_;
    std::vector<Block> blocks_;
    std::vector<Position> positions_;  // the blocks' positions in the working site's pumping
    std::vector<int> stepBlocks_;      // per step: its block, -1 outside the run window
    OnlineConvolution past_;           // the fixed records' depletion of later records
    std::size_t fixed_ = 0;            // blocks whose records are given
    int pastBlock_ = -1;               // the block whose past depletion is kept
    double pastValue_ = 0.0;
};

// Computes the site alone at every request: the model run's own preparation
// and computation on a copy of the project that holds only this site. For
// the settings the incremental scheme does not cover.
class RerunSiteDepletion final : public StepDepletion {
  public:
    RerunSiteDepletion(std::shared_ptr<const Project> settings, std::vector<IterationStep> steps)
        : settings_(std::move(settings)), steps_(std::move(steps)) {}

    double At(const Site& working, std::size_t s) override {
        Project run = *settings_;
        run.sites.push_back(working);
        if (!PrepareModelRun(run).empty() || run.sites.empty()) return 0.0;
        ComputeModelSite(ModelSiteSettingsOf(run, &SuperposeDirect), run.sites.front());
        return OutputDepletion(run.sites.front(), steps_[s]);
    }

  private:
    std::shared_ptr<const Project> settings_;  // the project's settings, no sites
    std::vector<IterationStep> steps_;
};

// The working site's stored pumping at a calendar date, when it holds that year.
std::optional<Position> WorkingPosition(const Site& working, int year, int month, int day) {
    const PumpingRecTD& pumping = working.pumpingRecords;
    if (pumping.YearCount() == 0 || year < pumping.FirstYear() || year > pumping.LastYear())
        return std::nullopt;
    const int value = day < 0 ? month : DayIndex(day + 1, month + 1, year, year);
    return Position{year - pumping.FirstYear(), value};
}

// A unit rate's depletion for the site as it runs, in gallons per minute x
// time units per gallon per minute.
struct UnitResponses {
    // held[m]: cumulative depletion m + 1 records after the rate is switched
    // on and held (a unit response function sums its table; an analytic
    // response is its average over the elapsed time).
    std::vector<double> held;
    // perRecord[m]: depletion of the record m records after one record of
    // the rate (the second difference of `held`). A unit response function's
    // is its table itself, exactly, so that the records past its end get
    // exactly none; an analytic one's is taken from the increments of
    // `held` split exactly (as the fast superposition does), which keeps
    // its rounding at the scale of one record's depletion rather than of
    // the whole run's.
    std::vector<double> perRecord;
};

UnitResponses UnitResponsesOf(const ModelSiteSettings& settings, const Site& runSite,
                              const StepDays& days, std::size_t n) {
    UnitResponses out;
    out.held.resize(n);
    out.perRecord.assign(n, 0.0);
    if (runSite.boundaryCondition == BoundaryCondition::Urf) {
        const std::vector<double>& table = SelectUrf(runSite);
        double unit = 0.0, sum = 0.0;
        for (std::size_t m = 0; m < n; ++m) {
            if (m < table.size()) {
                unit += table[m];
                out.perRecord[m] = table[m];
            }
            sum += unit;
            out.held[m] = sum;
        }
        return out;
    }
    StepTiming timing;
    timing.stepLength = 1;
    timing.days = days.View();
    timing.firstPumpingRecord = 0;
    std::vector<double> rateResponse(n), volumeResponse(n);
    // The responses of the run itself (the fast forms), so that the two
    // depletions differ only by the rounding of their sums.
    ComputeResponsesFast(AquiferInputsOf(runSite), timing, settings.kernel, rateResponse,
                         volumeResponse);
    double increment = 0.0;  // held[m] - held[m - 1]
    for (std::size_t m = 0; m < n; ++m) {
        const double after = static_cast<double>(m + 1);
        out.held[m] = volumeResponse[m] * after;
        double next = out.held[0];
        if (m > 0) {
            const double before = static_cast<double>(m);
            const double high1 = volumeResponse[m] * after;
            const double low1 = std::fma(volumeResponse[m], after, -high1);
            const double high0 = volumeResponse[m - 1] * before;
            const double low0 = std::fma(volumeResponse[m - 1], before, -high0);
            next = (high1 - high0) + (low1 - low0);
        }
        out.perRecord[m] = next - increment;
        increment = next;
    }
    return out;
}

// The incremental source of one site, or null when its settings do not fit
// the scheme. `prepared` is the site as the run prepared it from a copy whose
// every stored rate was 1: a rate still there is a step the run computes.
std::unique_ptr<StepDepletion> BuildIncremental(const ModelSiteSettings& settings,
                                                const Site& prepared, const Site& working,
                                                std::span<const IterationStep> steps,
                                                bool directSums) {
    const bool monthly = settings.timeUnits == TimeUnits::Months;
    if (!monthly && settings.timeUnits != TimeUnits::Days) return nullptr;
    if (prepared.timeUnits != settings.timeUnits) return nullptr;
    // One record per step, each one step long.
    if (prepared.cycleCount != 1 || prepared.printoutInterval < 1) return nullptr;

    const ModelSiteStep step = ChooseModelSiteStep(settings, prepared);
    Scale scale = Scale::Same;
    Site runSite = prepared;
    if (step.units != prepared.timeUnits) {
        scale = monthly ? Scale::MonthsRunInDays : Scale::DaysRunInMonths;
        runSite.SetTimeUnits(step.units);
    }
    const StepGrid grid = StepCount(runSite);
    const std::size_t n = static_cast<std::size_t>(std::max(grid.stepCount, 0));
    const std::size_t records =
        static_cast<std::size_t>(runSite.pumpingRecords.TotalValueCount(PumpingRecTD::kQ));
    if (grid.stepLength != 1 || n == 0 || n != records) return nullptr;
    const StepDays days(runSite, step.useAverageDaysPerMonth, DisplayMode::Modified);

    const std::vector<double> marks = ItemValues(prepared.pumpingRecords, PumpingRecTD::kQ);
    const int firstYear = prepared.pumpingRecords.FirstYear();
    const int years = prepared.pumpingRecords.YearCount();
    std::vector<Block> blocks;
    blocks.reserve(n);
    std::vector<Position> positions;
    positions.reserve(marks.size());
    std::vector<std::size_t> yearStart;  // first project position of every year
    std::size_t record = 0;              // next run record
    std::size_t position = 0;            // next project position
    auto addBlock = [&](Block block, std::size_t length) {
        block.positionCount = positions.size() - block.positionsAt;
        block.first = record;
        block.last = record + length - 1;
        block.days = days(record);
        for (std::size_t r = record; r <= block.last; ++r) {
            if (days(r) != block.days) return false;
        }
        record += length;
        blocks.push_back(std::move(block));
        return true;
    };
    for (int y = 0; y < years; ++y) {
        const int year = firstYear + y;
        yearStart.push_back(position);
        for (int month = 0; month < 12; ++month) {
            const int monthDays = DaysInMonth(month, year, YearType::Calendar);
            const int values = monthly ? 1 : monthDays;
            if (position + static_cast<std::size_t>(values) > marks.size()) return nullptr;
            if (scale == Scale::Same && !monthly) {
                for (int d = 0; d < monthDays; ++d) {
                    Block block;
                    block.monthDays = monthDays;
                    block.positionsAt = positions.size();
                    block.live = marks[position] != 0;
                    const auto at = WorkingPosition(working, year, month, d);
                    if (block.live && !at) return nullptr;
                    if (at) positions.push_back(*at);
                    if (!addBlock(std::move(block), 1)) return nullptr;
                    ++position;
                }
                continue;
            }
            Block block;
            block.monthDays = monthDays;
            block.positionsAt = positions.size();
            if (monthly) {
                block.live = marks[position] != 0;
                const auto at = WorkingPosition(working, year, month, -1);
                if (block.live && !at) return nullptr;
                if (at) positions.push_back(*at);
            } else {
                // A month of days run as one record: the run zeroes whole
                // months, so its days are all kept or all zeroed.
                block.split = monthDays;
                int live = 0;
                for (int d = 0; d < monthDays; ++d) {
                    if (marks[position + static_cast<std::size_t>(d)] != 0) ++live;
                    const auto at = WorkingPosition(working, year, month, d);
                    if (at) positions.push_back(*at);
                }
                const std::size_t found = positions.size() - block.positionsAt;
                if (live != 0 &&
                    (live != monthDays || found != static_cast<std::size_t>(monthDays)))
                    return nullptr;
                block.live = live != 0;
            }
            const std::size_t length =
                scale == Scale::MonthsRunInDays ? static_cast<std::size_t>(monthDays) : 1;
            if (!addBlock(std::move(block), length)) return nullptr;
            position += static_cast<std::size_t>(values);
        }
    }
    if (record != n || position != marks.size()) return nullptr;

    // Every step's block: by month for monthly projects and for the months a
    // daily project runs in, by day otherwise.
    std::vector<int> stepBlocks(steps.size(), -1);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const IterationStep& at = steps[s];
        if (at.IsDaily() == monthly) return nullptr;
        const int y = at.year - firstYear;
        if (y < 0 || y >= years) continue;
        if (monthly || scale == Scale::DaysRunInMonths) {
            stepBlocks[s] = y * 12 + at.month;
        } else {
            stepBlocks[s] = static_cast<int>(yearStart[static_cast<std::size_t>(y)]) +
                            DayIndex(at.day + 1, at.month + 1, at.year, at.year);
        }
    }

    const double sign = prepared.pumpingType == PumpingType::Recharge ? -1.0 : 1.0;
    UnitResponses unit = UnitResponsesOf(settings, runSite, days, n);
    return std::make_unique<IncrementalSiteDepletion>(
        scale, monthly, sign, std::move(unit.held), std::move(unit.perRecord), std::move(blocks),
        std::move(positions), std::move(stepBlocks), directSums);
}

// What every site's source is built from: the project's settings and its
// sites as the run prepares them. Shared by the sources and only read, each
// prepared site by its own site's source.
struct SourcePlan {
    Project probe;  // prepared as the run prepares it, every stored rate 1
    ModelSiteSettings settings;
    std::vector<IterationStep> steps;
    bool directSums = false;
    Project settingsOnly;  // the project without its sites, for sites computed alone
};

// Builds its site's source at the first request, on the thread that walks the
// site: the sites' responses are then computed at once on the walking threads.
class LazySiteDepletion final : public StepDepletion {
  public:
    LazySiteDepletion(std::shared_ptr<const SourcePlan> plan, std::size_t probeIndex)
        : plan_(std::move(plan)), probeIndex_(probeIndex) {}

    double At(const Site& working, std::size_t s) override {
        if (!built_) {
            const SourcePlan& plan = *plan_;
            built_ = BuildIncremental(plan.settings, plan.probe.sites[probeIndex_], working,
                                      plan.steps, plan.directSums);
            if (!built_) {
                built_ = std::make_unique<RerunSiteDepletion>(
                    std::make_shared<const Project>(plan.settingsOnly), plan.steps);
            }
        }
        return built_->At(working, s);
    }

  private:
    std::shared_ptr<const SourcePlan> plan_;
    std::size_t probeIndex_;
    std::unique_ptr<StepDepletion> built_;
};

}  // namespace

StepDepletions BuildStepDepletions(Project& project, std::span<const IterationStep> steps,
                                   bool directSums) {
    StepDepletions out;
    out.sites.resize(project.sites.size());
    auto plan = std::make_shared<SourcePlan>();
    plan->steps.assign(steps.begin(), steps.end());
    plan->directSums = directSums;
    // The settings alone: the sites set aside while they are copied.
    {
        std::vector<Site> sites;
        sites.swap(project.sites);
        plan->settingsOnly = project;
        sites.swap(project.sites);
    }
    // A copy with a rate at every stored value, prepared as the run prepares
    // it: what is left of the rates shows where the run computes, and the
    // preparation reports a site the run refuses.
    Project& probe = plan->probe;
    probe = project;
    for (Site& site : probe.sites)
        site.pumpingRecords.FillYears(PumpingRecTD::kQ, 1.0);
    out.error = PrepareModelRun(probe);
    if (!out.error.empty()) return out;
    plan->settings = ModelSiteSettingsOf(probe, &SuperposeDirect);

    std::size_t next = 0;  // the next site the run kept
    for (std::size_t k = 0; k < project.sites.size(); ++k) {
        const Site& site = project.sites[k];
        if (!project.customOutputs.IsShownInOutput(site)) continue;
        if (next >= probe.sites.size()) break;
        out.sites[k] = std::make_unique<LazySiteDepletion>(plan, next++);
    }
    return out;
}

double OutputDepletion(const Site& site, const IterationStep& step) {
    const OutputDataTD& output = site.output;
    if (output.YearCount() == 0 || step.year < output.FirstYear() || step.year > output.LastYear())
        return 0.0;
    const ValueKind kind = step.IsDaily() ? ValueKind::Day : ValueKind::Month;
    const double value = output.GetValue(YearType::Calendar, kind, OutputDataTD::kDepletionVolume,
                                         step.year, step.month, step.day);
    return value == output.MissingValue() ? 0.0 : value;
}

}  // namespace ruvola
