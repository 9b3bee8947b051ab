#pragma once

#include <string>

namespace ruvola {

// Where the check for updates asks for the newest release: a MySQL-compatible
// server reached over TCP, the account it logs in with and the schema that
// holds the table "software". Nothing is built in; the app fills this from
// its settings and the password from the system keyring.
struct UpdateServer {
    std::string host;
    int port = 3306;
    std::string account;
    std::string password;  // never written anywhere: not to a log, not into a message
    std::string schema;
    // Bounds on each wait, so an unreachable or silent server ends the check
    // with the library's error instead of keeping the user waiting.
    int connectTimeoutSeconds = 5;
    int readTimeoutSeconds = 10;
};

}  // namespace ruvola
