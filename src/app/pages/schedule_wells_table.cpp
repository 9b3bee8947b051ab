#include "pages/schedule_wells_table.h"

#include "common/boundary_conditions.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "pages/wells_table.h"
#include "project/project.h"

namespace quarnet::schedule_wells {

using ruvola::BoundaryCondition;
using ruvola::Site;

namespace {

QString Number(double value) {
    return QString::fromStdString(GeneralNumberText(value));
}

}  // namespace

const QStringList& Headings() {
    static const QStringList headings = {QStringLiteral("Well Name"),
                                         QStringLiteral("Description"),
                                         QStringLiteral("Boundary Condition"),
                                         QStringLiteral("W to Bdry (Ft)"),
                                         QStringLiteral("B to Bdry (Ft)"),
                                         QStringLiteral("Transmissivity (GPD/FT)"),
                                         QStringLiteral("Specific Yield"),
                                         QStringLiteral("X to Well (Ft)"),
                                         QStringLiteral("SDF"),
                                         QStringLiteral("Use Partial Stream"),
                                         QStringLiteral("Left limit of stream segment"),
                                         QStringLiteral("Right limit of stream segment")};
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
    return BoundaryNames() + QStringList{BoundaryConditionName(BoundaryCondition::Urf)};
}

double Site::*NumberField(int col) {
    switch (col) {
        case kW:
            return &Site::distanceToParallelBoundary;
        case kB:
            return &Site::distanceToPerpendicularBoundary;
        case kT:
            return &Site::transmissivity;
        case kS:
            return &Site::specificYield;
        case kX:
            return &Site::distanceToStream;
        case kSdf:
            return &Site::effectiveSdf;
        case kSegmentStart:
            return &Site::segmentStart;
        case kSegmentEnd:
            return &Site::segmentEnd;
        default:
            return nullptr;
    }
}

void ColourRow(GridWidget& grid, int row, const Site& site) {
    // The columns W to SDF follow the order of the parameters.
    for (int k = 0; k < ruvola::kSiteParameterCount; ++k) {
        const bool used =
            ruvola::UsesParameter(site.boundaryCondition, static_cast<ruvola::SiteParameter>(k));
        grid.SetCellColour(row, kW + k, used ? kUsedCell : kUnusedCell);
    }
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
        if (row >= grid.RowCount()) {
            grid.InsertRow();
            grid.SetCellType(row, kPartialStream, CellType::Check);
        }
        grid.SetDropDown(row, kBoundary, BoundaryOptions(site.boundaryCondition));
        grid.SetCellText(row, kName, QString::fromStdString(site.name));
        grid.SetCellText(row, kDescription, QString::fromStdString(site.description));
        grid.SetCellText(row, kBoundary, BoundaryText(site.boundaryCondition));
        for (int c = kW; c <= kSdf; ++c)
            grid.SetCellText(row, c, Number(site.*NumberField(c)));
        grid.SetChecked(row, kPartialStream, site.useStreamSegment);
        grid.SetCellText(row, kSegmentStart, Number(site.segmentStart));
        grid.SetCellText(row, kSegmentEnd, Number(site.segmentEnd));
        ColourRow(grid, row, site);
    }
    grid.SetRowCount(sites + 1);
    grid.EndBulkUpdate();
}

}  // namespace quarnet::schedule_wells
