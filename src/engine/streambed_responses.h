#pragma once

#include <span>

#include "engine/responses.h"

// The unit responses of a site whose stream the aquifer reaches through a
// resistive streambed (StreambedResistance) or through the aquitard the
// stream sits in (LeakyAquitard): the kernels of streambed_resistance.h and
// leaky_aquitard.h, fed from the site's units (T in gallons per day per
// foot, times in the site's time units of days(i) days each).

namespace ruvola {

// Fills the responses of step i (ending at t = days(i) x (i + 1) x L days)
// with the kernel's rate and volume fractions. Leaves them as they are (the
// caller's 1) when a parameter the condition reads is not positive and
// finite, or sigma is above 1, and for any other condition.
void StreambedResponses(const AquiferInputs& aquifer, const StepTiming& timing,
                        std::span<double> rate, std::span<double> volume);

}  // namespace ruvola
