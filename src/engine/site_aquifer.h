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
            s.segmentEnd,
            s.streambedConductance,
            s.aquitardConductivity,
            s.aquitardThickness,
            s.streambedToAquitardBottom,
            s.aquitardSpecificYield,
            s.streamWidth};
}

}  // namespace ruvola
