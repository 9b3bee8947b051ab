/*
 * Asks for a year type, using its numeric value as the list position.
 */
#include "project/import/year_type_question.h"

#include "common/user_interface.h"

namespace ruvola {

std::optional<YearType> AskImportYearType(YearType current) {
    const int start = IsKnownYearType(current) ? static_cast<int>(current) : 0;
    // Labels must follow the order of YearType's values, since positions are cast.
    const int choice = Ui().AskChoice("Text Import Options",
                                      "Year Type:", {"Calendar", "Irrigation", "USGS"}, start);
    // A fourth label needs a higher bound, or choosing it reads as cancelled.
    if (choice < 0 || choice > 2) return std::nullopt;
    return static_cast<YearType>(choice);
}

}  // namespace ruvola
