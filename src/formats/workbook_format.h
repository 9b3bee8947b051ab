#pragma once

#include "formats/export_format.h"

// Excel workbooks (.xlsx), for tables sent on as spreadsheets. The sheets:
//
//   Table          the layout's lines, as the text export writes them, with
//                  the header row every layout has in the output page's
//                  table; numbers are numbers (volumes keep their full value
//                  and show the chosen decimals), texts are texts. More lines
//                  than a sheet takes go on over "Table 2", ... (and the user
//                  is told so).
//   Project        the project, its model run and its sites' parameters.
//   Chart          the charts Plot draws of the selection (one per section
//                  shown), native charts over the sheet
//   Chart Data     the charts' series, one column per series.
//
// The workbook is written in constant-memory mode: rows go to disk as they
// are written.

namespace ruvola {

const ExportFormat& WorkbookExportFormat();

// Writes a workbook with at most `rowsPerSheet` rows on a sheet (the tests'
// way to reach a further sheet).
std::string WriteWorkbook(const std::string& path, Project& project,
                          const ExportSelection& selection, const ExportOptions& options,
                          int rowsPerSheet);

}  // namespace ruvola
