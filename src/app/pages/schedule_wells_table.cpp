/*
 * Shows the project's sites as an editable grid and describes that grid to the code that edits it.
 * Fill writes the headings and one row per site, and ColourRow then marks the cells the site's
 * boundary condition uses. Layout bundles column lookup, filling and colouring as function
 * pointers. Headings, ColumnAt and the column constants must agree on one column order, which the
 * shared kParameterColumns array keeps for the parameters.
 */
#include "pages/schedule_wells_table.h"

#include "common/boundary_conditions.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "pages/wells_table.h"
#include "project/project.h"
#include "project/site_checks.h"

namespace quarnet::schedule_wells {

using ruvola::BoundaryCondition;
using ruvola::Site;

namespace {

QString ScheduleNumber(double value) {
    return QString::fromStdString(GeneralNumberText(value));
}

}  // namespace

// Built once, on the first call. Three leading headings, 12 parameters and three for the stream
// segment make 18, which is kColumnCount; Fill indexes the list up to that count, so a column
// added in one place must be added in the other.
const QStringList& Headings() {
    static const QStringList headings = [] {
        QStringList list = {QStringLiteral("Well Name"), QStringLiteral("Description"),
                            QStringLiteral("Boundary Condition")};
        for (const ParameterColumn& column : kParameterColumns)
            list << QString::fromLatin1(column.heading);
        list << QStringLiteral("Use Partial Stream")
             << QStringLiteral("Left limit of stream segment")
             << QStringLiteral("Right limit of stream segment");
        return list;
    }();
    return headings;
}

const QStringList& BoundaryNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const ruvola::BoundaryConditionInfo& info : ruvola::BoundaryConditions()) {
            if (info.condition == BoundaryCondition::Urf) continue;  // offered to URF sites only
            list << BoundaryConditionName(info.condition);
        }
        return list;
    }();
    return names;
}

QString BoundaryText(BoundaryCondition condition) {
    return BoundaryConditionName(condition);
}

QStringList BoundaryOptions(BoundaryCondition condition) {
    if (condition != BoundaryCondition::Urf) return BoundaryNames();
    // Joins into a new list, so the shared names stay without Urf for the other sites.
    return BoundaryNames() + QStringList{BoundaryConditionName(BoundaryCondition::Urf)};
}

WellsColumn ColumnAt(int col) {
    using Kind = WellsColumn::Kind;
    // Must follow the order of kName, kDescription and kBoundary, columns 0 to 2.
    static constexpr Kind kLeading[] = {Kind::Name, Kind::Description, Kind::Boundary};
    return WellsColumnAt(kLeading, kParameterColumns, 0, col);
}

double Site::*NumberField(int col) {
    return quarnet::NumberField(ColumnAt(col));
}

void ColourRow(GridWidget& grid, int row, const Site& site) {
    int col = kFirstParameter;
    for (const ParameterColumn& column : kParameterColumns) {
        const bool used = ruvola::UsesParameter(site.boundaryCondition, column.parameter);
        grid.SetCellColour(row, col++, used ? kUsedCell : kUnusedCell);
    }
    // Depends on the condition alone: the limits stay white even when the site's partial stream
    // box is not checked.
    const QColor segment = StreamSegmentApplies(site.boundaryCondition) ? kUsedCell : kUnusedCell;
    grid.SetCellColour(row, kSegmentStart, segment);
    grid.SetCellColour(row, kSegmentEnd, segment);
}

void Fill(GridWidget& grid, const ruvola::Project& project) {
    grid.BeginBulkUpdate();
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(0);
    grid.SetColumnCount(kColumnCount);
    if (grid.RowCount() < 1) grid.SetRowCount(1);
    for (int c = 0; c < kColumnCount; ++c)
        grid.SetCellText(0, c, Headings()[c]);

    const int sites = static_cast<int>(project.sites.size());
    for (int i = 0; i < sites; ++i) {
        const Site& site = project.sites[static_cast<size_t>(i)];
        const int row = i + 1;
        // Rows already there are reused. With 3 rows in the grid and 4 sites, rows 1 and 2 are
        // rewritten and rows 3 and 4 inserted, each getting its check box.
        if (row >= grid.RowCount()) {
            grid.InsertRow();
            grid.SetCellType(row, kPartialStream, CellType::Check);
        }
        // Set again on every fill, because a reused row may now show a site whose condition needs
        // the other list.
        grid.SetDropDown(row, kBoundary, BoundaryOptions(site.boundaryCondition));
        grid.SetCellText(row, kName, QString::fromStdString(site.name));
        grid.SetCellText(row, kDescription, QString::fromStdString(site.description));
        grid.SetCellText(row, kBoundary, BoundaryText(site.boundaryCondition));
        // Columns 3 to 14 all show a number. The member pointer is used without a null test, so a
        // column that shows none must stay out of this range.
        for (int c = kFirstParameter; c < kPartialStream; ++c)
            grid.SetCellText(row, c, ScheduleNumber(site.*NumberField(c)));
        grid.SetChecked(row, kPartialStream, site.useStreamSegment);
        grid.SetCellText(row, kSegmentStart, ScheduleNumber(site.segmentStart));
        grid.SetCellText(row, kSegmentEnd, ScheduleNumber(site.segmentEnd));
        ColourRow(grid, row, site);
    }
    // Drops the rows of sites that are gone; without sites only the heading row remains.
    grid.SetRowCount(sites + 1);
    grid.EndBulkUpdate();
}

namespace {

WellsColumn ColumnOfProject(const ruvola::Project&, int col) {
    return ColumnAt(col);
}

void ColourRowOfProject(GridWidget& grid, const ruvola::Project& project, int row) {
    // The heading row gives -1 and is left alone, as is a row past the last site.
    const int site = row - 1;
    if (site >= 0 && site < static_cast<int>(project.sites.size()))
        ColourRow(grid, row, project.sites[static_cast<size_t>(site)]);
}

// The page sizes the columns to what they hold whenever it fills them.
void FillAndSize(GridWidget& grid, const ruvola::Project& project) {
    Fill(grid, project);
    grid.AutoSizeColumns();
}

}  // namespace

const WellsLayout& Layout() {
    static const WellsLayout layout{&ColumnOfProject, &FillAndSize, &ColourRowOfProject};
    return layout;
}

}  // namespace quarnet::schedule_wells
