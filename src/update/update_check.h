#pragma once

#include <iosfwd>
#include <string>

#include "update/release_version.h"
#include "update/update_server.h"

// The check for a newer release, without any user interface: connect to the
// update server, read the newest release's version, compare it with the
// application's. Blocks for as long as the server takes (within the time-outs
// of UpdateServer), so the app runs it on a worker thread. Safe to run on any
// thread, also on several at once.

namespace ruvola {

// The query the server answers: the newest released version of the model, as
// text, in the column "version" of the row named "telmora".
inline constexpr const char* kReleaseVersionQuery =
    "select version from software where name='telmora'";

// The texts the user is shown.
inline constexpr const char* kNewVersionQuestion =
    "A new version is available.  Click OK to go to the CORVASH RUVOLA model home page.";
inline constexpr const char* kLatestVersionMessage = "You have the latest version of the model.";

// An error the client library raised: its message, SQL state and error code.
struct UpdateServerError {
    std::string message;
    std::string sqlState;
    int errorCode = 0;
};

enum class UpdateOutcome { Failed, NewerRelease, UpToDate };

struct UpdateCheckResult {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    std::string releaseText;  // the server's version text, when it was read
    UpdateServerError error;  // when Failed
};

// Connects to `server`, selects its schema, runs kReleaseVersionQuery and
// reads "version" of the first row; a table without that row is an error of
// the library too ("not on result set"). Then compares the release with
// `productVersion` (dotted; the empty text counts as 0.0.0.0, so any release
// is newer). An application newer than the release is up to date. Never
// throws: every failure of the library comes back as Failed with its error.
UpdateCheckResult CheckForUpdate(const UpdateServer& server, const std::string& productVersion);

// What the user is told of a failed check: "ERROR: " and the library's message.
std::string ErrorMessage(const UpdateServerError& error);

// Writes the diagnostic of a failed check to `out` (the app uses standard
// output): ", SQLState: " + state + ")" as one line, and for error 1047 (the
// server does not know the command) a blank line and a line on prepared
// statements.
void WriteDiagnostic(std::ostream& out, const UpdateServerError& error);

}  // namespace ruvola
