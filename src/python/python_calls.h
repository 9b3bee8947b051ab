#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// How the module calls into the core: without the interpreter's lock, one
// call that may talk to the user at a time, and with the core's messages
// turned into Python warnings and its failures into ruvola.Error.

namespace ruvola::python {

// A failure of the core (a file that cannot be read, a run refused): raised
// in Python as ruvola.Error with this message.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Registers ruvola.Error and ruvola.Warning on the module.
void RegisterErrors(pybind11::module_& m);

// Runs `work` with the interpreter's lock released, while no other such call
// runs (the core shows messages through one process-wide interface). The
// messages the core shows meanwhile come back as ruvola.Warning once the
// lock is held again, except one equal to `work`'s returned text. A returned
// text that is not empty raises Failure with it.
void CallCore(const std::function<std::string()>& work);

// The same with the interpreter's lock held while `work` runs (it is let go
// only while waiting for another core call to end): for work on objects
// that Python threads may change meanwhile, such as saving a ruvola.Project.
void CallCoreLocked(const std::function<std::string()>& work);

// The same for a long computation that can be stopped: `work` runs on a
// thread of its own while the calling thread looks for a signal every few
// hundredths of a second (Ctrl+C). A signal whose Python handler raises
// (KeyboardInterrupt) sets `work`'s stop flag; once `work` has returned,
// that exception is raised and its result dropped.
void CallCoreStoppable(const std::function<std::string(const std::atomic<bool>& stop)>& work);

// Shows `messages` as ruvola.Warning; needs the interpreter's lock.
void Warn(const std::vector<std::string>& messages);

}  // namespace ruvola::python
