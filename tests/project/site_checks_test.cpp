/*
 * Holds the checks that stop a site from being computed to their exact messages. The tests take a
 * well whose values pass, spoil one thing and compare the whole message, where an empty one means
 * that the site runs. Parameters are judged by the boundary condition that reads them and the
 * schedule by the display mode, which also decides whether a bad rate is located by period number
 * or by date. The last test holds the table of conditions to its order and its lookups.
 */
#include "project/site_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/boundary_conditions.h"
#include "timeseries/pumping_rec_td.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

// Fills the parameters of all conditions with values that pass, so that a case that spoils one
// field gets that field's message and no other. A parameter that a condition newly reads needs a
// good value here too, or the cases that expect an empty message fail.
Site WellWith(BoundaryCondition condition) {
    Site site;
    site.name = "Well 7";
    site.boundaryCondition = condition;
    site.transmissivity = 85000;
    site.specificYield = 0.2;
    site.distanceToStream = 1200;
    site.distanceToParallelBoundary = 5000;
    site.distanceToPerpendicularBoundary = 3000;
    site.effectiveSdf = 40;
    site.streambedConductance = 2;
    site.aquitardConductivity = 0.1;
    site.aquitardThickness = 20;
    site.streambedToAquitardBottom = 2;
    site.aquitardSpecificYield = 0.1;
    site.streamWidth = 30;
    return site;
}

TEST(SiteChecks, ParametersTheConditionReadsMustBeOnesThePhysicsCanTake) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BoundaryCondition condition;
        // A pointer to member, so that one loop can spoil any double field of the site.
        double Site::*field;
        double value;
        const char* message;  // empty: the site runs
    };
    // Pairs of rows show that the condition decides what is read: a streambed conductance of 0 is
    // refused for StreambedResistance and passes for LeakyAquitard. Others mark the limits: an
    // aquitard specific yield of 1 passes and 1.01 does not, an effective SDF of 0 passes and -1
    // does not.
    const Case cases[] = {
        {BoundaryCondition::InfiniteAquifer, &Site::transmissivity, 0,
         "Error in Well 7: transmissivity (T) must be greater than 0, not 0."},
        {BoundaryCondition::InfiniteAquifer, &Site::transmissivity, -140000,
         "Error in Well 7: transmissivity (T) must be greater than 0, not -140000."},
        {BoundaryCondition::InfiniteAquifer, &Site::specificYield, 1.5,
         "Error in Well 7: specific yield (S) must be greater than 0 and at most 1, not 1.5."},
        {BoundaryCondition::InfiniteAquifer, &Site::specificYield, 1, ""},
        {BoundaryCondition::InfiniteAquifer, &Site::distanceToStream, nan,
         "Error in Well 7: distance from the well to the stream (X) is not a number."},
        {BoundaryCondition::AlluvialAquifer, &Site::distanceToParallelBoundary, -5000,
         "Error in Well 7: distance from the stream to the boundary (W) must be greater than 0, "
         "not -5000."},
        // A value the condition does not read is kept for a later change of it.
        {BoundaryCondition::InfiniteAquifer, &Site::distanceToParallelBoundary, -5000, ""},
        {BoundaryCondition::EffectiveSdf, &Site::transmissivity, 0, ""},
        {BoundaryCondition::Urf, &Site::specificYield, 0, ""},
        {BoundaryCondition::EffectiveSdf, &Site::effectiveSdf, 0, ""},  // a well on the stream
        {BoundaryCondition::EffectiveSdf, &Site::effectiveSdf, -1,
         "Error in Well 7: effective SDF must not be negative, not -1."},
        // The no-flow distance is read only for a partial segment.
        {BoundaryCondition::NoFlow, &Site::distanceToPerpendicularBoundary, 0, ""},
        {BoundaryCondition::StreambedResistance, &Site::streambedConductance, 0,
         "Error in Well 7: streambed conductance (lambda) must be greater than 0, not 0."},
        {BoundaryCondition::StreambedResistance, &Site::transmissivity, -1,
         "Error in Well 7: transmissivity (T) must be greater than 0, not -1."},
        {BoundaryCondition::StreambedResistance, &Site::aquitardThickness, 0, ""},
        {BoundaryCondition::LeakyAquitard, &Site::streambedConductance, 0, ""},  // K' w / B''
        {BoundaryCondition::LeakyAquitard, &Site::aquitardConductivity, -0.1,
         "Error in Well 7: aquitard vertical hydraulic conductivity (K') must be greater than 0, "
         "not -0.1."},
        {BoundaryCondition::LeakyAquitard, &Site::aquitardThickness, 0,
         "Error in Well 7: aquitard thickness (B') must be greater than 0, not 0."},
        {BoundaryCondition::LeakyAquitard, &Site::streambedToAquitardBottom, nan,
         "Error in Well 7: distance from the streambed to the aquitard bottom (B'') is not a "
         "number."},
        {BoundaryCondition::LeakyAquitard, &Site::aquitardSpecificYield, 1, ""},
        {BoundaryCondition::LeakyAquitard, &Site::aquitardSpecificYield, 1.01,
         "Error in Well 7: aquitard specific yield (sigma) must be greater than 0 and at most 1, "
         "not 1.01."},
        {BoundaryCondition::LeakyAquitard, &Site::aquitardSpecificYield, 0,
         "Error in Well 7: aquitard specific yield (sigma) must be greater than 0 and at most 1, "
         "not 0."},
        {BoundaryCondition::LeakyAquitard, &Site::streamWidth, -30,
         "Error in Well 7: stream width (w) must be greater than 0, not -30."},
        // A damaged file's code that no condition has.
        {static_cast<BoundaryCondition>(8), &Site::transmissivity, 85000,
         "Error in Well 7: boundary condition 8 is unknown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.condition) << " " << c.value);
        // Built anew for each case, so that a spoiled value does not reach the next one.
        Site site = WellWith(c.condition);
        site.*c.field = c.value;
        EXPECT_EQ(CheckSiteParameters(site), c.message);
    }
    // The same distance of 0 passes in the table above, where useStreamSegment is not set. This
    // case needs two fields changed, which a row of the table cannot express.
    Site segment = WellWith(BoundaryCondition::NoFlow);
    segment.useStreamSegment = true;
    segment.distanceToPerpendicularBoundary = 0;
    EXPECT_EQ(CheckSiteParameters(segment),
              "Error in Well 7: distance from the well to the boundary (B) must be greater than "
              "0, not 0.");
}

// The schedule numbers every site's computation reads: the printout
// interval and the cycle count at least 1, and in the Original mode every
// pumping period longer than 0. Unchecked, a printout interval of 0 wrote no
// depletion at all and 0 cycles nothing to deplete.
TEST(SiteChecks, TheScheduleMustHaveStepsAndCyclesAndPeriodsOfSomeLength) {
    // Makes one pumping period per length. Index -1 appends a record with the rate 100; the
    // lengths follow in a second loop because SetValueAt addresses records that must already be
    // there.
    auto original = [](const std::vector<double>& lengths) {
        Site site = WellWith(BoundaryCondition::InfiniteAquifer);
        for (std::size_t k = 0; k < lengths.size(); ++k)
            site.pumpingRecords.InsertValue(-1, 100);
        for (std::size_t k = 0; k < lengths.size(); ++k)
            site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, static_cast<int>(k), lengths[k]);
        return site;
    };
    struct Case {
        // A whole site and not a field and a value, since the faults lie in different places: the
        // records, the printout interval and the cycle count.
        Site site;
        DisplayMode mode;
        const char* message;
    };
    Site noPrintouts = original({10});
    noPrintouts.printoutInterval = 0;
    Site noCycles = original({10});
    noCycles.cycleCount = -2;
    // Has no pumping periods added, unlike the sites above: the cycle count is checked in the
    // Modified mode too.
    Site modifiedNoCycles = WellWith(BoundaryCondition::InfiniteAquifer);
    modifiedNoCycles.cycleCount = 0;
    // Messages count periods from 1, so the 0 at index 1 of {10, 0} is period 2. A length of 0.5
    // passes, as the limit is above 0 and not at 1.
    const Case cases[] = {
        {original({10, 0.5}), DisplayMode::Original, ""},
        {original({10, 0}), DisplayMode::Original,
         "Error in Well 7: the length of pumping period 2 must be greater than 0, not 0."},
        {original({-3}), DisplayMode::Original,
         "Error in Well 7: the length of pumping period 1 must be greater than 0, not -3."},
        {noPrintouts, DisplayMode::Original,
         "Error in Well 7: the number of time units between printouts must be at least 1, not "
         "0."},
        {noCycles, DisplayMode::Original,
         "Error in Well 7: the number of cycles must be at least 1, not -2."},
        {modifiedNoCycles, DisplayMode::Modified,
         "Error in Well 7: the number of cycles must be at least 1, not 0."},
        // A Modified run makes every record one step long.
        {original({0}), DisplayMode::Modified, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(CheckSiteSchedule(c.site, c.mode), c.message);
    }
}

// A rate no number can stand for (a value beyond what the record series
// holds, stored as infinite) is refused, never computed into an "inf".
TEST(SiteChecks, PumpingRatesMustBeFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    Site original = WellWith(BoundaryCondition::InfiniteAquifer);
    // 1e308 is itself a finite double, so the refusal rests on what the series stores and not on
    // the number handed in. It is the third record, hence period 3 in the message.
    for (const double q : {100.0, 200.0, 1e308})
        original.pumpingRecords.InsertValue(-1, q);
    EXPECT_EQ(CheckPumpingRates(original, DisplayMode::Original),
              "Error in Well 7: the pumping rate of pumping period 3 is not a finite number.");
    // A missing rate is not an infinite one: with index 2 marked as missing, the same site passes.
    original.pumpingRecords.SetValueAt(PumpingRecTD::kQ, 2, kMissingValue);
    EXPECT_EQ(CheckPumpingRates(original, DisplayMode::Original), "");

    Site monthly = WellWith(BoundaryCondition::InfiniteAquifer);
    monthly.SetTimeUnits(TimeUnits::Months);
    monthly.SetPeriod(2000, 2001);
    // The months of 2000 take indexes 0 to 11, so 14 is the third month of 2001. The negative sign
    // shows that both infinities are refused.
    monthly.pumpingRecords.SetValueAt(PumpingRecTD::kQ, 14, -inf);
    EXPECT_EQ(CheckPumpingRates(monthly, DisplayMode::Modified),
              "Error in Well 7: the pumping rate of Mar 2001 is not a finite number.");
    Site daily = WellWith(BoundaryCondition::InfiniteAquifer);
    daily.SetTimeUnits(TimeUnits::Days);
    daily.SetPeriod(2000, 2001);
    // 2000 is a leap year and takes indexes 0 to 365. January and February 2001 take the next 31 +
    // 28 = 59, so this index is March 1. The message pads the day to two places.
    daily.pumpingRecords.SetValueAt(PumpingRecTD::kQ, 366 + 59, inf);
    EXPECT_EQ(CheckPumpingRates(daily, DisplayMode::Modified),
              "Error in Well 7: the pumping rate of Mar  1, 2001 is not a finite number.");
}

TEST(BoundaryConditions, TableNamesEveryConditionOnceInCodeOrder) {
    // Row k must hold the condition with code k, starting at 0, so a condition inserted or moved
    // in the table without its code fails here.
    int code = 0;
    for (const BoundaryConditionInfo& info : BoundaryConditions()) {
        EXPECT_EQ(static_cast<int>(info.condition), code++);
        // Compares addresses and not contents: if two rows shared a name, the one result of the
        // lookup could not be both rows, and one of them would fail. The same holds for the
        // exchange words.
        EXPECT_EQ(FindBoundaryConditionByName(info.name), &info);
        EXPECT_EQ(FindBoundaryConditionByExchangeWord(info.exchangeWord), &info);
    }
    // A name or a code that no row has gives nullptr, which a caller must test for before reading
    // the row.
    EXPECT_EQ(FindBoundaryConditionByName("Infinite aquifer"), nullptr);
    EXPECT_EQ(FindBoundaryCondition(static_cast<BoundaryCondition>(99)), nullptr);
}

}  // namespace
}  // namespace ruvola
