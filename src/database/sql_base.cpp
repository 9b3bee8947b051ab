/*
 * Turns failed ODBC return codes into CSQLException and adds the optional clauses to a recordset's
 * SQL text.
 */
#include "database/sql_base.h"

#include <sql.h>
#include <sqlext.h>

#include "database/sql_exception.h"

namespace ruvola {

// Call this directly after the ODBC function it checks: the next call on the same handle discards
// its diagnostic records.
void CSQLBase::Check(short rc, short handleType, void* handle, const char* call,
                     const std::string& statement) {
    if (SQL_SUCCEEDED(rc)) return;
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // A null handle, as when the environment cannot be allocated, has no records to ask for and
    // goes to the general message below.
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, text,
                                              static_cast<SQLSMALLINT>(sizeof text), &length))) {
        throw CSQLException(reinterpret_cast<const char*>(text),
                            reinterpret_cast<const char*>(state), static_cast<int>(native),
                            statement);
    }
    // Some drivers fail without a record (the Access driver on a file it
    // cannot open): say which call failed.
    throw CSQLException(std::string(call) + " failed and the driver gave no reason.", {}, 0,
                        statement);
}

std::string CSQLBaseWhere::BuildStatement(const std::string& text) const {
    std::string statement = text;
    // SQL accepts the clauses only in this order.
    if (!where_.empty()) statement += " where " + where_;
    if (!groupBy_.empty()) statement += " group by " + groupBy_;
    if (!orderBy_.empty()) statement += " order by " + orderBy_;
    return statement;
}

}  // namespace ruvola
