// The check against a real MariaDB server that the tests start on 127.0.0.1,
// and against a port where nothing listens or nothing answers.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "support/child_process.h"
#include "support/update_test_server.h"

namespace ruvola {
namespace {

using test::UpdateTestServer;

constexpr const char* kProductVersion = "1.5.83.0";

// The tests share one server and therefore its table contents, so each test must set the release
// it needs before checking and cannot rely on what another left behind.
class UpdateCheckServerTest : public ::testing::Test {
  protected:
    // One server for the tests of a process; stopped even when they fail.
    static void SetUpTestSuite() { server_ = std::make_unique<UpdateTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start is
    // reported by its own error text instead of by confusing connection failures.
    void SetUp() override { ASSERT_EQ(server_->Error(), ""); }

    static std::unique_ptr<UpdateTestServer> server_;
};

// A static member that is not inline needs this definition outside the class. It stays null until
// SetUpTestSuite runs.
std::unique_ptr<UpdateTestServer> UpdateCheckServerTest::server_;

// UpToDate covers both equal versions and an application ahead of the release. The text "1" counts
// as 1, 1, 1, 1, and 5 against 1 in the second component puts the application ahead. An empty
// product version counts as 0, 0, 0, 0, so the release wins.
TEST_F(UpdateCheckServerTest, ReleaseVersionsAgainstTheApplications) {
    const struct {
        const char* release;
        const char* product;
        UpdateOutcome expected;
    } cases[] = {
        {"1, 5, 83, 0", kProductVersion, UpdateOutcome::UpToDate},
        {"1, 6, 0, 0", kProductVersion, UpdateOutcome::NewerRelease},
        {"1, 5, 82, 9", kProductVersion, UpdateOutcome::UpToDate},  // the application is newer
        {"2", kProductVersion, UpdateOutcome::NewerRelease},        // 2, 2, 2, 2
        {"1", kProductVersion, UpdateOutcome::UpToDate},            // 1, 1, 1, 1
        {"1, 5, 83, 0", "", UpdateOutcome::NewerRelease},           // no product version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        ASSERT_EQ(server_->SetReleaseVersion(c.release), "");
        const UpdateCheckResult result = CheckForUpdate(server_->Server(), c.product);
        EXPECT_EQ(result.error.message, "");
        EXPECT_EQ(result.outcome, c.expected);
        // The result carries the text as stored in the table, not the four numbers read from it.
        EXPECT_EQ(result.releaseText, c.release);
    }
}

TEST_F(UpdateCheckServerTest, RefusalsAreTheLibrarysErrors) {
    // The table offers a newer release, so a check that got through by mistake would report
    // NewerRelease and not Failed.
    ASSERT_EQ(server_->SetReleaseVersion("1, 6, 0, 0"), "");
    // Each case starts from working settings and changes one field, so the expected error can have
    // no other cause.
    UpdateServer wrongPassword = server_->Server();
    wrongPassword.password = "not the password";
    UpdateServer unknownSchema = server_->Server();
    unknownSchema.schema = "nothing";

    const struct {
        const char* name;
        UpdateServer server;
        const char* message;
        const char* sqlState;
        int code;
    } cases[] = {
        {"wrong password", wrongPassword,
         "Access denied for user 'quarnet'@'127.0.0.1' (using password: YES)", "28000", 1045},
        {"unknown schema", unknownSchema,
         "Access denied for user 'quarnet'@'127.0.0.1' to database 'nothing'", "42000", 1044},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheckResult result = CheckForUpdate(c.server, kProductVersion);
        EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
        EXPECT_EQ(result.error.message, c.message);
        EXPECT_EQ(result.error.sqlState, c.sqlState);
        EXPECT_EQ(result.error.errorCode, c.code);
        // The message may say that a password was used, but must not contain the password itself.
        EXPECT_EQ(ErrorMessage(result.error).find(c.server.password), std::string::npos);
    }

    // No row for the model: the library will not read from an empty result.
    ASSERT_EQ(server_->SetReleaseVersion(""), "");
    UpdateCheckResult result = CheckForUpdate(server_->Server(), kProductVersion);
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(ErrorMessage(result.error),
              "ERROR: MySQL_ResultSet::getString: can't fetch because not on result set");

    // Dropping the table comes last because the checks before it read from it. This error arises
    // in the query, after a successful login, and so has its own state and code.
    ASSERT_EQ(server_->DropTable(), "");
    result = CheckForUpdate(server_->Server(), kProductVersion);
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(ErrorMessage(result.error), "ERROR: Table 'updates.software' doesn't exist");
    EXPECT_EQ(result.error.sqlState, "42S02");
    EXPECT_EQ(result.error.errorCode, 1146);
}

TEST(UpdateCheckWithoutServer, ARefusedPortIsTheLibrarysConnectionError) {
    UpdateServer server;
    server.host = "127.0.0.1";
    // The port is picked as one with no listener, so the connection is refused at once and the
    // test does not wait for a time out.
    server.port = test::FreeLoopbackPort();
    const UpdateCheckResult result = CheckForUpdate(server, kProductVersion);
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    // A search with rfind limited to position 0 tests the beginning only, since the rest of the
    // message can vary with the system.
    EXPECT_EQ(result.error.message.rfind("Can't connect to server on '127.0.0.1'", 0), 0u)
        << result.error.message;
    EXPECT_EQ(result.error.sqlState, "HY000");
    EXPECT_EQ(result.error.errorCode, 2002);
}

TEST(UpdateCheckWithoutServer, AServerThatNeverAnswersEndsWithTheTimeOut) {
    test::SilentListener silent;
    // Port 0 would mean that the listener did not start, and the check would then fail for the
    // wrong reason.
    ASSERT_NE(silent.Port(), 0);
    UpdateServer server;
    server.host = "127.0.0.1";
    server.port = silent.Port();
    // Both limits are one second, which keeps the test short while the client waits for a greeting
    // that does not come.
    server.connectTimeoutSeconds = 1;
    server.readTimeoutSeconds = 1;
    const UpdateCheckResult result = CheckForUpdate(server, kProductVersion);
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    // Code 2013 is a connection lost while waiting, as opposed to 2002 above, where none was made.
    EXPECT_EQ(result.error.errorCode, 2013) << result.error.message;
}

// The output holds only the tail of a diagnostic: neither the message nor the number 1045 appears
// in it. Code 1047 alone is followed by the hint about prepared statements.
TEST(UpdateCheckDiagnostic, OneLineWithTheSqlStateAndTwoMoreForError1047) {
    std::ostringstream out;
    WriteDiagnostic(out, {"Access denied", "28000", 1045});
    EXPECT_EQ(out.str(), ", SQLState: 28000)\n");

    // Emptying the stream keeps the first result out of the second comparison.
    out.str("");
    WriteDiagnostic(out, {"Unknown command", "08S01", 1047});
    EXPECT_EQ(out.str(),
              ", SQLState: 08S01)\n"
              "\nYour server does not seem to support Prepared Statements at all. "
              "Perhaps MYSQL < 4.1?\n");
}

}  // namespace
}  // namespace ruvola
