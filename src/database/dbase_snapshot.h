#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ruvola {

// The dBase tables (".dbf" files) of a folder copied into an SQLite
// database, so that the import reads them through the SQLite ODBC driver
// like any other data source: Debian has no ODBC driver for dBase files.
//
// Each readable ".dbf" file becomes a table named after the file without its
// extension, with its fields as columns in their order: characters as text
// (shapelib trims the blanks that pad them), numbers as the text of the
// field with a numeric column type (so a well-formed number is a number and
// anything else stays text the import can complain about), logicals as 1 or
// 0, dates as "YYYY-MM-DD"; empty fields are NULL; deleted records are left
// out. Fields of other types (memo, binary, ...) cannot be read without
// their companion files and are left out, as are files that cannot be read;
// `notes` says which.
//
// The database lives in a private temporary folder that the snapshot
// removes when it goes, whatever happened.
class DbaseSnapshot {
  public:
    ~DbaseSnapshot();
    DbaseSnapshot(const DbaseSnapshot&) = delete;
    DbaseSnapshot& operator=(const DbaseSnapshot&) = delete;

    // Copies the tables of `folder`. Returns null and sets `error` when the
    // folder cannot be read, holds no ".dbf" file, none of them can be read,
    // or the copy cannot be written; `notes` gets one line per table or
    // column left out.
    static std::unique_ptr<DbaseSnapshot> Make(const std::string& folder, std::string& error,
                                               std::vector<std::string>& notes);

    // The SQLite database file.
    std::string DatabasePath() const { return (folder_ / "tables.sqlite").string(); }
    // The tables copied, in the order of their file names.
    const std::vector<std::string>& Tables() const { return tables_; }

  private:
    explicit DbaseSnapshot(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path folder_;
    std::vector<std::string> tables_;
};

}  // namespace ruvola
