/*
 * Guesses which database column belongs to a site field by comparing column names with a short
 * list of usual prefixes, and tells real columns from the skip entry.
 */
#include "database/column_mapping.h"

#include <cctype>
#include <vector>

namespace ruvola {

namespace {

std::vector<std::string> UsualNames(SiteField field) {
    switch (field) {
        case SiteField::Name:
            return {"NAME"};
        case SiteField::Description:
            return {"DESCRIP"};
        case SiteField::DistanceToStream:
            return {"X", "RIVERDIST"};
        case SiteField::DistanceToParallelBoundary:
            return {"TOTAL_DIST"};
        case SiteField::DistanceToPerpendicularBoundary:
            return {"BND_DIST"};
        case SiteField::Transmissivity:
            return {"TRANS"};
        case SiteField::SpecificYield:
            return {"SY"};
        case SiteField::Sdf:
            return {"SDF", "WELL_SDF"};
    }
    return {};
}

bool BeginsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
        // toupper is defined only for unsigned char values and EOF, so a negative char must be
        // cast first.
        if (std::toupper(static_cast<unsigned char>(text[k])) !=
            std::toupper(static_cast<unsigned char>(prefix[k]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsMapped(const std::string& column) {
    return !column.empty() && column != kSkipColumn;
}

int PreselectedColumn(SiteField field, const std::vector<std::string>& columns) {
    // The usual names form the outer loop, so a match for the first name wins over an earlier
    // column matching the second: for X, the columns RIVERDIST, X_COORD give 1.
    for (const std::string& usual : UsualNames(field)) {
        for (size_t k = 0; k < columns.size(); ++k) {
            if (BeginsWithIgnoringCase(columns[k], usual)) return static_cast<int>(k);
        }
    }
    return -1;
}

}  // namespace ruvola
