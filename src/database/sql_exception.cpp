/*
 * Stores the details of a failed ODBC call; runtime_error copies the message before message_ takes
 * it by move.
 */
#include "database/sql_exception.h"

#include <utility>

namespace ruvola {

CSQLException::CSQLException(std::string message, std::string sqlState, int nativeError,
                             std::string statement)
    : std::runtime_error(message),
      message_(std::move(message)),
      sqlState_(std::move(sqlState)),
      nativeError_(nativeError),
      statement_(std::move(statement)) {}

}  // namespace ruvola
