/*
 * Fills a throw-away database server with one table and a read-only account, and describes how to
 * reach it. The constructor runs the set-up only if the server came up, and keeps the first
 * failure in error_. Later changes go through Execute as root, since the account may only select.
 */
#include "support/update_test_server.h"

namespace ruvola::test {

UpdateTestServer::UpdateTestServer() {
    error_ = db_.Error();
    if (!error_.empty()) return;
    // The server skips name resolution, so the account is for the loopback
    // address the tests connect from.
    error_ = db_.Execute(std::string("create database ") + kSchema +
                         ";\n"
                         "create table updates.software (name varchar(64) primary key, "
                         "version varchar(64));\n"
                         "create user '" +
                         kAccount + "'@'127.0.0.1' identified by '" + kPassword +
                         "';\n"
                         "grant select on updates.* to '" +
                         kAccount + "'@'127.0.0.1';\n");
}

std::string UpdateTestServer::SetReleaseVersion(const std::string& text) {
    // The texts are the tests' own, without quotes.
    std::string sql = "delete from updates.software where name = 'telmora';\n";
    // The name is the primary key, so the insert relies on the delete before it; both go to the
    // client in one run.
    if (!text.empty()) sql += "insert into updates.software values ('telmora', '" + text + "');\n";
    return db_.Execute(sql);
}

std::string UpdateTestServer::DropTable() {
    return db_.Execute("drop table updates.software;\n");
}

UpdateServer UpdateTestServer::Server() const {
    UpdateServer server;
    server.host = "127.0.0.1";
    server.port = db_.Port();
    server.account = kAccount;
    server.password = kPassword;
    server.schema = kSchema;
    // Short limits keep a test of an unresponsive server from waiting long.
    server.connectTimeoutSeconds = 2;
    server.readTimeoutSeconds = 5;
    return server;
}

}  // namespace ruvola::test
