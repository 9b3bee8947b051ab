#include "engine/site_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/erfc_batch.h"
#include "engine/erfc_pair.h"
#include "engine/model_run_fixtures.h"
#include "engine/responses.h"
#include "engine/responses_fast.h"
#include "engine/run_model.h"
#include "engine/run_site.h"
#include "engine/site_fixtures.h"

// Inputs of a few bytes that used to keep a run going for days or ask for
// gigabytes: each is refused, or ends, at once.

namespace ruvola {
namespace {

using test::FileText;
using test::ScratchFolder;
using test::WriteText;

AquiferInputs AlluvialInputs() {
    AquiferInputs a;
    a.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    a.transmissivity = 50000;
    a.specificYield = 0.2;
    a.distanceToStream = 300;
    a.distanceToParallelBoundary = 400;
    return a;
}

using Compute = void (*)(const AquiferInputs&, const StepTiming&, ErfcPair, std::span<double>,
                         std::span<double>);

// An image series that never reaches a zero term in practice: a diffusion
// length of millions (S = 1e-12) or of 1e150 feet (T = 1e300) against a
// boundary 400 ft away. Every form of it, on both paths and kernels, stops
// with a message naming the values.
TEST(SiteLimits, AlluvialImageSeriesThatCannotEndStopsTheSite) {
    struct Values {
        const char* name;
        double transmissivity, specificYield;
    };
    const Values values[] = {{"tiny S", 50000, 1e-12}, {"huge T", 1e300, 0.2}};
    const Compute paths[] = {&ComputeResponses, &ComputeResponsesFast};
    for (const Values& v : values) {
        for (const bool segment : {false, true}) {
            for (const Compute compute : paths) {
                for (const ErfcPair kernel : {&SeriesErfcPair, &FractionErfcPair}) {
                    SCOPED_TRACE(std::string(v.name) + (segment ? ", segment" : ", whole") +
                                 (compute == paths[0] ? ", reference" : ", fast") +
                                 (kernel == &SeriesErfcPair ? ", series" : ", fraction"));
                    AquiferInputs a = AlluvialInputs();
                    a.transmissivity = v.transmissivity;
                    a.specificYield = v.specificYield;
                    if (segment) {
                        a.useStreamSegment = true;
                        a.segmentStart = kOpenSegmentStart;
                        a.segmentEnd = 2000;
                    }
                    std::vector<double> rate(60), volume(60);
                    StepTiming timing;
                    timing.days = DaysPerStep{30.41667, {}};
                    try {
                        compute(a, timing, kernel, rate, volume);
                        ADD_FAILURE() << "no error";
                    } catch (const SiteComputationError& e) {
                        std::ostringstream t, s;
                        t << v.transmissivity;
                        s << v.specificYield;
                        EXPECT_THAT(e.what(),
                                    testing::HasSubstr("transmissivity (tr) = " + t.str()));
                        EXPECT_THAT(e.what(),
                                    testing::HasSubstr("specific yield (s) = " + s.str()));
                        EXPECT_THAT(e.what(), testing::HasSubstr("boundary (w) = 400"));
                    }
                }
            }
        }
    }
}

TEST(SiteLimits, RunWithANeverEndingImageSeriesFailsWithTheSiteNamed) {
    ScratchFolder folder;
    WriteText(folder.Path("p.dso"), "old output\n");
    Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2000);
    project.useAverageDaysPerMonth = true;
    Site& site = test::AddRecordSite(project, "Creek Well", PumpingType::Irrigation, 0,
                                     [](int) { return 100; });
    test::MakeInfinite(site);
    site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    site.specificYield = 1e-12;
    site.distanceToStream = 300;
    site.distanceToParallelBoundary = 400;
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        Project copy = project;
        std::ostringstream progress;
        RunModelOptions options;
        options.progress = &progress;
        options.threads = threads;
        const std::string message = RunModel(copy, options);
        EXPECT_THAT(message, testing::StartsWith("Error in Creek Well: the image wells of the "
                                                 "alluvial aquifer do not converge"));
        EXPECT_THAT(message, testing::HasSubstr("specific yield (s) = 1e-12"));
        EXPECT_EQ(progress.str(), "Processing Creek Well...\n");
        EXPECT_EQ(FileText(folder.Path("p.dso")), "old output\n");
    }
}

// The series of erf at a large negative u (a negative distance) has terms
// that overflow and never fall: it ends at its bound as not a number, in the
// kernels and in the batch.
TEST(SiteLimits, ErrorFunctionSumsEndOnAnyArgument) {
    const double points[] = {
        -1e10, -40, -26.9, -26, -10, 0.5, 2.5, 1e300, std::numeric_limits<double>::infinity()};
    for (const ErfcPair kernel : {&SeriesErfcPair, &FractionErfcPair}) {
        std::vector<ErfcValues> batch(std::size(points));
        EvaluateErfc(kernel, points, batch);
        for (std::size_t i = 0; i < std::size(points); ++i) {
            const double u = points[i];
            SCOPED_TRACE(u);
            const ErfcValues one = kernel(u);
            if (u <= -26.9) {
                EXPECT_TRUE(std::isnan(one.rate));
                EXPECT_TRUE(std::isnan(batch[i].rate));
            } else {
                EXPECT_FALSE(std::isnan(one.rate));
                EXPECT_NEAR(batch[i].rate, one.rate, 1e-12 * std::fabs(one.rate) + 1e-300);
            }
        }
    }
}

// A few bytes of an Original schedule (a cycle count, a record length) that
// would ask for gigabytes are refused before anything is allocated, and
// before any site of the run is computed.
TEST(SiteLimits, OversizedOriginalScheduleIsRefusedBeforeTheRun) {
    struct Case {
        const char* name;
        double length;
        int cycles;
        const char* count;
    };
    const Case cases[] = {
        {"cycles", 1, 200'000'000, "200000000 pumping records"},
        {"all cycles", 1, 2147483647, "2147483647 pumping records"},
        {"length", 2147483647, 1, "2147483647 time steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteText(folder.Path("o.dso"), "old output\n");
        Project project;
        project.name = folder.Path("o");
        project.displayMode = DisplayMode::Original;
        for (const char* name : {"Fine", "Huge"}) {
            project.AddSite(name, "");
            Site& site = project.sites.back();
            site = test::ScheduleSite(TimeUnits::Days, {{500, name[0] == 'H' ? c.length : 10}}, 1,
                                      name[0] == 'H' ? c.cycles : 1);
            site.name = name;
            site.showInOutput = {true};
            test::MakeInfinite(site);
        }
        std::ostringstream progress;
        RunModelOptions options;
        options.progress = &progress;
        const std::string message = RunModel(project, options);
        EXPECT_THAT(message, testing::StartsWith(std::string("Error in Huge: the pumping "
                                                             "schedule has ") +
                                                 c.count));
        EXPECT_EQ(progress.str(), "");
        EXPECT_TRUE(project.sites[0].depletion.empty());
        EXPECT_EQ(FileText(folder.Path("o.dso")), "old output\n");

        EXPECT_THROW(RunSite(project.sites[1], true, &SeriesErfcPair, DisplayMode::Original),
                     SiteComputationError);
    }
}

}  // namespace
}  // namespace ruvola
