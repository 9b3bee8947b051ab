/*
 * Writes an Excel workbook with the output table, a sheet about the project and its sites, and
 * line charts over a data sheet of their own. WriteWorkbook drives it: an OutputDoc lays the table
 * out into a WorkbookTarget, which may spread it over several sheets, then WriteProjectSheet and
 * WriteCharts add theirs. The sheets are constant-memory ones, so each has to be filled row by row
 * from the top. Library errors gather in one Errors object, and the file is put together only when
 * workbook_close runs at the end.
 */
#include "formats/workbook_format.h"

#include <xlsxwriter.h>

#include <cmath>

#include "common/boundary_conditions.h"
#include "common/user_interface.h"
#include "formats/run_facts.h"
#include "formats/workbook_target.h"
#include "output/output_items.h"
#include "output/selection_series.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// Excel shows at most this many series in one chart.
constexpr size_t kMaxChartSeries = 255;
// Used both to create the data sheet and to point the chart series at it; the two have to agree or
// the charts refer to a sheet that does not exist.
constexpr const char* kChartData = "Chart Data";

// "1,048,576".
std::string Grouped(long long number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (size_t k = 0; k < digits.size(); ++k) {
        // A comma goes where the digits left are a multiple of three: for 1048576 before k = 1
        // (six left) and k = 4 (three left). The test for '-' keeps -123456 from becoming
        // "-,123,456".
        if (k > 0 && (digits.size() - k) % 3 == 0 && digits[k - 1] != '-') grouped += ',';
        grouped += digits[k];
    }
    return grouped;
}

// "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t k = 0; k < names.size(); ++k) {
        // The last name gets " and " and the others a comma, so two names read "A and B" and a
        // single one stands alone.
        if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
        text += names[k];
    }
    return text;
}

// Errors of the library calls, the first one kept.
struct Errors {
    std::string first;
    void operator()(lxw_error error) {
        // Later errors are often consequences of the first, so they are dropped. Writing goes on
        // regardless, and WriteWorkbook looks at `first` once all sheets are done.
        if (error != LXW_NO_ERROR && first.empty()) first = lxw_strerror(error);
    }
};

void WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& text,
               lxw_format* format, Errors& check) {
    const std::string clean = CleanText(text);
    // Text that is empty after cleaning writes nothing and leaves the cell blank.
    if (!clean.empty()) check(worksheet_write_string(sheet, row, column, clean.c_str(), format));
}

// The project, its run and every site's aquifer parameters (those its
// boundary condition uses).
void WriteProjectSheet(lxw_workbook* workbook, const Project& project, Errors& check) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Project");
    if (!sheet) {
        // workbook_add_worksheet returns only a null pointer, without a code, so this one stands
        // for the failure.
        check(LXW_ERROR_SHEETNAME_ALREADY_USED);
        return;
    }
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_row_t row = 0;
    // Writes one label and value and moves down a row. Capturing `row` by reference lets the site
    // table below go on from where the facts end.
    auto fact = [&](const char* label, const std::string& value) {
        WriteText(sheet, row, 0, label, bold, check);
        WriteText(sheet, row, 1, value, nullptr, check);
        ++row;
    };
    fact("Project", ProjectFileName(project));
    const auto ran = ModelRunTime(project);
    fact("Model run", ran ? LocalTimeText(*ran) : std::string("no model output file"));
    fact("Year type", YearTypeName(project.viewYearMode));
    fact("Run years",
         std::to_string(project.DisplayRunStartYear()) + "-" + std::to_string(project.runEndYear));
    // Leaves a blank row: the four facts take rows 0 to 3 and the site table's header comes in row
    // 5.
    ++row;

    struct Column {
        const char* title;
        // Decides through UsesParameter whether a site's cell is filled; `field` then says which
        // member supplies the number.
        SiteParameter parameter;
        double Site::*field;
    };
    static const Column kColumns[] = {
        {"T (gal/day/ft)", SiteParameter::T, &Site::transmissivity},
        {"S", SiteParameter::S, &Site::specificYield},
        {"X (ft)", SiteParameter::X, &Site::distanceToStream},
        {"W (ft)", SiteParameter::W, &Site::distanceToParallelBoundary},
        {"B (ft)", SiteParameter::B, &Site::distanceToPerpendicularBoundary},
        {"SDF (days)", SiteParameter::Sdf, &Site::effectiveSdf},
    };
    const lxw_row_t headerRow = row;
    WriteText(sheet, row, 0, "Site", bold, check);
    WriteText(sheet, row, 1, "Type", bold, check);
    WriteText(sheet, row, 2, "Boundary Condition", bold, check);
    for (size_t c = 0; c < std::size(kColumns); ++c)
        WriteText(sheet, row, static_cast<lxw_col_t>(3 + c), kColumns[c].title, bold, check);
    ++row;
    // Starts at the length of the heading "Site", the least the column has to show.
    size_t nameWidth = 4;
    for (const Site& site : project.sites) {
        WriteText(sheet, row, 0, site.name, nullptr, check);
        nameWidth = std::max(nameWidth, site.name.size());
        WriteText(sheet, row, 1, site.pumpingType == PumpingType::Recharge ? "Recharge" : "Well",
                  nullptr, check);
        const BoundaryConditionInfo* info = FindBoundaryCondition(site.boundaryCondition);
        if (info) WriteText(sheet, row, 2, std::string(info->name), nullptr, check);
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            // The cell stays blank, so that a number the site's boundary condition does not use is
            // not taken for part of its model.
            if (!UsesParameter(site.boundaryCondition, kColumns[c].parameter)) continue;
            check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(3 + c),
                                         site.*kColumns[c].field, nullptr));
        }
        ++row;
    }
    // The width is set after the loop because it depends on the longest name. Names count up to 58
    // bytes, plus 2 for a margin: 12 bytes give a width of 14, and 200 give 60.
    check(worksheet_set_column(sheet, 0, 0,
                               static_cast<double>(std::min<size_t>(nameWidth, 58) + 2), nullptr));
    check(worksheet_set_column(sheet, 1, 1, 12, nullptr));
    check(worksheet_set_column(sheet, 2, 2, 22, nullptr));
    check(worksheet_set_column(sheet, 3, static_cast<lxw_col_t>(2 + std::size(kColumns)), 15,
                               nullptr));
    // Keeps the header row, all above it and the site names in view while scrolling.
    worksheet_freeze_panes(sheet, headerRow + 1, 1);
}

// Excel's day number of a step's first day (1900 date system: 25569 is
// 1970-01-01).
double ExcelDate(const OutputDate& date, YearType yearType) {
    // For 1 January 2000, day 10957 since 1970, this gives 36526.
    return static_cast<double>(StepFirstDay(date, yearType) + 25569);
}

// One chart of Plot's: a section's series over the dates.
struct ChartPlan {
    int section = 0;
    const char* title = "";
    std::vector<int> items;  // list positions
    // Filled in while the series are read. Column 0 holds the dates, so with three items in the
    // first chart the charts start at columns 1 and 4.
    size_t firstColumn = 0;  // of its series on the data sheet
};

// The charts Plot draws, over a data sheet; a note when a chart cannot show
// everything.
void WriteCharts(lxw_workbook* workbook, Project& project, const ExportSelection& selection,
                 const ExportOptions& options, Errors& check) {
    // Both sheets are added before anything is known about the selection, so they are present,
    // though empty, when the function returns without a chart. The order of these calls is the
    // order of the tabs.
    lxw_worksheet* chartSheet = workbook_add_worksheet(workbook, "Chart");
    lxw_worksheet* dataSheet = workbook_add_worksheet(workbook, kChartData);
    if (!chartSheet || !dataSheet) {
        check(LXW_ERROR_SHEETNAME_ALREADY_USED);
        return;
    }
    const YearType yearType = project.viewYearMode;
    const bool daily = options.table.daily;
    const std::vector<OutputDate> dates =
        SelectionDates(SelectedYearLabels(project, selection.years), daily, yearType);
    const std::vector<std::string> names = OutputItemNames(project);
    const std::vector<int> listed = ListedSites(project);
    const int columnCount = static_cast<int>(ActiveColumns(project).size());
    // The list runs sites, column totals, summaries, and Net Impact on Stream is the last of them.
    const int netImpact = static_cast<int>(listed.size()) + columnCount + kSummaryCount - 1;

    // As Plot: section 0 leaves out Net Impact on Stream, which has no values
    // there; a chart only for a section shown and with an item.
    std::vector<ChartPlan> plans;
    std::vector<int> items;
    for (int position : selection.items) {
        if (position >= 0 && position < static_cast<int>(names.size())) items.push_back(position);
    }
    if (options.table.showDiversionRecharge) {
        ChartPlan plan{0, "Diversion/Recharge Data", items, 0};
        // Looking at the last item alone is enough because the selection's positions are
        // ascending.
        if (!plan.items.empty() && plan.items.back() == netImpact) plan.items.pop_back();
        if (!plan.items.empty()) plans.push_back(plan);
    }
    if (options.table.showDepletionAccretion && !items.empty()) {
        plans.push_back({1, "Stream Depletion/Accretion Data", items, 0});
    }
    std::string note;
    for (ChartPlan& plan : plans) {
        if (plan.items.size() > kMaxChartSeries) {
            note = "A chart shows at most " + std::to_string(kMaxChartSeries) +
                   " series: the workbook's charts show the first " +
                   std::to_string(kMaxChartSeries) + " items selected.";
            // Cut before the series are read, so values that no chart shows take up neither time
            // nor memory. When both charts are cut the note is the same text, and it is shown
            // once.
            plan.items.resize(kMaxChartSeries);
        }
    }
    // From here on there is at least one date and one series, which the ranges of the charts and
    // of the column widths rely on.
    if (dates.empty() || plans.empty()) return;
    // The 1 is for the header row.
    if (dates.size() + 1 > static_cast<size_t>(kSheetRows)) {
        Ui().ShowMessage("The selection has more " + std::string(daily ? "days" : "months") +
                         " than a sheet takes: the workbook has no chart.");
        return;
    }

    // The series, column by column (constant-memory sheets are written row
    // by row, so they are all read first). Missing values are 0, as Plot
    // draws them.
    std::vector<std::vector<double>> series;
    std::vector<std::string> seriesNames;
    // Takes the chosen decimal places, so the charts' values follow that option, whereas the table
    // is written with -1 and leaves the decimals to its number format.
    SelectionReader reader(project, daily, options.table.decimalPlaces);
    std::vector<double> values;
    for (ChartPlan& plan : plans) {
        // The series already read fill the columns from 1 to series.size(), so the next free one
        // is size + 1.
        plan.firstColumn = series.size() + 1;
        for (int position : plan.items) {
            const OutputItem item =
                LocateItem(position, static_cast<int>(listed.size()), columnCount);
            // A summary's label depends on the section, so it is asked for with the chart's
            // section; sites and column totals use their names from the item list.
            const std::string label = item.category == ItemCategory::Summary
                                          ? SummaryLabel(plan.section, item.index)
                                          : names[static_cast<size_t>(position)];
            seriesNames.push_back(label);
            reader.Read(position, plan.section, dates, values);
            for (double& v : values) {
                // Tested before the sign is dropped, since the absolute value of the marker would
                // no longer be recognized as missing.
                if (v == kMissingValue) {
                    v = 0.0;
                } else if (options.table.depletionsPositive) {
                    v = std::fabs(v);
                }
            }
            // Stores a copy, because `values` is the buffer the next Read fills.
            series.push_back(values);
        }
    }

    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, daily ? "d mmm yyyy" : "mmm yyyy");
    WriteText(dataSheet, 0, 0, "Date", bold, check);
    // The whole header row goes out before the first data row: a constant-memory sheet drops a
    // finished row from memory as soon as a later one is begun.
    for (size_t s = 0; s < seriesNames.size(); ++s)
        WriteText(dataSheet, 0, static_cast<lxw_col_t>(s + 1), seriesNames[s], bold, check);
    for (size_t t = 0; t < dates.size(); ++t) {
        const lxw_row_t row = static_cast<lxw_row_t>(t + 1);
        check(worksheet_write_number(dataSheet, row, 0, ExcelDate(dates[t], yearType), dateFormat));
        // Runs across the series within one date, the transpose of how they are stored, to keep to
        // that row order.
        for (size_t s = 0; s < series.size(); ++s)
            check(worksheet_write_number(dataSheet, row, static_cast<lxw_col_t>(s + 1),
                                         series[s][t], nullptr));
    }
    check(worksheet_set_column(dataSheet, 0, 0, 12, nullptr));
    check(worksheet_set_column(dataSheet, 1, static_cast<lxw_col_t>(series.size()), 14, nullptr));
    worksheet_freeze_panes(dataSheet, 1, 1);

    // Rows count from 0 and the header takes row 0, so the last date's row equals the number of
    // dates: 12 months fill rows 1 to 12.
    const lxw_row_t lastRow = static_cast<lxw_row_t>(dates.size());
    lxw_row_t at = 1;
    for (const ChartPlan& plan : plans) {
        lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_LINE);
        if (!chart) {
            check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        chart_title_set_name(chart, plan.title);
        chart_axis_set_name(chart->x_axis, "Year");
        chart_axis_set_name(chart->y_axis, "Ac-Ft");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
        for (size_t s = 0; s < plan.items.size(); ++s) {
            // Computed from s and not counted up, so a series that could not be added does not
            // shift the columns of those after it.
            const lxw_col_t column = static_cast<lxw_col_t>(plan.firstColumn + s);
            // Created without ranges, which the calls below give as row and column numbers; the
            // library then builds the references, including the quotes the space in the sheet's
            // name calls for.
            lxw_chart_series* line = chart_add_series(chart, nullptr, nullptr);
            if (!line) continue;
            chart_series_set_categories(line, kChartData, 1, 0, lastRow, 0);
            chart_series_set_values(line, kChartData, 1, column, lastRow, column);
            // The name from its cell, so that no site name is read as a formula.
            chart_series_set_name_range(line, kChartData, 0, column);
        }
        lxw_chart_options place{};
        place.x_scale = 2.0;
        place.y_scale = 1.5;
        check(worksheet_insert_chart_opt(chartSheet, at, 1, chart, &place));
        // Puts the second chart in row 25. At 1.5 times the library's default height of 288 pixels
        // a chart covers about 22 rows of 20 pixels, so 24 leave a small gap.
        at += 24;
    }
    // Held back until the charts are in place, so it is not shown when the function has returned
    // early without any.
    if (!note.empty()) Ui().ShowMessage(note);
}

class WorkbookFormat : public ExportFormat {
  public:
    std::string_view Name() const override { return "xlsx"; }
    std::string_view Title() const override { return "Excel workbook"; }
    std::string_view Extension() const override { return "xlsx"; }
    bool HasLayouts() const override { return true; }
    std::string Write(AtomicFile& file, Project& project, const ExportSelection& selection,
                      const ExportOptions& options) const override {
        // Passes the full height of a sheet; WriteWorkbook takes the limit as a parameter and
        // starts a further sheet when the table outgrows it.
        return WriteWorkbook(file.TemporaryPath(), project, selection, options, kSheetRows);
    }
};

}  // namespace

const ExportFormat& WorkbookExportFormat() {
    static const WorkbookFormat format;
    return format;
}

std::string WriteWorkbook(const std::string& path, Project& project,
                          const ExportSelection& selection, const ExportOptions& options,
                          int rowsPerSheet) {
    lxw_workbook_options settings{};
    // Finished rows go to a temporary file instead of staying in memory, which keeps large tables
    // affordable. The price is the strict row order that the sheet writers here follow.
    settings.constant_memory = LXW_TRUE;
    // Lets the file and its parts grow beyond the 4 GB limit of the plain ZIP format.
    settings.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &settings);
    if (!workbook) return "the workbook could not be started";

    // The table keeps full values; its number format shows the decimals.
    WorkbookTarget target(workbook, options.table.decimalPlaces, rowsPerSheet);
    OutputOptions table = options.table;
    table.decimalPlaces = -1;
    // Set from the layout, whatever the caller's table options say.
    table.markMissing = LayoutMarksMissing(options.layout);
    if (!selection.items.empty() && !selection.years.empty()) {
        std::unique_ptr<OutputDoc> doc = MakeOutputDoc(options.layout);
        // The target is attached and the options and years are set before the first output; the
        // headers then have to come before the rows that Write adds.
        doc->AttachTarget(target);
        doc->Configure(project, table);
        doc->SelectYears(selection.years);
        doc->WriteColumnHeaders();
        doc->Write(selection.items);
    }
    target.Finish(false);  // a sheet even when nothing is selected
    if (!target.Error().empty()) {
        // Frees the workbook without assembling the file. This path and the one after the other
        // sheets need it, because only workbook_close would otherwise release the memory.
        lxw_workbook_free(workbook);
        return target.Error();
    }
    // More than one name means that the table went past rowsPerSheet; the export still succeeds,
    // so this is a message and not an error.
    if (target.SheetNames().size() > 1) {
        Ui().ShowMessage("The table has " + Grouped(target.LineCount()) + " rows, more than the " +
                         Grouped(rowsPerSheet) + " a sheet takes: it goes on over the sheets " +
                         Listed(target.SheetNames()) + ", each starting with the header row.");
    }

    Errors check;
    // Added after the table so that the table's sheets come first in the workbook.
    WriteProjectSheet(workbook, project, check);
    WriteCharts(workbook, project, selection, options, check);
    if (!check.first.empty()) {
        lxw_workbook_free(workbook);
        return check.first;
    }
    // Assembles and writes the file, and frees the workbook even when it fails, so no
    // lxw_workbook_free may follow.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) return lxw_strerror(closed);
    return {};
}

}  // namespace ruvola
