#pragma once

#include <array>
#include <string>
#include <vector>

// Which table and columns of the database the import reads, as the
// "Configure DB" dialog chose them.

namespace ruvola {

// The entry of a column list that maps no column.
inline constexpr const char* kSkipColumn = "<skip>";

// The site fields a column can be mapped to, in the order of the dialog.
enum class SiteField {
    Name,
    Description,
    DistanceToStream,                 // X
    DistanceToParallelBoundary,       // W
    DistanceToPerpendicularBoundary,  // B
    Transmissivity,
    SpecificYield,
    Sdf,
};
inline constexpr int kSiteFieldCount = 8;

struct ColumnMapping {
    std::string table;
    // One column name per SiteField; empty or "<skip>" maps none.
    std::array<std::string, kSiteFieldCount> columns;
    bool distancesInMeters = false;  // "Distance units are in meters"

    std::string& Column(SiteField field) { return columns[static_cast<size_t>(field)]; }
    const std::string& Column(SiteField field) const { return columns[static_cast<size_t>(field)]; }
};

// Whether `column` names a column (neither empty nor "<skip>").
bool IsMapped(const std::string& column);

// The index in `columns` of the column the dialog preselects for `field`:
// the first whose name begins with the field's usual name, ignoring case
// (site name "NAME", description "DESCRIP", transmissivity "TRANS",
// specific yield "SY", X "X" and failing that "RIVERDIST", SDF "SDF" and
// failing that "WELL_SDF", W "TOTAL_DIST", B "BND_DIST"); -1 for none.
int PreselectedColumn(SiteField field, const std::vector<std::string>& columns);

}  // namespace ruvola
