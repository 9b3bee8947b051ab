/*
 * Turns the state of the layout check boxes into one layout, and a layout into the object that
 * writes it or the name scripts use. ChooseLayout picks a value that MakeOutputDoc accepts, while
 * LayoutFromName finds a layout by running LayoutName over the table of known layouts, so both
 * directions share one set of names.
 */
#include "output/output_layout.h"

#include "output/output_doc_database_single_col.h"
#include "output/output_doc_single_col.h"
#include "output/output_doc_single_row.h"

namespace ruvola {

namespace {

// A layout left out of this table cannot be found by name, even when LayoutName knows it.
constexpr OutputLayout kLayouts[] = {
    OutputLayout::Standard,     OutputLayout::MonthMajor, OutputLayout::SingleRow,
    OutputLayout::SingleColumn, OutputLayout::Database,   OutputLayout::DatabaseSingleColumn,
};

}  // namespace

OutputLayout ChooseLayout(const LayoutBoxes& boxes) {
    // The pair is tested before its two single boxes, which would otherwise catch it: single
    // column, database and month major together give DatabaseSingleColumn.
    if (boxes.singleColumn && boxes.database) return OutputLayout::DatabaseSingleColumn;
    if (boxes.singleColumn) return OutputLayout::SingleColumn;
    if (boxes.database) return OutputLayout::Database;
    if (boxes.monthMajor) return OutputLayout::MonthMajor;
    if (boxes.singleRow) return OutputLayout::SingleRow;
    return OutputLayout::Standard;
}

std::unique_ptr<OutputDoc> MakeOutputDoc(OutputLayout layout) {
    switch (layout) {
        case OutputLayout::MonthMajor:
            return std::make_unique<OutputDocMonthMajor>();
        case OutputLayout::SingleRow:
            return std::make_unique<OutputDocSingleRow>();
        case OutputLayout::SingleColumn:
            return std::make_unique<OutputDocSingleCol>();
        case OutputLayout::Database:
            return std::make_unique<OutputDocDatabase>();
        case OutputLayout::DatabaseSingleColumn:
            return std::make_unique<OutputDocDatabaseSingleCol>();
        // Standard shares the base writer below with any value outside the enum, so the result is
        // never null.
        case OutputLayout::Standard:
            break;
    }
    return std::make_unique<OutputDoc>();
}

bool LayoutMarksMissing(OutputLayout layout) {
    return layout != OutputLayout::SingleRow;
}

const char* LayoutName(OutputLayout layout) {
    switch (layout) {
        case OutputLayout::Standard:
            return "standard";
        case OutputLayout::MonthMajor:
            return "month-major";
        case OutputLayout::SingleRow:
            return "single-row";
        case OutputLayout::SingleColumn:
            return "single-column";
        case OutputLayout::Database:
            return "database";
        case OutputLayout::DatabaseSingleColumn:
            return "database-single-column";
    }
    return "";
}

std::optional<OutputLayout> LayoutFromName(std::string_view name) {
    for (OutputLayout layout : kLayouts) {
        // The match is exact, case included: "Database" finds no layout.
        if (name == LayoutName(layout)) return layout;
    }
    return std::nullopt;
}

}  // namespace ruvola
