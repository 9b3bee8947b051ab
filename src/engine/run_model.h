#pragma once

#include <atomic>
#include <functional>
#include <iostream>
#include <string>

#include "engine/erfc_pair.h"
#include "engine/superposition.h"
#include "engine/superposition_fast.h"
#include "project/project.h"

// The model run over a whole project: the run window, the preparation of
// every site, one site computation per site shown in output, the conversion
// of its results to the project's time scale, progress lines, and the model
// output file (the project name followed by ".dso": one report block per
// computed site, in site order).
//
// The run changes the project it is given: hidden sites are removed, a
// Modified project's period becomes the run window, pumping outside the run
// window is zeroed, and every remaining site holds its results. A caller
// that needs the project as it was runs a copy.
//
// The per-site work is independent: once PrepareModelRun has run, site k's
// computation (ComputeModelSite) and its report block (SiteReport) depend
// only on site k and on the settings, which are read-only values. Sites can
// therefore be computed in any order or at once, as long as their blocks are
// written, and their progress lines printed, in site order.

namespace ruvola {

class ModelOutputWriter;

struct RunModelOptions {
    // Where the progress lines go.
    std::ostream* progress = &std::cout;
    // The superposition step of the analytic boundary conditions.
    Superposition superpose = &SuperposeFast;
    // The name a progress line gives the site at `index` of the prepared
    // list; empty means the site's own name. Called on the calling thread,
    // for every site in order, before any site is computed.
    std::function<std::string(const Site& site, int index)> progressName;
    // How many sites are computed at once: 0 means one per processor, 1
    // computes them one after the other on the calling thread. Whatever the
    // number, the model output file, the progress lines and the messages
    // shown are those of the run one site after the other.
    int threads = 0;
    // False releases each site's schedule and depletion rows, its output
    // series and its record series once its block is written, for a caller
    // that only wants the file (the runner): a daily run over decades holds
    // megabytes of them per site, and the memory then serves later sites.
    bool keepResults = true;
    // When given, polled before each site is computed: once it holds true
    // no further site is started and the run returns kRunStoppedMessage (a
    // site already under way is finished first). Not owned.
    const std::atomic<bool>* stop = nullptr;
    // Where the model output goes. None: the run writes NAME.dso itself and
    // replaces the old file when it is done. A writer given here (opened by
    // the caller for the project's name) is written and prepared but not
    // committed, for a caller that puts the file in place together with
    // others (the return flow iterator's set of files).
    ModelOutputWriter* output = nullptr;
};

// What a run stopped through RunModelOptions::stop returns.
inline constexpr const char* kRunStoppedMessage = "The model run was stopped.";

// Runs the model and writes the model output file. Sites are computed on
// worker threads (see RunModelOptions::threads), the slowest first; each
// site's progress line is completed, and its block written, as soon as it and
// every site before it are done. Messages that a computation shows are held
// back and shown between that site's "Processing" and "done" texts. Returns the empty text on
// success, otherwise the message:
//   "Unable to open output save file NAME.dso (reason)\n" when the file cannot be
//     created (nothing else happens);
//   "Error in SITE: transmissivity (T) must be greater than 0, not 0." (and the
//     like) for a site holding a parameter its condition reads that the physics
//     cannot take (see CheckSiteParameters; no site is computed);
//   "Error in SITE: the number of cycles must be at least 1, not 0." (and the
//     like) for a schedule with no printouts, no cycles or an Original-mode
//     period without length (CheckSiteSchedule), and "Error in SITE: the
//     pumping rate of Mar 2001 is not a finite number." for a rate in the run
//     window that no number stands for (CheckPumpingRates); no site is
//     computed;
//   "Error in SITE: its results are too large to be kept ..." for a site whose
//     results pass what a record series holds (CheckResultsFit): nothing of
//     "inf" or "nan" is ever written;
//   "Error in SITE: distance from river to boundary is less than the distance
//     from the well to the river." for an alluvial-aquifer site whose distance
//     to the stream exceeds the stream's distance to the boundary (no site
//     is computed);
//   "Error in SITE: ..." for a site whose schedule is too large to compute
//     (an Original site is refused before any site is computed) or whose
//     alluvial image series does not end within its limit (site_limits.h);
//   "Unable to write output save file NAME.dso (reason)\n" when writing or
//     replacing the file failed.
// The file is replaced only once all of it is written: on any failure an
// older model output file stays as it was.
std::string RunModel(Project& project, const RunModelOptions& options = {});

// The same run without the model output file, for a caller that takes the
// results from memory: every site is computed as RunModel computes it and
// keeps its results (keepResults is not read), and a Modified project's run
// totals are then built from them (SummarizeRun), as reading the model
// output file back builds them. Returns the empty text or RunModel's
// messages about the sites; nothing is written.
std::string ComputeModel(Project& project, const RunModelOptions& options = {});

// ---- The parts of RunModel, for callers that schedule the sites themselves.

// What a site's computation needs of the project; a copy, so computations
// of different sites share nothing mutable.
struct ModelSiteSettings {
    DisplayMode mode = DisplayMode::Modified;
    TimeUnits timeUnits = TimeUnits::NotSet;  // the project's scale
    bool useAverageDaysPerMonth = false;
    int runStartYear = 0;  // the run window, calendar storage years
    int runEndYear = 0;
    ErfcPair kernel = &SeriesErfcPair;
    Superposition superpose = &SuperposeFast;
};

// Prepares the project for computing (every step before the first site is
// computed): a Modified project's period becomes the run window, sites shown
// in no active output column are removed, and each remaining site is checked
// (the alluvial distances) and, in the Modified mode, has its pumping zeroed
// before the run start, after the ignore date (when used) and after the
// period's old end. Stops at the first site that fails the check and returns
// its message; sites before it have been zeroed. Empty text on success.
std::string PrepareModelRun(Project& project);

ModelSiteSettings ModelSiteSettingsOf(const Project& project, Superposition superpose);

// The time step a prepared site is computed in (Modified mode): a monthly
// project runs its sites daily unless it uses average days per month or a
// site's unit response is monthly only (a daily-only one forces daily steps);
// a daily project runs a site monthly when its unit response is monthly only.
struct ModelSiteStep {
    TimeUnits units = TimeUnits::NotSet;  // the site's time units while it runs
    bool useAverageDaysPerMonth = false;  // false: monthly steps use the real month lengths
};
ModelSiteStep ChooseModelSiteStep(const ModelSiteSettings& settings, const Site& site);

// Computes one prepared site, leaving its results at the project's scale:
// in the Modified mode its `output` is dimensioned to the run window and the
// time step chosen (a monthly project runs its sites daily unless it uses
// average days per month or a site's unit response is monthly only; a daily
// project runs a site monthly when its unit response is monthly only). The
// site's record series come back as they went in.
void ComputeModelSite(const ModelSiteSettings& settings, Site& site);

// The progress text before a site's computation ("Processing NAME...", no
// line end) and after it (" done in N seconds" and a line end).
std::string ProcessingText(const std::string& siteName);
std::string DoneText(long long seconds);

}  // namespace ruvola
