#pragma once

#include <span>

#include "common/enums.h"
#include "common/site_parameters.h"

namespace ruvola {
struct Project;
struct Site;
}  // namespace ruvola

namespace quarnet {

class GridWidget;

// What a column of a wells table holds. Both input pages' tables say it for
// each of their columns, so that the code storing an edit goes by what the
// column holds, never by its position.
struct WellsColumn {
    enum class Kind {
        None,
        Name,
        Description,
        Type,
        Boundary,
        Parameter,  // an aquifer parameter: `parameter`
        Output,     // the site's flag of output column `output`
        PartialStream,
        SegmentStart,
        SegmentEnd,
    };
    Kind kind = Kind::None;
    ruvola::SiteParameter parameter = ruvola::SiteParameter::W;
    int output = -1;
};

// The site's number a column holds (a parameter, a limit of the stream
// segment); null for a column that holds no number.
double ruvola::Site::*NumberField(const WellsColumn& column);

// Whether the partial stream segment applies to a site of `condition`: the
// streambed and aquitard conditions always take the whole stream, so the
// tables keep their segment cells grey.
bool StreamSegmentApplies(ruvola::BoundaryCondition condition);

// A column of aquifer parameters: which parameter and its heading. The
// tables list theirs in table order; a new parameter is a new entry there.
struct ParameterColumn {
    ruvola::SiteParameter parameter;
    const char* heading;
};

// The table column of `parameter` among `columns`, which begin at column
// `first`; -1 when the table has no such column.
constexpr int ParameterColumnOf(std::span<const ParameterColumn> columns, int first,
                                ruvola::SiteParameter parameter) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].parameter == parameter) return first + static_cast<int>(i);
    }
    return -1;
}

// The column `col` of a wells table laid out alike on both pages: the
// `leading` columns (name, description, ...), the parameter columns, then
// `outputs` output columns, then the partial stream and the segment's two
// limits.
WellsColumn WellsColumnAt(std::span<const WellsColumn::Kind> leading,
                          std::span<const ParameterColumn> parameters, int outputs, int col);

// How an input page's wells table shows the project: what each column
// holds, how the rows are filled, and the colours of a row.
struct WellsLayout {
    WellsColumn (*column)(const ruvola::Project& project, int col);
    void (*fill)(GridWidget& grid, const ruvola::Project& project);
    // Colours row `row` by the site it shows (site row - 1).
    void (*colourRow)(GridWidget& grid, const ruvola::Project& project, int row);
};

}  // namespace quarnet
