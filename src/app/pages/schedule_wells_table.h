#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "common/enums.h"

namespace ruvola {
struct Project;
struct Site;
}  // namespace ruvola

namespace quarnet {

class GridWidget;

// The wells table of the Original-mode input page: one row per site (row r
// shows site r - 1 under one heading row), twelve columns.
namespace schedule_wells {

inline constexpr int kName = 0;
inline constexpr int kDescription = 1;
inline constexpr int kBoundary = 2;
inline constexpr int kW = 3;
inline constexpr int kB = 4;
inline constexpr int kT = 5;
inline constexpr int kS = 6;
inline constexpr int kX = 7;
inline constexpr int kSdf = 8;
inline constexpr int kPartialStream = 9;
inline constexpr int kSegmentStart = 10;
inline constexpr int kSegmentEnd = 11;
inline constexpr int kColumnCount = 12;

// The headings, column by column.
const QStringList& Headings();

// The boundary conditions this mode offers: "Infinite Aquifer", "Alluvial
// Aquifer", "No Flow" and "Effective SDF", at the positions of their codes.
// A site's unit response functions (Urf) cannot be chosen here.
const QStringList& BoundaryNames();

// What a site's boundary cell shows and offers. A site that came into the
// project with Urf (from the Modified mode) shows "URF", and its list offers
// "URF" after the four so that opening the list and closing it again keeps
// the site as it is; once another condition is chosen, "URF" is gone.
QString BoundaryText(ruvola::BoundaryCondition condition);
QStringList BoundaryOptions(ruvola::BoundaryCondition condition);

// The site's number a column shows, or null for the other columns.
double ruvola::Site::*NumberField(int col);

// The parameter cells' colours: white where the site's boundary condition
// uses the parameter, grey where it does not.
inline const QColor kUsedCell{255, 255, 255};
inline const QColor kUnusedCell{150, 150, 150};

// Colours W, B, T, S, X and SDF of row `row` by the boundary condition of
// `site`. A Urf site uses its unit response functions and none of the six,
// so all six are grey. Colours only guide: every cell stays editable.
void ColourRow(GridWidget& grid, int row, const ruvola::Site& site);

// Sets the headings and fills one row per site, adding rows (with their
// drop-down and check-box cells) where the table is short and deleting rows
// beyond the last site; then colours every row.
void Fill(GridWidget& grid, const ruvola::Project& project);

}  // namespace schedule_wells
}  // namespace quarnet
