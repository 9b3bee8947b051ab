#include "support/mariadb_server.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace ruvola::test {

MariaDbServer::MariaDbServer() {
    folder_ = MakeTempFolder("ruvola-mariadb-");
    if (folder_.empty()) {
        error_ = "cannot make a temporary folder for the database server";
        return;
    }
    socket_ = folder_ + "/mysqld.sock";
    // A temporary folder of its own: a server starting up removes the
    // temporary tables it finds in its folder, which would be another test
    // server's while both are being set up.
    std::error_code made;
    std::filesystem::create_directory(folder_ + "/tmp", made);
    // Small log and buffer sizes: a test server holds a few rows.
    const int installed = RunProgram(
        {"mariadb-install-db", "--no-defaults", "--datadir=" + folder_ + "/data",
         "--tmpdir=" + folder_ + "/tmp", "--user=root", "--auth-root-authentication-method=normal",
         "--skip-test-db", "--innodb-log-file-size=4M", "--innodb-buffer-pool-size=16M"},
        folder_ + "/install.log");
    if (installed != 0) {
        error_ = "mariadb-install-db failed (" + std::to_string(installed) +
                 "): " + ReadWholeFile(folder_ + "/install.log");
        return;
    }
    // The free port may be taken between choosing it and the server binding
    // it; another one then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        error_.clear();
        if (StartOn(FreeLoopbackPort())) return;
    }
}

MariaDbServer::~MariaDbServer() {
    server_.Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool MariaDbServer::StartOn(int port) {
    port_ = port;
    if (!server_.Start({"mariadbd", "--no-defaults", "--datadir=" + folder_ + "/data",
                        "--tmpdir=" + folder_ + "/tmp", "--socket=" + socket_,
                        "--pid-file=" + folder_ + "/mysqld.pid", "--port=" + std::to_string(port),
                        "--bind-address=127.0.0.1", "--user=root", "--skip-name-resolve",
                        "--skip-log-bin", "--log-error=" + folder_ + "/mysqld.err",
                        "--innodb-log-file-size=4M", "--innodb-buffer-pool-size=16M"},
                       folder_ + "/mysqld.out")) {
        error_ = server_.Error();
        return false;
    }
    // Ready once its log says so (well under a second on an idle machine; a
    // loaded one may take much longer). It listens a little earlier, but a
    // server stopped before it is ready may hang in its start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!server_.Running()) {
            error_ = "the database server stopped at start: " + LogTail();
            return false;
        }
        if (ReadWholeFile(folder_ + "/mysqld.err").find("ready for connections") !=
                std::string::npos &&
            AcceptsConnections(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    server_.Stop();
    error_ = "the database server did not start in time: " + LogTail();
    return false;
}

std::string MariaDbServer::Execute(const std::string& sql) {
    const std::string log = folder_ + "/client.log";
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    const int code = RunProgram(
        {"mariadb", "--no-defaults", "--socket=" + socket_, "--user=root", "--batch"}, log, sql);
    if (code == 0) return std::string();
    const std::string output = ReadWholeFile(log);
    return output.empty() ? "mariadb client failed (" + std::to_string(code) + ")" : output;
}

std::string MariaDbServer::LogTail() const {
    const std::string log = ReadWholeFile(folder_ + "/mysqld.err");
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
}

}  // namespace ruvola::test
