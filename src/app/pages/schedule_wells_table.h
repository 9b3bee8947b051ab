#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <iterator>

#include "common/enums.h"
#include "pages/wells_column.h"

namespace ruvola {
struct Project;
struct Site;
}  // namespace ruvola

namespace quarnet {

class GridWidget;

// The wells table of the Original-mode input page: one row per site (row r
// shows site r - 1 under one heading row): name, description, boundary
// condition, the aquifer parameters, and the partial stream segment.
namespace schedule_wells {

// The aquifer parameter columns, in table order from column 3.
inline constexpr ParameterColumn kParameterColumns[] = {
    {ruvola::SiteParameter::W, "W to Bdry (Ft)"},
    {ruvola::SiteParameter::B, "B to Bdry (Ft)"},
    {ruvola::SiteParameter::T, "Transmissivity (GPD/FT)"},
    {ruvola::SiteParameter::S, "Specific Yield"},
    {ruvola::SiteParameter::X, "X to Well (Ft)"},
    {ruvola::SiteParameter::Sdf, "SDF"},
    {ruvola::SiteParameter::Lambda, "Streambed Conductance (ft/day)"},
    {ruvola::SiteParameter::KPrime, "Aquitard K' (ft/day)"},
    {ruvola::SiteParameter::BPrime, "Aquitard B' (Ft)"},
    {ruvola::SiteParameter::BDoublePrime, "Aquitard B'' (Ft)"},
    {ruvola::SiteParameter::Sigma, "Aquitard Specific Yield"},
    {ruvola::SiteParameter::StreamWidth, "Stream Width (Ft)"},
};

inline constexpr int kName = 0;
inline constexpr int kDescription = 1;
inline constexpr int kBoundary = 2;
inline constexpr int kFirstParameter = 3;
inline constexpr int kW =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::W);
inline constexpr int kB =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::B);
inline constexpr int kT =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::T);
inline constexpr int kS =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::S);
inline constexpr int kX =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::X);
inline constexpr int kSdf =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::Sdf);
inline constexpr int kLambda =
    ParameterColumnOf(kParameterColumns, kFirstParameter, ruvola::SiteParameter::Lambda);
inline constexpr int kPartialStream =
    kFirstParameter + static_cast<int>(std::size(kParameterColumns));
inline constexpr int kSegmentStart = kPartialStream + 1;
inline constexpr int kSegmentEnd = kPartialStream + 2;
inline constexpr int kColumnCount = kPartialStream + 3;

// The headings, column by column.
const QStringList& Headings();

// The boundary conditions this mode offers: every condition of the table
// but "URF", in the order of their codes.
// A site's unit response functions (Urf) cannot be chosen here.
const QStringList& BoundaryNames();

// What a site's boundary cell shows and offers. A site that came into the
// project with Urf (from the Modified mode) shows "URF", and its list offers
// "URF" after the four so that opening the list and closing it again keeps
// the site as it is; once another condition is chosen, "URF" is gone.
QString BoundaryText(ruvola::BoundaryCondition condition);
QStringList BoundaryOptions(ruvola::BoundaryCondition condition);

// What a column holds, and the site's number it shows (null for the columns
// that show no number).
WellsColumn ColumnAt(int col);
double ruvola::Site::*NumberField(int col);

// The parameter cells' colours: white where the site's boundary condition
// uses the parameter, grey where it does not; the segment's limits grey for
// a condition the partial stream does not apply to.
inline const QColor kUsedCell{255, 255, 255};
inline const QColor kUnusedCell{150, 150, 150};

// Colours the parameter cells and the segment's limits of row `row` by the
// boundary condition of `site`. A Urf site uses its unit response functions
// and none of the parameters, so all are grey. Colours only guide: every
// cell stays editable.
void ColourRow(GridWidget& grid, int row, const ruvola::Site& site);

// Sets the headings and fills one row per site, adding rows (with their
// drop-down and check-box cells) where the table is short and deleting rows
// beyond the last site; then colours every row.
void Fill(GridWidget& grid, const ruvola::Project& project);

// The layout the input page's wells table is edited by.
const WellsLayout& Layout();

}  // namespace schedule_wells
}  // namespace quarnet
