#include "engine/run_model.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

#include "engine/change_period.h"
#include "engine/item_values.h"
#include "engine/model_output_writer.h"
#include "engine/result_scale.h"
#include "engine/run_site.h"
#include "engine/run_window.h"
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
        if (FailsAlluvialCheck(site)) return AlluvialMessage(site);
        // An Original-mode schedule has no run window.
        if (modified) ZeroOutsideRunWindow(project, window, keptEndYear, site);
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
}

std::string RunModel(Project& project, const RunModelOptions& options) {
    ModelOutputWriter writer(project.name);
    if (!writer.IsOpen()) return writer.OpenMessage();

    const std::string failure = PrepareModelRun(project);
    if (!failure.empty()) return failure;

    const ModelSiteSettings settings = ModelSiteSettingsOf(project, options.superpose);
    std::ostream& progress = *options.progress;
    for (std::size_t k = 0; k < project.sites.size(); ++k) {
        Site& site = project.sites[k];
        const std::string name =
            options.progressName ? options.progressName(site, static_cast<int>(k)) : site.name;
        progress << ProcessingText(name) << std::flush;
        const std::time_t started = std::time(nullptr);
        ComputeModelSite(settings, site);
        const std::time_t ended = std::time(nullptr);
        progress << DoneText(static_cast<long long>(std::difftime(ended, started))) << std::flush;
        writer.Append(site);
    }
    return writer.Commit();
}

}  // namespace ruvola
