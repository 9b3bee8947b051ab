#include "engine/response_parts.h"

#include <algorithm>
#include <stdexcept>

#include "engine/streambed_responses.h"

namespace ruvola::responses {

void Dispatch(const Forms& forms, const AquiferInputs& aquifer, const StepTiming& timing,
              ErfcPair kernel, std::span<double> rateResponse, std::span<double> volumeResponse) {
    if (rateResponse.size() != volumeResponse.size()) {
        throw std::invalid_argument("ComputeResponses: response buffers differ in length");
    }
    std::fill(rateResponse.begin(), rateResponse.end(), 1.0);
    std::fill(volumeResponse.begin(), volumeResponse.end(), 1.0);

    // One computation serves both forms: the kernels have no slower literal
    // arithmetic to be held to.
    if (aquifer.boundaryCondition == BoundaryCondition::StreambedResistance ||
        aquifer.boundaryCondition == BoundaryCondition::LeakyAquitard) {
        StreambedResponses(aquifer, timing, rateResponse, volumeResponse);
        return;
    }

    const bool openStart = aquifer.segmentStart == kOpenSegmentStart;
    const bool openEnd = aquifer.segmentEnd == kOpenSegmentEnd;
    // A segment unbounded on both sides is the whole stream.
    const bool segment = aquifer.useStreamSegment && !(openStart && openEnd);
    const BoundaryCondition bc = aquifer.boundaryCondition;

    if (!segment) {
        switch (bc) {
            case BoundaryCondition::InfiniteAquifer:
            case BoundaryCondition::NoFlow:
                forms.singleWell(aquifer, timing, kernel, rateResponse, volumeResponse);
                break;
            case BoundaryCondition::EffectiveSdf:
                forms.effectiveSdf(aquifer, timing, kernel, rateResponse, volumeResponse);
                break;
            case BoundaryCondition::AlluvialAquifer:
                forms.alluvial(aquifer, timing, kernel, rateResponse, volumeResponse);
                break;
            case BoundaryCondition::Urf:                  // convolved with its own table instead
            case BoundaryCondition::StreambedResistance:  // above
            case BoundaryCondition::LeakyAquitard:
                break;
        }
        return;
    }

    // The site's own segment limits stay as they are; only these copies change.
    Stretch s;
    s.z1 = openStart ? 0.0 : aquifer.segmentStart;
    s.z2 = openEnd ? 0.0 : aquifer.segmentEnd;
    s.halfLine = openStart || openEnd;
    switch (bc) {
        case BoundaryCondition::InfiniteAquifer:
            if (aquifer.transmissivity > 0) {
                forms.segmentInfinite(aquifer, s, timing, kernel, rateResponse, volumeResponse);
            }
            break;
        case BoundaryCondition::NoFlow:
            if (aquifer.transmissivity > 0) {
                if (openEnd) {
                    // Unbounded above means up to the boundary, where the stream ends.
                    s = Stretch{aquifer.segmentStart, aquifer.distanceToPerpendicularBoundary,
                                false};
                }
                forms.segmentNoFlow(aquifer, s, timing, kernel, rateResponse, volumeResponse);
            }
            break;
        case BoundaryCondition::AlluvialAquifer:
            forms.segmentAlluvial(aquifer, s, timing, kernel, rateResponse, volumeResponse);
            break;
        case BoundaryCondition::EffectiveSdf:  // a stretch has no SDF form: stays 1
        case BoundaryCondition::Urf:
        case BoundaryCondition::StreambedResistance:
        case BoundaryCondition::LeakyAquitard:
            break;
    }
}

}  // namespace ruvola::responses
