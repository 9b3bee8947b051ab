/*
 * Keeps the output columns as three parallel vectors, which Resize must change together so that
 * one index fits all. IsShownInOutput walks the active columns through NextActive and looks up the
 * site's flags.
 */
#include "project/custom_output_list.h"

#include <algorithm>

#include "project/site.h"

namespace ruvola {

CustomOutputList::CustomOutputList()
    : labels_{"Show in Output"}, descriptions_{"Show in Output"}, active_{true} {}

void CustomOutputList::Resize(int n) {
    const size_t size = static_cast<size_t>(std::max(0, n));
    labels_.resize(size);
    descriptions_.resize(size);
    active_.resize(size, false);
}

int CustomOutputList::ActiveCount() const {
    return static_cast<int>(std::count(active_.begin(), active_.end(), true));
}

int CustomOutputList::NextActive(int i) const {
    for (int k = std::max(0, i + 1); k < Count(); ++k) {
        if (active_[static_cast<size_t>(k)]) return k;
    }
    return -1;
}

bool CustomOutputList::IsShownInOutput(const Site& site) const {
    // With columns 0 and 2 active and two site flags, only flag 0 can count.
    for (int k = NextActive(-1); k >= 0; k = NextActive(k)) {
        if (static_cast<size_t>(k) < site.showInOutput.size() &&
            site.showInOutput[static_cast<size_t>(k)]) {
            return true;
        }
    }
    return false;
}

}  // namespace ruvola
