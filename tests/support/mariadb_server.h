#pragma once

#include <string>

#include "support/child_process.h"

namespace ruvola::test {

// A throw-away MariaDB server for one test process: a data folder made in a
// new temporary folder, the server listening on 127.0.0.1 only, at a free
// port. The destructor stops it and removes the folder; should the test
// process die first, the kernel ends the server with it.
class MariaDbServer {
  public:
    // Sets up the data folder and starts the server; see Error().
    MariaDbServer();
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    // Empty when the server runs; otherwise what went wrong, with the end of
    // the server's log.
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }

    // Runs `sql` as the server's root user (through its socket, with the
    // mariadb client). Empty on success, else the client's output.
    std::string Execute(const std::string& sql);

  private:
    bool StartOn(int port);
    std::string LogTail() const;

    std::string folder_;
    std::string socket_;
    int port_ = 0;
    ChildProcess server_;
    std::string error_;
};

}  // namespace ruvola::test
