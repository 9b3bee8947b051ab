/*
 * Manages one ODBC connection and writes the data source entries it is opened from. The two
 * Configure functions register a source; Connect then allocates the handles and lets ConnectTo
 * choose how to open it, reading the registered driver back. Location reads the same entries again
 * to tell where the data are. Disconnect and a failed Connect both end in FreeHandles, which
 * leaves the object unconnected and ready for another Connect. The serial number lets recordsets
 * notice that their connection has been replaced.
 */
#include "database/sql_database.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

#include "database/data_source.h"
#include "database/sql_exception.h"

namespace ruvola {

namespace {

constexpr SQLULEN kLoginTimeoutSeconds = 7;
constexpr const char* kDescription = "TOC support source";

// Accepts ASCII letters, digits and underscores with no digit in front: SITE_1 passes, while
// 1SITE, "SITE NO" and the empty name do not.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
        const char c = name[k];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && k > 0)) return false;
    }
    return true;
}

// ODBC declares its input texts without const, hence the cast. The pointer is good only while the
// string lives and stays unchanged.
SQLCHAR* Text(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// In a connection string a semicolon ends an entry and braces enclose a value, so a value with one
// of them could be read as further entries.
bool FitsConnectionString(const std::string& value) {
    return value.find_first_of(";{}") == std::string::npos;
}

}  // namespace

CSQLDatabase::~CSQLDatabase() {
    Disconnect();
}

void CSQLDatabase::Connect(const std::string& dataSource, const std::string& user,
                           const std::string& password) {
    // As the old connection goes first, a Connect that fails leaves the object with none, not with
    // the earlier one.
    Disconnect();
    SQLHENV environment = SQL_NULL_HENV;
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment), SQL_HANDLE_ENV,
          SQL_NULL_HANDLE, "SQLAllocHandle");
    // Stored at once so that FreeHandles can release it if a later step fails.
    environment_ = environment;
    try {
        // The version must be set before a connection handle can be allocated from the
        // environment.
        Check(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, environment, "SQLSetEnvAttr");
        SQLHDBC connection = SQL_NULL_HDBC;
        Check(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection), SQL_HANDLE_ENV, environment,
              "SQLAllocHandle");
        try {
            // The time-out has to be set before connecting to apply to the login. ODBC takes
            // integer attributes in the pointer argument itself.
            Check(SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0),
                  SQL_HANDLE_DBC, connection, "SQLSetConnectAttr");
            ConnectTo(connection, dataSource, user, password);
        } catch (...) {
            // connection_ is still null here, so FreeHandles would miss this handle; it also has
            // to go before the environment it belongs to.
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
            throw;
        }
        // Set only once the connection is open, which is what lets IsConnected test for a null
        // handle.
        connection_ = connection;
        dataSource_ = dataSource;
        // Disconnect does not set the number back, so a later connection cannot be taken for an
        // earlier one even if its handle has the same address.
        ++serial_;
    } catch (...) {
        FreeHandles();
        throw;
    }
}

// Connects `connection` to the registered source `dataSource`.
//
// The driver manager remembers the driver of a data source from its first
// connection for the life of the process, so "RUVOLA_DB" registered again
// for another driver (an Access file, then a dBase folder) would still be
// opened with the first one. A connection string that names the registered
// driver before the source makes it load the right driver, which reads the
// rest of the source's entries itself. A source without a driver entry
// (not registered) goes through SQLConnect, which says so.
void CSQLDatabase::ConnectTo(void* connection, const std::string& dataSource,
                             const std::string& user, const std::string& password) {
    const std::string driver = DataSourceValue(dataSource, "Driver");
    if (driver.empty() || !FitsConnectionString(driver) || !FitsConnectionString(dataSource)) {
        Check(SQLConnect(static_cast<SQLHDBC>(connection), Text(dataSource), SQL_NTS, Text(user),
                         SQL_NTS, Text(password), SQL_NTS),
              SQL_HANDLE_DBC, connection, "SQLConnect");
        return;
    }
    // For the driver SQLite3, the source RUVOLA_DB and the user "reader" the text becomes
    // DRIVER={SQLite3};DSN=RUVOLA_DB;UID={reader}, with no PWD entry while the password is empty.
    std::string text = "DRIVER={" + driver + "};DSN=" + dataSource;
    for (const auto& [key, value] : {std::pair{"UID", &user}, std::pair{"PWD", &password}}) {
        if (value->empty()) continue;
        // Inside braces a semicolon is harmless, but a closing brace would end the value early.
        // The message names the key alone, so a password does not show up in it.
        if (value->find('}') != std::string::npos) {
            throw CSQLException(std::string("The ") + key + " holds a '}'.");
        }
        text += std::string(";") + key + "={" + *value + "}";
    }
    SQLSMALLINT length = 0;
    // Without a window and with SQL_DRIVER_NOPROMPT the driver cannot ask for missing details; the
    // call fails instead.
    Check(SQLDriverConnect(static_cast<SQLHDBC>(connection), nullptr, Text(text), SQL_NTS, nullptr,
                           0, &length, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, connection, "SQLDriverConnect");
}

void CSQLDatabase::Disconnect() {
    // An open connection must be disconnected before its handle can be freed. The result is not
    // checked, as this also runs in the destructor, which must not throw.
    if (connection_) SQLDisconnect(static_cast<SQLHDBC>(connection_));
    FreeHandles();
}

void CSQLDatabase::FreeHandles() {
    // The connection goes before its environment, and clearing both pointers makes a second call
    // do nothing.
    if (connection_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(connection_));
    if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(environment_));
    connection_ = nullptr;
    environment_ = nullptr;
    dataSource_.clear();
}

std::string CSQLDatabase::Location() const {
    if (!connection_) return {};
    // A dBase folder is served from a copy; the folder is what the user chose.
    for (const char* key : {"DEFAULTDIR", "DBQ", "Database"}) {
        // The first entry with a value wins: DEFAULTDIR for a source from ConfigureDbaseSource,
        // DBQ for one from ConfigureAccessSource.
        std::string value = DataSourceValue(dataSource_, key);
        if (!value.empty()) return value;
    }
    std::array<char, 1024> name{};
    SQLSMALLINT length = 0;
    // A failure here is not raised; the name of the data source is returned instead.
    if (SQL_SUCCEEDED(SQLGetInfo(static_cast<SQLHDBC>(connection_), SQL_DATABASE_NAME, name.data(),
                                 static_cast<SQLSMALLINT>(name.size()), &length)) &&
        name[0] != '\0') {
        return name.data();
    }
    return dataSource_;
}

std::string CSQLDatabase::QuoteIdentifier(const std::string& name) const {
    // Statements are handed to ODBC as NUL-terminated text, so a NUL within a name would cut the
    // statement short.
    if (name.find('\0') != std::string::npos) {
        throw CSQLException("The name \"" + name + "\" holds a NUL character.");
    }
    std::array<char, 8> quote{};
    SQLSMALLINT length = 0;
    // Without a connection the mark stays empty and only plain names get through.
    if (connection_) {
        Check(SQLGetInfo(static_cast<SQLHDBC>(connection_), SQL_IDENTIFIER_QUOTE_CHAR, quote.data(),
                         static_cast<SQLSMALLINT>(quote.size()), &length),
              SQL_HANDLE_DBC, connection_, "SQLGetInfo");
    }
    const std::string mark = quote.data();
    // ODBC drivers report a single blank when they do not support quoted identifiers.
    if (mark.empty() || mark == " ") {
        if (IsPlainName(name)) return name;
        throw CSQLException("The name \"" + name +
                            "\" cannot be used: the driver cannot quote names.");
    }
    std::string quoted = mark;
    for (size_t k = 0; k < name.size();) {
        // The whole mark is compared and skipped, so this also holds for a mark longer than one
        // character.
        if (name.compare(k, mark.size(), mark) == 0) {
            quoted += mark + mark;
            k += mark.size();
        } else {
            quoted += name[k++];
        }
    }
    return quoted + mark;
}

std::string CSQLDatabase::ConfigureAccessSource(const std::string& name, const std::string& file) {
    // The Access driver reads the file from "Database"; "DBQ" is the key
    // other Access drivers use.
    const std::string attributes = AttributeList({{"DSN", name},
                                                  {"DESCRIPTION", kDescription},
                                                  {"DBQ", file},
                                                  {"Database", file},
                                                  {"FIL", "MicrosoftAccess"}});
    return ConfigDataSource(DataSourceRequest::Add, kAccessDriver, attributes.c_str());
}

std::string CSQLDatabase::ConfigureDbaseSource(const std::string& name, const std::string& folder,
                                               const std::string& database) {
    // The driver opens the copy named by Database; DEFAULTDIR keeps the original folder for
    // Location to find.
    const std::string attributes = AttributeList({{"DSN", name},
                                                  {"DESCRIPTION", kDescription},
                                                  {"DEFAULTDIR", folder},
                                                  {"Database", database}});
    return ConfigDataSource(DataSourceRequest::Add, kSqliteDriver, attributes.c_str());
}

}  // namespace ruvola
