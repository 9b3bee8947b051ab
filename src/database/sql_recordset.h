#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/sql_base.h"
#include "database/sql_database.h"

namespace ruvola {

// One statement on a connection and the rows it returns: a query, or the
// catalogue's list of tables or of a table's columns. Every ODBC failure
// raises CSQLException, and so does every call after the connection it was
// made on has closed.
class CSQLRecordset : public CSQLBaseWhere {
  public:
    // The longest cell text read; a longer one raises CSQLException rather
    // than ask for memory without bound.
    static constexpr size_t kMaxCellBytes = 65536;

    explicit CSQLRecordset(CSQLDatabase& database);
    ~CSQLRecordset() override;
    CSQLRecordset(const CSQLRecordset&) = delete;
    CSQLRecordset& operator=(const CSQLRecordset&) = delete;

    // Runs the statement built from `text` and the clauses set
    // (CSQLBaseWhere::BuildStatement).
    void Open(const std::string& text);
    // The catalogue's tables (SQLTables): column 3 the name, 4 the type.
    void OpenTables();
    // The catalogue's columns of `table` (SQLColumns): column 3 the table
    // name, 4 the column name. The name is a pattern to some drivers, so
    // rows of other tables may come too.
    void OpenColumns(const std::string& table);

    // Moves to the next row; false after the last.
    bool Fetch();
    int ColumnCount();

    // The text of column `n` (from 1) of the current row; nothing for NULL.
    std::optional<std::string> ColumnData(int n);
    // The text of column `n`, empty for NULL, without the ".0" of a whole
    // number ("12.0" reads "12").
    std::string ColumnText(int n);
    // The number in column `n`; nothing for NULL or a text that is no
    // number.
    std::optional<double> ColumnNumber(int n);

    // The statement last run; empty after a catalogue call.
    const std::string& Statement() const { return statement_; }

    // The user tables and views of the database, in the catalogue's order
    // (system tables left out).
    static std::vector<std::string> ListTables(CSQLDatabase& database);
    // The columns of `table`, in the table's order.
    static std::vector<std::string> ListColumns(CSQLDatabase& database, const std::string& table);

  private:
    // The statement handle; raises CSQLException once its connection closed.
    void* Handle() const;
    void Reset();

    CSQLDatabase& database_;
    unsigned long serial_ = 0;
    void* statementHandle_ = nullptr;
    std::string statement_;
};

}  // namespace ruvola
