#include "update/update_check.h"

#include <cppconn/driver.h>
#include <cppconn/exception.h>
#include <cppconn/resultset.h>
#include <cppconn/statement.h>
#include <mysql_connection.h>
#include <mysql_driver.h>

#include <exception>
#include <memory>
#include <mutex>
#include <ostream>

namespace ruvola {

namespace {

// The library's driver. Its first use initialises the client library, which
// must not happen on two threads at once; the driver itself is the library's.
sql::Driver* Driver() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    return get_driver_instance();
}

// Registers the calling thread with the client library for the life of the
// object, as the library asks of every thread that connects.
class DriverThread {
  public:
    explicit DriverThread(sql::Driver* driver) : driver_(driver) { driver_->threadInit(); }
    ~DriverThread() { driver_->threadEnd(); }
    DriverThread(const DriverThread&) = delete;
    DriverThread& operator=(const DriverThread&) = delete;

  private:
    sql::Driver* driver_;
};

// Reads the release's version text; throws the library's exceptions.
std::string ReadReleaseText(sql::Driver* driver, const UpdateServer& server) {
    sql::ConnectOptionsMap options;
    // Without a scheme the library takes the host name as a TCP address.
    options["hostName"] = sql::SQLString(server.host);
    options["port"] = server.port;
    options["userName"] = sql::SQLString(server.account);
    options["password"] = sql::SQLString(server.password);
    options["OPT_CONNECT_TIMEOUT"] = server.connectTimeoutSeconds;
    options["OPT_READ_TIMEOUT"] = server.readTimeoutSeconds;
    options["OPT_WRITE_TIMEOUT"] = server.readTimeoutSeconds;

    std::unique_ptr<sql::Connection> connection(driver->connect(options));
    connection->setSchema(sql::SQLString(server.schema));
    std::unique_ptr<sql::Statement> statement(connection->createStatement());
    std::unique_ptr<sql::ResultSet> rows(statement->executeQuery(kReleaseVersionQuery));
    // Without a row the library refuses the read below with its own error.
    rows->next();
    return rows->getString("version");
}

}  // namespace

UpdateCheckResult CheckForUpdate(const UpdateServer& server, const std::string& productVersion) {
    UpdateCheckResult result;
    try {
        sql::Driver* driver = Driver();
        DriverThread thread(driver);
        result.releaseText = ReadReleaseText(driver, server);
    } catch (const sql::SQLException& e) {
        result.error = {e.what(), e.getSQLState(), e.getErrorCode()};
        return result;
    } catch (const std::exception& e) {
        // Not the library's error type (out of memory, say): still a failed
        // check the user hears of, not a crash.
        result.error = {e.what(), std::string(), 0};
        return result;
    }
    const VersionOrder order = CompareVersions(ParseProductVersion(productVersion),
                                               ParseServerVersion(result.releaseText));
    result.outcome = order == VersionOrder::ReleaseIsNewer ? UpdateOutcome::NewerRelease
                                                           : UpdateOutcome::UpToDate;
    return result;
}

std::string ErrorMessage(const UpdateServerError& error) {
    return "ERROR: " + error.message;
}

void WriteDiagnostic(std::ostream& out, const UpdateServerError& error) {
    out << ", SQLState: " << error.sqlState << ")" << std::endl;
    if (error.errorCode == 1047) {
        out << "\nYour server does not seem to support Prepared Statements at all. "
            << "Perhaps MYSQL < 4.1?" << std::endl;
    }
}

}  // namespace ruvola
