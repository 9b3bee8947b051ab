/*
 * Runs statements and catalogue queries on one ODBC statement handle and reads their rows. Open,
 * OpenTables and OpenColumns each reset the handle before they start a new result; Fetch then
 * steps to a row, and the Column functions read its cells. Each use of the handle goes through
 * Handle, which raises an exception once the connection it was made on has gone. ListTables and
 * ListColumns wrap the whole sequence in a recordset of their own.
 */
#include "database/sql_recordset.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

#include "database/cell_text.h"
#include "database/sql_exception.h"

namespace ruvola {

namespace {

SQLCHAR* Text(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// `name` with the catalogue's pattern characters escaped, so that it
// matches itself only (where the driver says how to escape).
std::string AsPattern(SQLHDBC connection, const std::string& name) {
    std::array<char, 8> escape{};
    SQLSMALLINT length = 0;
    // Only a single, non-blank escape character is accepted. Otherwise the name is used unescaped
    // and may match other tables as well, which ListColumns filters out.
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_SEARCH_PATTERN_ESCAPE, escape.data(),
                                  static_cast<SQLSMALLINT>(escape.size()), &length)) ||
        escape[0] == '\0' || escape[0] == ' ' || escape[1] != '\0') {
        return name;
    }
    std::string pattern;
    for (char c : name) {
        // With a backslash as escape, SITE_1 becomes SITE\_1; unescaped, it would also match
        // SITEA1, as _ stands for any one character.
        if (c == '_' || c == '%' || c == escape[0]) pattern += escape[0];
        pattern += c;
    }
    return pattern;
}

}  // namespace

CSQLRecordset::CSQLRecordset(CSQLDatabase& database) : database_(database) {
    if (!database.IsConnected()) throw CSQLException("No database is connected.");
    SQLHSTMT handle = SQL_NULL_HSTMT;
    Check(
        SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(database.ConnectionHandle()), &handle),
        SQL_HANDLE_DBC, database.ConnectionHandle(), "SQLAllocHandle");
    statementHandle_ = handle;
    // Remembered to tell this connection from a later one on the same database object.
    serial_ = database.ConnectionSerial();
}

CSQLRecordset::~CSQLRecordset() {
    // A closed connection has freed the statement already.
    if (database_.IsConnected() && database_.ConnectionSerial() == serial_) {
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statementHandle_));
    }
}

// The serial is compared as well because the database may have been connected again since, which
// frees this statement although IsConnected is true.
void* CSQLRecordset::Handle() const {
    if (!database_.IsConnected() || database_.ConnectionSerial() != serial_) {
        throw CSQLException("The connection to the database was closed.", {}, 0, statement_);
    }
    return statementHandle_;
}

void CSQLRecordset::Reset() {
    // SQL_CLOSE drops the pending rows but keeps the handle for reuse, and does no harm when no
    // cursor is open. A new query on a cursor still open would be refused.
    SQLFreeStmt(static_cast<SQLHSTMT>(Handle()), SQL_CLOSE);
    statement_.clear();
}

void CSQLRecordset::Open(const std::string& text) {
    Reset();
    // Kept in the member so that a failure in a later Fetch or ColumnData can still name the
    // statement.
    statement_ = BuildStatement(text);
    Check(SQLExecDirect(static_cast<SQLHSTMT>(Handle()), Text(statement_), SQL_NTS),
          SQL_HANDLE_STMT, Handle(), "SQLExecDirect", statement_);
}

void CSQLRecordset::OpenTables() {
    Reset();
    // Null for every argument means no filter; ListTables sorts out the system tables itself.
    Check(
        SQLTables(static_cast<SQLHSTMT>(Handle()), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0),
        SQL_HANDLE_STMT, Handle(), "SQLTables");
}

void CSQLRecordset::OpenColumns(const std::string& table) {
    Reset();
    const std::string pattern =
        AsPattern(static_cast<SQLHDBC>(database_.ConnectionHandle()), table);
    Check(SQLColumns(static_cast<SQLHSTMT>(Handle()), nullptr, 0, nullptr, 0, Text(pattern),
                     SQL_NTS, nullptr, 0),
          SQL_HANDLE_STMT, Handle(), "SQLColumns");
}

bool CSQLRecordset::Fetch() {
    const SQLRETURN rc = SQLFetch(static_cast<SQLHSTMT>(Handle()));
    // The end of the rows is not a success code, so it must be caught before Check would raise it
    // as an error.
    if (rc == SQL_NO_DATA) return false;
    Check(rc, SQL_HANDLE_STMT, Handle(), "SQLFetch", statement_);
    return true;
}

int CSQLRecordset::ColumnCount() {
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(static_cast<SQLHSTMT>(Handle()), &count), SQL_HANDLE_STMT, Handle(),
          "SQLNumResultCols", statement_);
    return count;
}

// Read a column once per row: by the ODBC rules a repeated read finds SQL_NO_DATA and would give
// an empty text here.
std::optional<std::string> CSQLRecordset::ColumnData(int n) {
    // Read in pieces of the buffer: each call continues where the last one
    // stopped (success with information while more is left).
    std::array<char, 2024> buffer{};
    std::string text;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(static_cast<SQLHSTMT>(Handle()), static_cast<SQLUSMALLINT>(n), SQL_C_CHAR,
                       buffer.data(), static_cast<SQLLEN>(buffer.size()), &indicator);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, Handle(), "SQLGetData", statement_);
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // The indicator tells the bytes left before this call, or that the driver does not know. A
        // full buffer holds one byte less than its size because of the closing NUL. A value of
        // 5000 bytes thus arrives as 2023, 2023 and 954 bytes.
        const size_t piece =
            indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(buffer.size())
                ? buffer.size() - 1
                : static_cast<size_t>(indicator);
        text.append(buffer.data(), piece);
        // Tested after each piece, so an oversized value is given up soon after it passes the
        // limit rather than read to its end.
        if (text.size() > kMaxCellBytes) {
            throw CSQLException("A value in column " + std::to_string(n) + " is longer than " +
                                    std::to_string(kMaxCellBytes) + " bytes.",
                                {}, 0, statement_);
        }
        if (rc == SQL_SUCCESS) break;
    }
    return text;
}

// NULL and an empty text look the same here; use ColumnData where the difference matters.
std::string CSQLRecordset::ColumnText(int n) {
    std::optional<std::string> data = ColumnData(n);
    return data ? WithoutPointZero(std::move(*data)) : std::string();
}

// No value comes back for NULL as well as for text that ReadCellNumber does not take as a number.
std::optional<double> CSQLRecordset::ColumnNumber(int n) {
    const std::optional<std::string> data = ColumnData(n);
    return data ? ReadCellNumber(*data) : std::nullopt;
}

std::vector<std::string> CSQLRecordset::ListTables(CSQLDatabase& database) {
    CSQLRecordset tables(database);
    tables.OpenTables();
    std::vector<std::string> names;
    while (tables.Fetch()) {
        // In the SQLTables result column 3 is the table's name and column 4 its type. Types such
        // as "SYSTEM TABLE" are skipped; views stay in the list.
        const std::optional<std::string> name = tables.ColumnData(3);
        const std::string type = tables.ColumnData(4).value_or("");
        if (!name || name->empty() || type.find("SYSTEM") != std::string::npos) continue;
        names.push_back(*name);
    }
    return names;
}

std::vector<std::string> CSQLRecordset::ListColumns(CSQLDatabase& database,
                                                    const std::string& table) {
    CSQLRecordset columns(database);
    columns.OpenColumns(table);
    std::vector<std::string> names;
    while (columns.Fetch()) {
        // Column 3 of the SQLColumns result is the table and column 4 the column name. The exact
        // comparison drops tables that merely matched the pattern; a NULL table name counts as
        // different.
        if (columns.ColumnData(3) != table) continue;
        if (std::optional<std::string> name = columns.ColumnData(4)) names.push_back(*name);
    }
    return names;
}

}  // namespace ruvola
