#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/output_doc.h"

// The six export layouts and how the output page's check boxes choose one.

namespace ruvola {

enum class OutputLayout : int {
    Standard = 0,
    MonthMajor = 1,
    SingleRow = 2,
    SingleColumn = 3,
    Database = 4,
    DatabaseSingleColumn = 5,
};

// The page's layout check boxes.
struct LayoutBoxes {
    bool singleColumn = false;
    bool database = false;
    bool monthMajor = false;
    bool singleRow = false;
};

// First match wins: "Single Column" with "Database", "Single Column",
// "Database", "Month Major", "Single Row"; none of them: Standard.
OutputLayout ChooseLayout(const LayoutBoxes& boxes);

// A new writer of the layout.
std::unique_ptr<OutputDoc> MakeOutputDoc(OutputLayout layout);

// Every layout but Single Row writes "---" for a missing value.
bool LayoutMarksMissing(OutputLayout layout);

// Short names for scripts: "standard", "month-major", "single-row",
// "single-column", "database", "database-single-column".
const char* LayoutName(OutputLayout layout);
std::optional<OutputLayout> LayoutFromName(std::string_view name);

}  // namespace ruvola
