#pragma once

#include "common/well_units.h"

namespace ruvola::test {

// Reading a well block sets the process-wide well units; a test that reads or
// sets them keeps the other tests apart by restoring the old value.
class WellUnitsGuard {
  public:
    WellUnitsGuard() : saved_(WellUnits()) {}
    explicit WellUnitsGuard(WellUnit units) : WellUnitsGuard() {
        SetWellUnits(static_cast<int>(units));
    }
    ~WellUnitsGuard() { SetWellUnits(saved_); }
    WellUnitsGuard(const WellUnitsGuard&) = delete;
    WellUnitsGuard& operator=(const WellUnitsGuard&) = delete;

  private:
    int saved_;
};

}  // namespace ruvola::test
