#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/iteration_steps.h"
#include "project/project.h"

// The depletion that a model run on the return flow iterator's working copy
// would give at one time step, without running the model over the project.
//
// A site's depletion is linear in its pumping and causal: the depletion at a
// step depends only on the pumping at that step and before it, and no site
// depends on another. So each site's response to a rate held over a stretch
// of steps is computed once, and the depletion at the step being iterated is
// what the steps already fixed contribute plus what the step's own trial
// pumping contributes. The fixed steps' part is an online convolution of
// their pumping with the response (engine/online_convolution.h): blocks of
// past pumping convolved by FFT as soon as they are fixed, the few most
// recent steps summed directly. A whole daily iteration over decades then
// costs a few model runs' worth of transforms instead of five runs per step.
//
// The values are those the run would leave in the site's `output` item 1
// (32-bit values), from the rates the run itself would see: the run's
// preparation of a site (missing pumping as 0, a monthly rate kept as a
// volume and back, zero pumping outside the run window, a monthly project run
// in daily steps on the real month lengths, a daily project's monthly unit
// response) is followed value by value. A site whose settings do not fit
// this scheme (more than one cycle, a printout interval other than 1) is
// computed by running the model on that site alone at every request instead.

namespace ruvola {

class StepDepletion {
  public:
    virtual ~StepDepletion() = default;

    // The depletion volume of step `s` (an index into the steps the source was
    // built for) in acre-feet, a recharge site's negative, for a run on a
    // project holding `working` with its pumping as it stands; 0 where the run
    // computes nothing (outside the run window). Steps are asked in time
    // order: once a step has been asked, the pumping of the steps before it
    // must not change any more.
    virtual double At(const Site& working, std::size_t s) = 0;
};

struct StepDepletions {
    // The run's message when the project cannot be run (an alluvial site
    // farther from the stream than the stream is from its boundary); there
    // are no sources then.
    std::string error;
    // One entry per site of the project, null for a site that the run does
    // not compute (shown in no active output column).
    std::vector<std::unique_ptr<StepDepletion>> sites;
};

// Builds the sources of the sites of `project`, a Modified-mode project, for
// the steps `steps` (in time order, at the project's time scale). Reads the
// project's settings and sites as they are now (its site list is set aside
// for a moment, to copy the settings alone, and put back); the sources then
// follow each site's pumping through the site passed to At(). Each source
// belongs to its site alone and computes the site's responses at its first
// request: different sites' sources may be used on different threads at
// once. `directSums` forms every depletion by summing the fixed steps term
// by term instead of by the online convolution: quadratic in the number of
// steps, the reference the convolution is checked against.
StepDepletions BuildStepDepletions(Project& project, std::span<const IterationStep> steps,
                                   bool directSums = false);

// The value of a site's `output` item 1 (depletion of the step, acre-feet) at
// a step; 0 outside its stored years and for a missing value.
double OutputDepletion(const Site& site, const IterationStep& step);

}  // namespace ruvola
