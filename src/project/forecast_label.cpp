/*
 * Builds the text for a forecast from its mode and source years, in the order the years are given.
 */
#include "project/forecast_label.h"

namespace ruvola {

std::string ForecastLabel(ForecastMode mode, const std::vector<int>& sources) {
    switch (mode) {
        case ForecastMode::None:
            return "zeroed.";
        case ForecastMode::Average: {
            std::string text = "average of years ";
            for (size_t k = 0; k < sources.size(); ++k) {
                if (k > 0) text += ", ";
                text += std::to_string(sources[k]);
            }
            return text;
        }
        case ForecastMode::SingleYear:
            if (sources.empty()) return "repeat of year";
            return "repeat of year " + std::to_string(sources.front());
        case ForecastMode::Cycle:
            // Only the first and last elements are named, so 1990, 1991, 1992 gives "from 1990 to
            // 1992", and an unsorted list would name the wrong span. The check matters because
            // front() and back() need a non-empty list.
            if (sources.empty()) return "cycle of years";
            return "cycle of years from " + std::to_string(sources.front()) + " to " +
                   std::to_string(sources.back());
        default:
            return "";
    }
}

}  // namespace ruvola
