#pragma once

namespace quarnet {

class CMainFrame;

// What Check for Updates says when no update server has been entered.
inline constexpr const char* kNoUpdateServerMessage =
    "No update server has been set up, so the check cannot ask for the newest release. "
    "Enter the server in Help > Update Server.";

// Help > Check for Updates: without a server in the settings, says so
// (kNoUpdateServerMessage) and asks no one. Otherwise asks the update server (UpdateServerSettings,
// the password from Passwords()) for the newest release while a busy
// indicator with Cancel is shown; the query runs on a worker thread, so the
// window keeps painting, and its time-outs are short. Then:
// - a failure of the server or the client library: "ERROR: " and its message,
//   and the SQL state on standard output;
// - a newer release: the question with OK and Cancel; on OK the home page
//   opens and, once it has, the main window is asked to close (which asks
//   about unsaved projects as usual);
// - otherwise "You have the latest version of the model.".
// Cancel ends the wait at once with nothing more shown; the abandoned query
// ends by itself within its time-outs.
void CheckForUpdates(CMainFrame& frame);

}  // namespace quarnet
