#pragma once

#include <stdexcept>
#include <string>

namespace ruvola {

// A failed ODBC call: the first diagnostic record the driver manager or the
// driver left for it, and the statement it ran (empty for connection and
// catalogue calls). Thrown by value and caught by reference, so there is
// nothing for the receiver to delete.
class CSQLException : public std::runtime_error {
  public:
    CSQLException(std::string message, std::string sqlState = {}, int nativeError = 0,
                  std::string statement = {});

    // The diagnostic message text.
    const std::string& Message() const { return message_; }
    // The five-character SQL state ("42S02"), empty when the driver gave none.
    const std::string& SqlState() const { return sqlState_; }
    int NativeError() const { return nativeError_; }
    const std::string& Statement() const { return statement_; }

    // What the user is shown: "SQL error: " and the message.
    std::string UserText() const { return "SQL error: " + message_; }

  private:
    std::string message_;
    std::string sqlState_;
    int nativeError_;
    std::string statement_;
};

}  // namespace ruvola
