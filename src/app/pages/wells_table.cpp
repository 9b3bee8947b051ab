/*
 * Defines the wells table of the Modified mode: which column holds what, how the rows are filled
 * from the project and how they are coloured. ModifiedWellsLayout bundles these as function
 * pointers, through which WellsGrid reaches them without knowing the columns. Column positions
 * depend on the number of custom outputs, so a WellsColumns is built from the project at each call
 * instead of being kept. Headings, cell positions and column kinds must all follow the same
 * left-to-right order.
 */
#include "pages/wells_table.h"

#include "common/boundary_conditions.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "project/project.h"
#include "project/site_checks.h"

namespace quarnet {

using ruvola::BoundaryCondition;
using ruvola::Site;

WellsColumn WellsColumns::At(int col) const {
    using Kind = WellsColumn::Kind;
    // The order must agree with the positions kName, kDescription, kType and kBoundary that
    // FillWellsTable writes to; otherwise an edit would be stored in the wrong field.
    static constexpr Kind kLeading[] = {Kind::Name, Kind::Description, Kind::Type, Kind::Boundary};
    return WellsColumnAt(kLeading, kWellsParameterColumns, outputs_, col);
}

double Site::*WellsColumns::NumberField(int col) const {
    return quarnet::NumberField(At(col));
}

// The position in this list serves as the pumping type's number, both when a row is filled and
// when an edit is stored, so reordering the names would change what the cells mean.
const QStringList& SiteTypeNames() {
    static const QStringList names = {QStringLiteral("Irrigation"), QStringLiteral("Recharge")};
    return names;
}

const QStringList& BoundaryConditionNames() {
    // Built once, on first use, in the order of the BoundaryConditions table; the same list then
    // serves the drop-down of each row.
    static const QStringList names = [] {
        QStringList list;
        for (const ruvola::BoundaryConditionInfo& info : ruvola::BoundaryConditions())
            list << BoundaryConditionName(info.condition);
        return list;
    }();
    return names;
}

QString BoundaryConditionName(BoundaryCondition condition) {
    const ruvola::BoundaryConditionInfo* info = ruvola::FindBoundaryCondition(condition);
    // A condition missing from the table gives an empty name, which callers can test for.
    if (info == nullptr) return {};
    return QString::fromUtf8(info->name.data(), static_cast<qsizetype>(info->name.size()));
}

BoundaryCondition BoundaryConditionFromName(const QString& name) {
    // Kept in a named variable because the string_view passed to the lookup points into its bytes.
    const QByteArray utf8 = name.toUtf8();
    const ruvola::BoundaryConditionInfo* info =
        ruvola::FindBoundaryConditionByName(std::string_view(utf8.constData(), utf8.size()));
    // An unknown name becomes the infinite aquifer, so a mistyped or pasted text still yields a
    // valid condition.
    return info != nullptr ? info->condition : BoundaryCondition::InfiniteAquifer;
}

// Must give one heading for each column that WellsColumns counts, since FillWellsTable reads the
// list by column index up to that count.
QStringList WellsHeadings(const ruvola::CustomOutputList& outputs) {
    QStringList headings = {QStringLiteral("Well Name"), QStringLiteral("Description"),
                            QStringLiteral("Type             "),
                            QStringLiteral("Boundary Condition")};
    for (const ParameterColumn& column : kWellsParameterColumns)
        headings << QString::fromLatin1(column.heading);
    for (int i = 0; i < outputs.Count(); ++i)
        headings << QString::fromStdString(outputs.Label(i));
    headings << QStringLiteral("Use Partial Stream")
             << QStringLiteral("Left limit of stream segment")
             << QStringLiteral("Right limit of stream segment");
    return headings;
}

QString NumberCellText(double value) {
    return QString::fromStdString(GeneralNumberText(value));
}

void ColourWellsRow(GridWidget& grid, const WellsColumns& columns, int row, const Site& site) {
    // The column number advances in step with kWellsParameterColumns, so the parameter cells must
    // be adjacent and in that list's order.
    int col = WellsColumns::kFirstParameter;
    for (const ParameterColumn& column : kWellsParameterColumns) {
        const bool used = ruvola::UsesParameter(site.boundaryCondition, column.parameter);
        grid.SetCellColour(row, col++, used ? kCellWhite : kCellGrey);
    }
    // Both the site's own switch and its condition must allow the segment; either one alone leaves
    // the limits grey.
    const QColor segment = site.useStreamSegment && StreamSegmentApplies(site.boundaryCondition)
                               ? kCellWhite
                               : kCellGrey;
    grid.SetCellColour(row, columns.SegmentStart(), segment);
    grid.SetCellColour(row, columns.SegmentEnd(), segment);
    // Comes last so that the warning replaces the white or grey set above. A distance to the
    // stream of 500 with 300 to the parallel boundary colours both cells; equal distances do not.
    if (site.boundaryCondition == BoundaryCondition::AlluvialAquifer &&
        site.distanceToStream > site.distanceToParallelBoundary) {
        grid.SetCellColour(row, WellsColumns::kW, kCellWarning);
        grid.SetCellColour(row, WellsColumns::kX, kCellWarning);
    }
}

// Reuses the rows already there, adds those that are missing and cuts the surplus at the end, so
// it serves a first fill as well as a refresh. All changes to the grid lie between BeginBulkUpdate
// and EndBulkUpdate.
void FillWellsTable(GridWidget& grid, const ruvola::Project& project) {
    const WellsColumns columns(project.customOutputs.Count());
    const QStringList headings = WellsHeadings(project.customOutputs);
    grid.BeginBulkUpdate();
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(0);
    grid.SetColumnCount(columns.Count());
    if (grid.RowCount() < 1) grid.SetRowCount(1);
    for (int c = 0; c < columns.Count(); ++c)
        grid.SetCellText(0, c, headings[c]);

    const int sites = static_cast<int>(project.sites.size());
    for (int i = 0; i < sites; ++i) {
        const Site& site = project.sites[static_cast<size_t>(i)];
        const int row = i + 1;
        // Sites are taken in order, so at most one row is missing at a time. The drop-downs are
        // set only on a new row, as the type and boundary columns do not move and reused rows have
        // theirs already.
        if (row >= grid.RowCount()) {
            grid.InsertRow();
            grid.SetDropDown(row, WellsColumns::kType, SiteTypeNames());
            grid.SetDropDown(row, WellsColumns::kBoundary, BoundaryConditionNames());
        }
        // The output columns move with their number: start those cells over.
        for (int c = WellsColumns::kFirstOutput; c < columns.Count(); ++c)
            grid.ResetCell(row, c);
        grid.SetCellText(row, WellsColumns::kName, QString::fromStdString(site.name));
        grid.SetCellText(row, WellsColumns::kDescription, QString::fromStdString(site.description));
        // value() gives an empty text for a type outside the list, where indexing would be out of
        // bounds.
        grid.SetCellText(row, WellsColumns::kType,
                         SiteTypeNames().value(static_cast<int>(site.pumpingType)));
        grid.SetCellText(row, WellsColumns::kBoundary,
                         BoundaryConditionName(site.boundaryCondition));
        for (int c = WellsColumns::kFirstParameter; c < WellsColumns::kFirstOutput; ++c)
            grid.SetCellText(row, c, NumberCellText(site.*columns.NumberField(c)));
        for (int k = 0; k < columns.OutputCount(); ++k) {
            const int col = WellsColumns::kFirstOutput + k;
            grid.SetCellType(row, col, CellType::Check);
            // A site may hold fewer flags than there are output columns; a missing flag shows as
            // unchecked.
            grid.SetChecked(row, col,
                            k < static_cast<int>(site.showInOutput.size()) &&
                                site.showInOutput[static_cast<size_t>(k)]);
        }
        grid.SetCellType(row, columns.PartialStream(), CellType::Check);
        grid.SetChecked(row, columns.PartialStream(), site.useStreamSegment);
        grid.SetCellText(row, columns.SegmentStart(), NumberCellText(site.segmentStart));
        grid.SetCellText(row, columns.SegmentEnd(), NumberCellText(site.segmentEnd));
        ColourWellsRow(grid, columns, row, site);
    }
    // Drops rows left over from a longer list: going from 5 sites to 3 cuts 6 rows to 4, the
    // heading row included.
    grid.SetRowCount(sites + 1);
    grid.EndBulkUpdate();
}

namespace {

WellsColumn ColumnOfProject(const ruvola::Project& project, int col) {
    return WellsColumns(project.customOutputs.Count()).At(col);
}

void ColourRowOfProject(GridWidget& grid, const ruvola::Project& project, int row) {
    const int site = row - 1;
    // Keeps the heading row, which would be site -1, and rows without a site from being coloured.
    if (site < 0 || site >= static_cast<int>(project.sites.size())) return;
    ColourWellsRow(grid, WellsColumns(project.customOutputs.Count()), row,
                   project.sites[static_cast<size_t>(site)]);
}

}  // namespace

const WellsLayout& ModifiedWellsLayout() {
    // Static because WellsGrid keeps only a reference to its layout, which must stay valid after
    // this call returns.
    static const WellsLayout layout{&ColumnOfProject, &FillWellsTable, &ColourRowOfProject};
    return layout;
}

}  // namespace quarnet
