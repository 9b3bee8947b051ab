#pragma once

#include "engine/responses.h"
#include "project/site.h"

namespace ruvola {

// The aquifer parameters of a site, as the unit responses take them.
inline AquiferInputs AquiferInputsOf(const Site& s) {
    return {s.boundaryCondition,
            s.transmissivity,
            s.specificYield,
            s.distanceToStream,
            s.effectiveSdf,
            s.distanceToParallelBoundary,
            s.distanceToPerpendicularBoundary,
            s.useStreamSegment,
            s.segmentStart,
            s.segmentEnd};
}

}  // namespace ruvola
