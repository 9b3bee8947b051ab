#pragma once

#include <string>

#include "database/sql_base.h"

namespace ruvola {

// The ODBC drivers the import uses: entries of odbcinst.ini as the Debian
// packages odbc-mdbtools and libsqliteodbc register them.
inline constexpr const char* kAccessDriver = "MDBTools";
inline constexpr const char* kSqliteDriver = "SQLite3";

// A connection to an ODBC data source, and the registration of the data
// sources the import reads from. Every ODBC failure raises CSQLException.
// The connection is closed by Disconnect or with the object; that frees the
// statements of recordsets still made on it (which then raise
// CSQLException), so the database must outlive its recordsets.
class CSQLDatabase : public CSQLBase {
  public:
    CSQLDatabase() = default;
    ~CSQLDatabase() override;
    CSQLDatabase(const CSQLDatabase&) = delete;
    CSQLDatabase& operator=(const CSQLDatabase&) = delete;

    // Connects to the registered data source `dataSource` (ODBC 3, a login
    // time-out of 7 seconds), closing any earlier connection first. The
    // driver is the one the source is registered with now, also when the
    // source was registered for another driver earlier in the process.
    void Connect(const std::string& dataSource, const std::string& user = {},
                 const std::string& password = {});
    // Closes the connection; nothing happens when there is none.
    void Disconnect();
    bool IsConnected() const { return connection_ != nullptr; }

    // Where the connected source's data are: the folder or file it was
    // registered with, else what the driver names; empty when not connected.
    std::string Location() const;

    // `name` as a quoted identifier of the connected driver ("a""b" for a"b),
    // so that no table or column name can change a statement. A driver that
    // quotes nothing accepts only plain names; any other name raises
    // CSQLException.
    std::string QuoteIdentifier(const std::string& name) const;

    // Registers the Access file `file` as the user data source `name` for
    // the Access driver, replacing an earlier source of that name. Returns
    // the empty text or why it failed.
    static std::string ConfigureAccessSource(const std::string& name, const std::string& file);
    // Registers the SQLite copy `database` of the dBase folder `folder` as
    // the user data source `name` for the SQLite driver.
    static std::string ConfigureDbaseSource(const std::string& name, const std::string& folder,
                                            const std::string& database);

    // The ODBC connection handle, for recordsets; null when not connected.
    void* ConnectionHandle() const { return connection_; }
    // Counts the connections made: a recordset's statement belongs to the
    // connection it was made on, and closing that connection frees it.
    unsigned long ConnectionSerial() const { return serial_; }

  private:
    static void ConnectTo(void* connection, const std::string& dataSource, const std::string& user,
                          const std::string& password);
    void FreeHandles();

    void* environment_ = nullptr;
    void* connection_ = nullptr;
    unsigned long serial_ = 0;
    std::string dataSource_;
};

}  // namespace ruvola
