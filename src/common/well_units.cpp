/*
 * Holds the process-wide unit code as an atomic integer, which keeps unknown codes too.
 */
#include "common/well_units.h"

#include <atomic>

namespace ruvola {

namespace {
std::atomic<int> wellUnits{static_cast<int>(WellUnit::AcFt)};
}  // namespace

int WellUnits() {
    // Relaxed order covers just the value itself; it orders no other memory.
    return wellUnits.load(std::memory_order_relaxed);
}

void SetWellUnits(int code) {
    wellUnits.store(code, std::memory_order_relaxed);
}

std::string WellUnitsText(int code) {
    switch (code) {
        case 0:
            return "CFS";
        case 1:
            return "GPM";
        case 2:
            return "Ac-Ft";
        default:
            return "";
    }
}

}  // namespace ruvola
