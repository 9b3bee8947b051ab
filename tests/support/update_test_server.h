#pragma once

#include <memory>
#include <string>

#include "support/mariadb_server.h"
#include "update/update_server.h"

namespace ruvola::test {

// The update server of the tests: a throw-away MariaDB server with the schema
// "updates", its table "software" and an account that may only read it,
// logging in with a password over TCP.
class UpdateTestServer {
  public:
    static constexpr const char* kAccount = "quarnet";
    static constexpr const char* kPassword = "Upd4te-check pw";
    static constexpr const char* kSchema = "updates";

    // Starts the server and fills it; see Error().
    UpdateTestServer();

    const std::string& Error() const { return error_; }
    int Port() const { return db_.Port(); }

    // Makes `text` the version of the row "telmora" (the row goes when
    // `text` is empty). Empty on success, else the client's message.
    std::string SetReleaseVersion(const std::string& text);
    // Drops the table "software".
    std::string DropTable();

    // How the check reaches this server, with short time-outs.
    UpdateServer Server() const;

  private:
    MariaDbServer db_;
    std::string error_;
};

}  // namespace ruvola::test
