#pragma once

// What a program that writes files does when it is asked to stop (SIGTERM,
// as the app's Cancel sends the runner first; SIGINT from Ctrl+C; SIGHUP
// when its terminal goes): it removes the temporary files it is writing
// (temporary_files.h) and then ends by the same signal, as it would have
// without a handler, so its parent sees what stopped it. Targets are never
// touched: a file is replaced only by a complete new one, and a stopped
// writer leaves the old one as it was.

namespace ruvola {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP. Signals the process
// ignores (a runner started under nohup) stay ignored. Call once, early in
// main.
void InstallStopSignalHandlers();

}  // namespace ruvola
