/*
 * Checks which table column is proposed for each site field from its name alone, and when a field
 * counts as mapped.
 */
#include "database/column_mapping.h"

#include <gtest/gtest.h>

namespace ruvola {
namespace {

// The order of the usual names beats the order of the columns: for the stream distance "x_coord"
// at 4 is taken although "RIVERDIST" stands at 3. Among columns matching the same name the first
// wins, so "name" at 1 is taken before "Name2" at 2. No match gives -1.
TEST(PreselectedColumn, TheFirstColumnBeginningWithTheUsualNameIgnoringCase) {
    const std::vector<std::string> wells = {"ID",      "name",       "Name2",    "RIVERDIST",
                                            "x_coord", "well_sdf",   "SDF_DAYS", "Trans",
                                            "SYIELD",  "Total_Dist", "BND_DIST"};
    const struct {
        SiteField field;
        int index;
    } cases[] = {
        {SiteField::Name, 1},
        {SiteField::Description, -1},      // no DESCRIP column: nothing selected
        {SiteField::DistanceToStream, 4},  // "X" wins over "RIVERDIST"
        {SiteField::Sdf, 6},               // "SDF" wins over "WELL_SDF"
        {SiteField::Transmissivity, 7},
        {SiteField::SpecificYield, 8},
        {SiteField::DistanceToParallelBoundary, 9},
        {SiteField::DistanceToPerpendicularBoundary, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreselectedColumn(c.field, wells), c.index) << static_cast<int>(c.field);
    }
    // The second choices when the first is missing.
    const std::vector<std::string> other = {"RIVERDIST", "WELL_SDF"};
    EXPECT_EQ(PreselectedColumn(SiteField::DistanceToStream, other), 0);
    EXPECT_EQ(PreselectedColumn(SiteField::Sdf, other), 1);
}

TEST(IsMapped, SkipAndNothingMapNoColumn) {
    // A field left empty and one set to the skip entry both count as unmapped.
    EXPECT_FALSE(IsMapped(""));
    EXPECT_FALSE(IsMapped(kSkipColumn));
    EXPECT_TRUE(IsMapped("NAME"));
}

}  // namespace
}  // namespace ruvola
