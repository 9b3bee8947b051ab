// Reading any well block sets the process-wide well units, so a test that
// reads a project leaves them changed. Restore them after every test so that
// the tests stay independent when the whole suite runs in one process.

#include <gtest/gtest.h>

#include "common/well_units.h"

namespace ruvola {
namespace {

class WellUnitsRestorer : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { saved_ = WellUnits(); }
    void OnTestEnd(const ::testing::TestInfo&) override { SetWellUnits(saved_); }
    int saved_ = 2;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WellUnitsRestorer);
    return true;
}();

}  // namespace
}  // namespace ruvola
