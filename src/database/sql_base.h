#pragma once

#include <string>
#include <utility>

// The bases of the ODBC wrapper: the check every ODBC call goes through, and
// the optional clauses a recordset's statement is built with.

namespace ruvola {

class CSQLBase {
  public:
    virtual ~CSQLBase() = default;

  protected:
    // Raises CSQLException when `rc` is neither success nor success with
    // information, from the first diagnostic record of `handle` (of ODBC
    // handle type `handleType`). `call` names the ODBC function for the
    // message when the driver left no record; `statement` is carried along.
    static void Check(short rc, short handleType, void* handle, const char* call,
                      const std::string& statement = {});
};

// The where, group by and order by clauses of a statement, each left out
// while empty. They are SQL text put into the statement as they are: only
// the program's own text belongs in them, never a name or value read from a
// database or typed by a user.
class CSQLBaseWhere : public CSQLBase {
  public:
    void SetWhere(std::string condition) { where_ = std::move(condition); }
    void SetGroupBy(std::string columns) { groupBy_ = std::move(columns); }
    void SetOrderBy(std::string columns) { orderBy_ = std::move(columns); }

    // `text`, then " where ", " group by " and " order by " with their
    // clauses when set.
    std::string BuildStatement(const std::string& text) const;

  private:
    std::string where_;
    std::string groupBy_;
    std::string orderBy_;
};

}  // namespace ruvola
