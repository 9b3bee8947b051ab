/*
 * Finds what a wells table column holds from its position, and finds the Site number behind such a
 * column. Both are lookups without state, so they may be repeated whenever the number of output
 * columns changes.
 */
#include "pages/wells_column.h"

#include "project/site.h"
#include "project/site_checks.h"

namespace quarnet {

double ruvola::Site::*NumberField(const WellsColumn& column) {
    switch (column.kind) {
        case WellsColumn::Kind::Parameter:
            return ruvola::SiteParameterField(column.parameter);
        case WellsColumn::Kind::SegmentStart:
            return &ruvola::Site::segmentStart;
        case WellsColumn::Kind::SegmentEnd:
            return &ruvola::Site::segmentEnd;
        default:
            return nullptr;
    }
}

bool StreamSegmentApplies(ruvola::BoundaryCondition condition) {
    return condition != ruvola::BoundaryCondition::StreambedResistance &&
           condition != ruvola::BoundaryCondition::LeakyAquitard;
}

WellsColumn WellsColumnAt(std::span<const WellsColumn::Kind> leading,
                          std::span<const ParameterColumn> parameters, int outputs, int col) {
    using Kind = WellsColumn::Kind;
    if (col < 0) return {};
    const auto at = static_cast<std::size_t>(col);
    if (at < leading.size()) return {leading[at]};
    // Each range passed is subtracted before the next is tried. With 4 leading columns, 10
    // parameters and 2 outputs, column 15 leaves 11, then rest 1, which is output 1; column 16
    // leaves rest 2, which is PartialStream.
    const std::size_t parameter = at - leading.size();
    if (parameter < parameters.size()) return {Kind::Parameter, parameters[parameter].parameter};
    const int rest = static_cast<int>(parameter - parameters.size());
    if (rest < outputs) return {Kind::Output, {}, rest};
    switch (rest - outputs) {
        case 0:
            return {Kind::PartialStream};
        case 1:
            return {Kind::SegmentStart};
        case 2:
            return {Kind::SegmentEnd};
        default:
            return {};
    }
}

}  // namespace quarnet
