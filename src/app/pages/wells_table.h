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
class CustomOutputList;
}  // namespace ruvola

namespace quarnet {

class GridWidget;

// The aquifer parameter columns of the Modified-mode wells table, in table
// order from column 4.
inline constexpr ParameterColumn kWellsParameterColumns[] = {
    {ruvola::SiteParameter::W, "W (Feet)"},
    {ruvola::SiteParameter::B, "B (Feet)"},
    {ruvola::SiteParameter::T, "Transmissivity (GPD/FT)"},
    {ruvola::SiteParameter::S, "Specific Yield"},
    {ruvola::SiteParameter::X, "X (Feet)"},
    {ruvola::SiteParameter::Sdf, "SDF"},
    {ruvola::SiteParameter::Lambda, "Streambed Conductance (ft/day)"},
    {ruvola::SiteParameter::KPrime, "Aquitard K' (ft/day)"},
    {ruvola::SiteParameter::BPrime, "Aquitard B' (Feet)"},
    {ruvola::SiteParameter::BDoublePrime, "Aquitard B'' (Feet)"},
    {ruvola::SiteParameter::Sigma, "Aquitard Specific Yield"},
    {ruvola::SiteParameter::StreamWidth, "Stream Width (Feet)"},
};

// The wells table of the Modified-mode input page: one row per site (row r
// shows site r - 1 under one heading row) with its name, description, type,
// boundary condition and aquifer parameters, a check box per output column,
// and the partial stream segment.
//
// With P parameter columns and C output columns the table has 7 + P + C
// columns:
//   0 "Well Name", 1 "Description", 2 "Type", 3 "Boundary Condition",
//   4 .. 3 + P the parameters (W, B, T, S, X, SDF, then the streambed
//   conductance and the aquitard's K', B', B'', sigma and w), 4 + P .. 3 + P + C the
//   output columns, 4 + P + C "Use Partial Stream", 5 + P + C and 6 + P + C
//   the segment's limits.
class WellsColumns {
  public:
    static constexpr int kName = 0;
    static constexpr int kDescription = 1;
    static constexpr int kType = 2;
    static constexpr int kBoundary = 3;
    static constexpr int kFirstParameter = 4;
    static constexpr int kW =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::W);
    static constexpr int kB =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::B);
    static constexpr int kT =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::T);
    static constexpr int kS =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::S);
    static constexpr int kX =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::X);
    static constexpr int kSdf =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::Sdf);
    static constexpr int kLambda =
        ParameterColumnOf(kWellsParameterColumns, kFirstParameter, ruvola::SiteParameter::Lambda);
    static constexpr int kFirstOutput =
        kFirstParameter + static_cast<int>(std::size(kWellsParameterColumns));

    explicit WellsColumns(int outputCount) : outputs_(outputCount < 0 ? 0 : outputCount) {}

    int OutputCount() const { return outputs_; }
    int PartialStream() const { return kFirstOutput + outputs_; }
    int SegmentStart() const { return kFirstOutput + outputs_ + 1; }
    int SegmentEnd() const { return kFirstOutput + outputs_ + 2; }
    int Count() const { return kFirstOutput + outputs_ + 3; }

    // The output column a table column shows, or -1.
    int OutputColumn(int col) const {
        return col >= kFirstOutput && col < PartialStream() ? col - kFirstOutput : -1;
    }
    // What a table column holds.
    WellsColumn At(int col) const;
    // The site's number a table column shows, or null for other columns.
    double ruvola::Site::*NumberField(int col) const;

  private:
    int outputs_;
};

// The layout the input page's wells table is edited by.
const WellsLayout& ModifiedWellsLayout();

// The drop-down lists: the site types and the boundary conditions, at the
// positions of their codes.
const QStringList& SiteTypeNames();
const QStringList& BoundaryConditionNames();
// A condition's name in the list; empty for a code outside it.
QString BoundaryConditionName(ruvola::BoundaryCondition condition);
// The condition a name of the list stands for; a text not in the list falls
// back to the list's first entry.
ruvola::BoundaryCondition BoundaryConditionFromName(const QString& name);

// The headings of the columns for these output columns.
QStringList WellsHeadings(const ruvola::CustomOutputList& outputs);

// The background colours of the wells table.
inline const QColor kCellWhite{255, 255, 255};
inline const QColor kCellGrey{180, 180, 180};
inline const QColor kCellWarning{255, 220, 220};

// Sets the columns and headings and fills one row per site (rows beyond the
// last site are deleted), with the cell kinds of every column, then colours
// the rows.
void FillWellsTable(GridWidget& grid, const ruvola::Project& project);

// Colours the parameter cells of row `row` (site `site`): grey where the
// site's boundary condition does not use the parameter, the segment's
// limits grey unless the partial stream is used and applies to the
// condition (StreamSegmentApplies), and the warning colour on W
// and X of an alluvial site whose X exceeds its W. Colours only guide: every
// cell stays editable.
void ColourWellsRow(GridWidget& grid, const WellsColumns& columns, int row,
                    const ruvola::Site& site);

// The text a number cell shows: the C library's "%g".
QString NumberCellText(double value);

}  // namespace quarnet
