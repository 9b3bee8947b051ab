#include "project/site_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/boundary_conditions.h"

namespace ruvola {
namespace {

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
        double Site::*field;
        double value;
        const char* message;  // empty: the site runs
    };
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
        Site site = WellWith(c.condition);
        site.*c.field = c.value;
        EXPECT_EQ(CheckSiteParameters(site), c.message);
    }
    Site segment = WellWith(BoundaryCondition::NoFlow);
    segment.useStreamSegment = true;
    segment.distanceToPerpendicularBoundary = 0;
    EXPECT_EQ(CheckSiteParameters(segment),
              "Error in Well 7: distance from the well to the boundary (B) must be greater than "
              "0, not 0.");
}

TEST(BoundaryConditions, TableNamesEveryConditionOnceInCodeOrder) {
    int code = 0;
    for (const BoundaryConditionInfo& info : BoundaryConditions()) {
        EXPECT_EQ(static_cast<int>(info.condition), code++);
        EXPECT_EQ(FindBoundaryConditionByName(info.name), &info);
        EXPECT_EQ(FindBoundaryConditionByExchangeWord(info.exchangeWord), &info);
    }
    EXPECT_EQ(FindBoundaryConditionByName("Infinite aquifer"), nullptr);
    EXPECT_EQ(FindBoundaryCondition(static_cast<BoundaryCondition>(99)), nullptr);
}

}  // namespace
}  // namespace ruvola
