#pragma once

#include <string>

// The temporary files this process is writing (a save or a model run on its
// way to replacing its target), so that a process stopped by a signal can
// remove them on its way out instead of leaving partial files of up to
// hundreds of megabytes beside the user's project. See stop_signals.h for
// the handlers that use this.

namespace ruvola {

// Records `path` as a temporary file of this process. Returns the slot to
// give back to UnregisterTemporaryFile, or -1 when the table is full or the
// path is too long to hold; such a file is not removed on a signal (a later
// save removes it as stale, see AtomicFile).
int RegisterTemporaryFile(const std::string& path);

// Forgets the file of `slot` (before it is renamed or removed). -1 is ignored.
void UnregisterTemporaryFile(int slot);

// Removes every recorded file. Async-signal-safe: only reads the table and
// calls unlink, so a signal handler may call it at any moment, on any thread.
void RemoveTemporaryFilesNow() noexcept;

}  // namespace ruvola
