/*
 * Writes an export through a file writer that replaces the file whole, and supplies the text
 * format. The chosen format fills the open file, and a problem that comes back is wrapped in a
 * message naming the path. The text format passes the file's stream to WriteExportText, which also
 * serves a stream given directly; there the layout's document object writes its lines into a
 * stream target.
 */
#include "formats/write_export.h"

#include "output/text_stream_target.h"

namespace ruvola {

namespace {

// Tab-separated text in the six layouts, as the output page has always
// exported it.
class TextFormat : public ExportFormat {
  public:
    std::string_view Name() const override { return "text"; }
    std::string_view Title() const override { return "Text files"; }
    std::string_view Extension() const override { return "txt"; }
    bool HasLayouts() const override { return true; }
    std::string Write(AtomicFile& file, Project& project, const ExportSelection& selection,
                      const ExportOptions& options) const override {
        WriteExportText(file.Stream(), project, selection, options);
        return {};
    }
};

}  // namespace

const ExportFormat& TextExportFormat() {
    static const TextFormat format;
    return format;
}

void WriteExportText(std::ostream& stream, Project& project, const ExportSelection& selection,
                     const ExportOptions& options) {
    // Nothing selected: an empty file, as the output page has always written.
    if (selection.items.empty() || selection.years.empty()) return;
    TextStreamTarget target(stream, options.lineEnd);
    OutputOptions table = options.table;
    // The layout decides this setting, over whatever the caller's table options say; the change is
    // made on a copy because the options are const.
    table.markMissing = LayoutMarksMissing(options.layout);
    std::unique_ptr<OutputDoc> doc = MakeOutputDoc(options.layout);
    // The target, the project's options and the years are set before the first line goes out, so
    // that they hold for the headers as well as the items.
    doc->AttachTarget(target);
    doc->Configure(project, table);
    doc->SelectYears(selection.years);
    doc->WriteColumnHeaders();
    doc->Write(selection.items);
}

std::string WriteExport(const std::string& path, Project& project, const ExportSelection& selection,
                        const ExportOptions& options, const ExportFormat& format) {
    const std::string problem = WriteFileWhole(
        path, [&](AtomicFile& file) { return format.Write(file, project, selection, options); });
    if (problem.empty()) return {};
    return "Unable to write the export file " + path + " (" + problem + ").";
}

}  // namespace ruvola
