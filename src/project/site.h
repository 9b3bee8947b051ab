#pragma once

#include <string>
#include <vector>

#include "common/enums.h"
#include "timeseries/calendar.h"
#include "timeseries/pumping_rec_td.h"
#include "timeseries/recharge_td.h"
#include "timeseries/stored_series.h"
#include "timeseries/well_pumping_td.h"

// A site of a project (a pumping well or a recharge site): its aquifer
// parameters, its record series and the results of the last model run. A
// plain value record; copying a Site copies everything.

namespace ruvola {

// One row of a site's pumping schedule as reported by the last run.
struct PumpingScheduleStep {
    double q = 0.0;                       // rate, gallons per minute
    double length = 0.0;                  // time units
    double cumulativeTime = 0.0;          // time units
    double volumePumped = 0.0;            // this period (volumeUnits)
    double cumulativeVolumePumped = 0.0;  // volumeUnits
};

// One output step of a site's depletion report.
struct DepletionStep {
    double time = 0.0;            // end of the step, time units
    double rate = 0.0;            // depletion rate, gallons per minute
    double ratePercent = 0.0;     // of the pumping rate (single-record sites)
    double volume = 0.0;          // cumulative depletion (volumeUnits)
    double volumePercent = 0.0;   // of the volume pumped (single-record sites)
    double volumeThisStep = 0.0;  // volumeUnits
};

struct Site {
    std::string name;  // shown as "Well Name"
    std::string description;
    BoundaryCondition boundaryCondition = BoundaryCondition::InfiniteAquifer;
    bool computeDepletionForSegment = false;       // stored and carried only
    double transmissivity = 0.0;                   // T, gallons per day per foot
    double specificYield = 0.0;                    // S, dimensionless
    double distanceToStream = 0.0;                 // X, feet
    int printoutInterval = 1;                      // Original mode: time units between printouts
    int cycleCount = 1;                            // Original mode: cycles (seasons)
    PumpingRecTD pumpingRecords;                   // what the model runs on
    std::vector<PumpingScheduleStep> schedule;     // results of the last run
    double effectiveSdf = 0.0;                     // stream depletion factor, days
    double distanceToParallelBoundary = 0.0;       // W, feet (stream to the no-flow boundary)
    double distanceToPerpendicularBoundary = 0.0;  // B, feet (well to the no-flow boundary)
    bool useStreamSegment = false;                 // deplete a partial stream segment only
    double segmentStart = 0.0;                     // z1
    double segmentEnd = 0.0;                       // z2
    std::string volumeUnits;                       // "gallons" or "acre-feet", from the last run
    std::vector<DepletionStep> depletion;          // results of the last run
    TimeUnits timeUnits = TimeUnits::Days;
    PumpingType pumpingType = PumpingType::Irrigation;
    WellPumpingTD wellRecords;       // wells only
    RechargeTD rechargeRecords;      // recharge sites only
    MetaDataTD recordMeta;           // one integer per pumping record
    OutputDataTD output;             // per-step results of the last run
    std::vector<bool> showInOutput;  // one flag per output column
    std::vector<double> monthlyUrf;  // monthly unit response function
    std::vector<double> dailyUrf;    // daily unit response function
    // A stream reached through its bed (Streambed Resistance) or sitting in
    // an aquitard over the pumped aquifer (Leaky Aquitard); kept whatever the
    // condition, for a later change back.
    double streambedConductance = 0.0;       // lambda, feet per day
    double aquitardConductivity = 0.0;       // K', vertical, feet per day
    double aquitardThickness = 0.0;          // B', saturated, feet
    double streambedToAquitardBottom = 0.0;  // B'', feet
    double aquitardSpecificYield = 0.0;      // sigma, dimensionless
    double streamWidth = 0.0;                // w, feet

    // Days or Months give the site's series their time types (daily or
    // monthly, values converted) and aggregations; any other code only
    // stores the units (an Original-mode schedule). Only the series of the
    // site's type (well or recharge records) is retyped.
    void SetTimeUnits(TimeUnits units);

    // Resizes the pumping records, the record metadata and the series of the
    // site's type to the calendar years startYear..endYear, then writes 0 into
    // every pumping rate, well pumping and efficiency, and recharge input.
    void SetPeriod(int startYear, int endYear);

    // Stores the type, re-applies the time units and brings the series of the
    // new type to the years of the pumping records (missing values become 0).
    void SetPumpingType(PumpingType type);

    // Converts the schedule and depletion volumes between gallons and
    // acre-feet; does nothing when they already are in the asked unit.
    void ConvertVolumeUnits(bool toAcreFeet);
};

}  // namespace ruvola
