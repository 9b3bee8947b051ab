/*
 * Holds the fixed list of export formats and finds one by its command-line name or by a path's
 * extension. Both searches walk ExportFormats() in order, so a format added there is found by
 * either.
 */
#include "formats/export_format.h"

#include <array>
#include <cctype>

#include "formats/netcdf_format.h"
#include "formats/workbook_format.h"

namespace ruvola {

std::span<const ExportFormat* const> ExportFormats() {
    static const std::array<const ExportFormat*, 3> formats = {
        &TextExportFormat(), &NetCdfExportFormat(), &WorkbookExportFormat()};
    return formats;
}

const ExportFormat* FindExportFormat(std::string_view name) {
    for (const ExportFormat* format : ExportFormats()) {
        if (format->Name() == name) return format;
    }
    return nullptr;
}

const ExportFormat* ExportFormatOfPath(std::string_view path) {
    // Looking for a dot or a slash keeps dots in folder names out: "a.b/run" stops at the slash
    // and gives nullptr, while "run.v2.NC" gives "NC".
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return nullptr;
    const std::string_view extension = path.substr(dot + 1);
    for (const ExportFormat* format : ExportFormats()) {
        const std::string_view own = format->Extension();
        if (own.size() != extension.size()) continue;
        bool same = true;
        for (size_t k = 0; k < own.size() && same; ++k) {
            // Lowers the path's letter only, so Extension() has to be lower case to match.
            same = std::tolower(static_cast<unsigned char>(extension[k])) == own[k];
        }
        if (same) return format;
    }
    return nullptr;
}

std::string FormatFilter(const ExportFormat& format) {
    return std::string(format.Title()) + " (*." + std::string(format.Extension()) + ")";
}

}  // namespace ruvola
