#pragma once

// The project's enumerations. Files store them as their integer codes, so the
// values are fixed.

namespace ruvola {

enum class PumpingType : int {
    Irrigation = 0,  // a pumping well
    Recharge = 1,    // a recharge site (pond, ditch)
};

enum class BoundaryCondition : int {
    InfiniteAquifer = 0,
    AlluvialAquifer = 1,
    NoFlow = 2,
    EffectiveSdf = 3,
    Urf = 4,                  // depletion from the site's unit response functions
    StreambedResistance = 5,  // a stream reached through a resistive streambed
    LeakyAquitard = 6,        // a stream in an aquitard above a leaky aquifer
};

enum class DisplayMode : int {
    Original = 0,  // single-well pumping-schedule mode
    Modified = 1,  // the monthly/daily accounting model
};

enum class ForecastMode : int {
    None = 0,
    Average = 1,
    SingleYear = 2,
    Cycle = 3,
};

}  // namespace ruvola
