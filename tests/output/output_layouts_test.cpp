// Each layout's exact text on the two-site project, monthly and daily,
// against golden files checked byte for byte (CR LF line ends included).
// Set RUVOLA_WRITE_GOLDENS=1 to rewrite the files after a deliberate change,
// then read every changed line before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "output/output_fixtures.h"

namespace ruvola {
namespace {

using test::DailyTwoSites;
using test::Export;
using test::MemoryGrid;
using test::MonthlyTwoSites;

std::string GoldenPath(OutputLayout layout, bool daily) {
    return std::string(RUVOLA_TEST_DATA_DIR) + "/output/" + LayoutName(layout) +
           (daily ? "_daily.txt" : "_monthly.txt");
}

std::string ReadGolden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LayoutCase {
    OutputLayout layout;
    bool daily;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) {
        *out << LayoutName(c.layout) << (c.daily ? " daily" : " monthly");
    }
};

class LayoutGolden : public testing::TestWithParam<LayoutCase> {};

// Monthly: every item of the list (the two sites, the column total and the
// four summaries) over 2001 and 2002. Daily: the sites, "Total of
// Selection" and "Net Impact on Stream" over 2001. Totals on, 2 decimals.
std::string GoldenExport(const LayoutCase& c) {
    OutputOptions options;
    options.daily = c.daily;
    options.showTotals = true;
    if (c.daily) {
        Project project = DailyTwoSites();
        return Export(project, c.layout, options, {0}, {0, 1, 3, 6});
    }
    Project project = MonthlyTwoSites();
    return Export(project, c.layout, options, {0, 1}, {0, 1, 2, 3, 4, 5, 6});
}

TEST_P(LayoutGolden, WritesTheGoldenText) {
    const LayoutCase c = GetParam();
    const std::string path = GoldenPath(c.layout, c.daily);
    const std::string text = GoldenExport(c);
    if (std::getenv("RUVOLA_WRITE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadGolden(path)) << path;
}

// The table gets the same cells as the file, one row per line, after its
// header row (which only some layouts also write to files).
TEST_P(LayoutGolden, TableHoldsTheSameCells) {
    const LayoutCase c = GetParam();
    OutputOptions options;
    options.daily = c.daily;
    options.showTotals = true;
    options.markMissing = LayoutMarksMissing(c.layout);
    Project project = c.daily ? DailyTwoSites() : MonthlyTwoSites();
    const std::vector<int> years = c.daily ? std::vector<int>{0} : std::vector<int>{0, 1};
    const std::vector<int> items =
        c.daily ? std::vector<int>{0, 1, 3, 6} : std::vector<int>{0, 1, 2, 3, 4, 5, 6};

    MemoryGrid grid;
    auto doc = MakeOutputDoc(c.layout);
    doc->AttachGrid(grid);
    doc->Configure(project, options);
    doc->SelectYears(years);
    doc->WriteColumnHeaders();
    doc->Write(items);

    const std::string file = GoldenExport(c);
    const std::string table = grid.Text();
    const bool headerInFile = c.layout == OutputLayout::SingleRow ||
                              c.layout == OutputLayout::SingleColumn ||
                              c.layout == OutputLayout::DatabaseSingleColumn;
    const std::string body = headerInFile ? table : table.substr(table.find("\r\n") + 2);
    EXPECT_EQ(body, file);
    EXPECT_EQ(grid.fixedRows, 1);
    EXPECT_EQ(grid.finishes, 1);
    EXPECT_TRUE(grid.autoSized);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutGolden,
                         testing::Values(LayoutCase{OutputLayout::Standard, false},
                                         LayoutCase{OutputLayout::Standard, true},
                                         LayoutCase{OutputLayout::MonthMajor, false},
                                         LayoutCase{OutputLayout::MonthMajor, true},
                                         LayoutCase{OutputLayout::SingleRow, false},
                                         LayoutCase{OutputLayout::SingleRow, true},
                                         LayoutCase{OutputLayout::SingleColumn, false},
                                         LayoutCase{OutputLayout::SingleColumn, true},
                                         LayoutCase{OutputLayout::Database, false},
                                         LayoutCase{OutputLayout::Database, true},
                                         LayoutCase{OutputLayout::DatabaseSingleColumn, false},
                                         LayoutCase{OutputLayout::DatabaseSingleColumn, true}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = LayoutName(info.param.layout);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name + (info.param.daily ? "_daily" : "_monthly");
                         });

}  // namespace
}  // namespace ruvola
