#pragma once

namespace quarnet {

class CMainFrame;

// Help > Check for Updates: asks the update server (UpdateServerSettings,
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
