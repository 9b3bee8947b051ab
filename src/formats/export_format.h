#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_doc.h"
#include "output/output_layout.h"
#include "project/atomic_file.h"
#include "project/project.h"

// The file formats the results of a run are exported in: tab-separated text
// in the six layouts, NetCDF for scripts and large basins, and Excel
// workbooks. Each is one ExportFormat; ExportFormats() lists them, and the
// output page's Export and quarnet_export --format both offer that list.
// WriteExport (write_export.h) writes any of them.

namespace ruvola {

// What is exported: positions in the output page's item list (sites, column
// totals, summaries) and year list, each ascending.
struct ExportSelection {
    std::vector<int> items;
    std::vector<int> years;
};

// How it is exported. The text and workbook formats follow every choice; the
// NetCDF format takes only the scale and "Depletions are Positive" and
// stores every value at full precision, both sections, in one file.
struct ExportOptions {
    OutputLayout layout = OutputLayout::Standard;
    OutputOptions table;           // the output page's options (markMissing follows the layout)
    std::string lineEnd = "\r\n";  // text only
};

class ExportFormat {
  public:
    virtual ~ExportFormat() = default;

    // The word for quarnet_export --format: "text", "netcdf", "xlsx".
    virtual std::string_view Name() const = 0;
    // The file dialog's name of it: "Text files", "NetCDF", "Excel workbook".
    virtual std::string_view Title() const = 0;
    // The file name extension, without the dot.
    virtual std::string_view Extension() const = 0;
    // Whether the layouts and the table options (decimals, totals, trimmed
    // names, compact, exchange headers, the sections) shape the file.
    virtual bool HasLayouts() const = 0;

    // Writes the selection into `file`, the temporary file that replaces the
    // target once it is complete: text through file.Stream(), a library
    // through file.TemporaryPath(). Uses the project's selection totals as
    // the output writers do. Returns an error text, empty on success;
    // warnings go to Ui().
    virtual std::string Write(AtomicFile& file, Project& project, const ExportSelection& selection,
                              const ExportOptions& options) const = 0;
};

// Every format, the text format first.
std::span<const ExportFormat* const> ExportFormats();

// The format named `name` (see Name()); nullptr when none is.
const ExportFormat* FindExportFormat(std::string_view name);

// The format whose extension `path` ends in (in any case); nullptr when none
// does.
const ExportFormat* ExportFormatOfPath(std::string_view path);

const ExportFormat& TextExportFormat();

// The file dialog's line for a format: "NetCDF (*.nc)".
std::string FormatFilter(const ExportFormat& format);

}  // namespace ruvola
