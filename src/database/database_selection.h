#pragma once

#include <memory>
#include <string>

#include "database/dbase_snapshot.h"
#include "database/sql_database.h"

namespace ruvola {

// The one user data source the import registers, overwritten on every
// selection.
inline constexpr const char* kImportDataSource = "RUVOLA_DB";

// The database the import reads from: the Access file or dBase folder the
// user chose, registered as the data source "RUVOLA_DB" and connected. A new
// selection drops the old one first, so a failed selection leaves nothing
// connected.
class DatabaseSelection {
  public:
    DatabaseSelection() = default;
    ~DatabaseSelection();
    DatabaseSelection(const DatabaseSelection&) = delete;
    DatabaseSelection& operator=(const DatabaseSelection&) = delete;

    // Registers the Access file and connects to it. Returns the message for
    // the user, empty when all went well: "Unable to configure database."
    // or "Unable to open database.  Is Access open?", each followed by the
    // reason. A file whose catalogue cannot be read (one cut short) lists no
    // tables: it is refused as "The file PATH cannot be read as a database:"
    // with what the driver said, and nothing stays connected.
    std::string SelectAccess(const std::string& file);
    // Copies the folder's dBase tables (DbaseSnapshot), registers the copy
    // and connects to it. Returns the message for the user: why nothing is
    // connected, or which tables and columns were left out (still connected).
    std::string SelectDbase(const std::string& folder);
    // Closes the connection and drops a dBase copy.
    void Clear();

    bool IsConnected() const { return database_.IsConnected(); }
    // "Database location: " and the connected source's location, or
    // "<No Database Selected>".
    std::string LocationText() const;

    CSQLDatabase& Database() { return database_; }

  private:
    CSQLDatabase database_;
    std::unique_ptr<DbaseSnapshot> snapshot_;
};

// Whether the file starts as an Access (Jet or ACE) database does. Fills
// `reason` when it does not.
bool LooksLikeAccessFile(const std::string& file, std::string& reason);

}  // namespace ruvola
