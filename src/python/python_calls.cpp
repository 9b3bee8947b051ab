/*
 * Every call into the core follows one path here: shut out other core calls, collect the messages
 * shown, turn the work's return or exception into one text, then warn and raise with the
 * interpreter's lock held. The three entry points differ in whether that lock is held during the
 * work and which thread does it. Each lets go of it before waiting for the core's mutex, an order
 * that keeps the two locks from deadlocking. RegisterErrors must run first, as it sets the Python
 * types used for raising and warning.
 */
#include "python_calls.h"

#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "common/user_interface.h"

namespace py = pybind11;

namespace ruvola::python {

namespace {

// Borrowed pointers: the static objects in RegisterErrors own the types.
PyObject* errorType = nullptr;
PyObject* warningType = nullptr;

// One core call that may show messages at a time.
std::mutex coreMutex;

// Turns "No data.\r\n" into "No data.", so that a returned text can equal the same message shown
// with another ending.
std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Keeps the messages; every question takes its default answer, as nobody is
// there to ask.
class CollectingUi : public UserInterface {
  public:
    void ShowMessage(const std::string& text) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(TrimEnd(text));
    }
    Answer AskYesNo(const std::string&, bool) override { return Answer::Yes; }
    int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                  int defaultChoice) override {
        return defaultChoice;
    }
    std::vector<std::string> Take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::move(messages_);
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace

void RegisterErrors(py::module_& m) {
    static py::exception<Failure> error(m, "Error");
    errorType = error.ptr();
    static py::exception<Failure> warning(m, "Warning", PyExc_UserWarning);
    warningType = warning.ptr();
    error.doc() = "A project, results file or model run the core refused; the message says why.";
    warning.doc() = "A message the core showed on the way (a damaged part of a file, say).";
    // An exception other than Failure leaves this function again, and pybind11 passes it to the
    // next translator.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const Failure& e) {
            PyErr_SetString(errorType, e.what());
        }
    });
}

void Warn(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        // A filter that turns warnings into errors gives a nonzero return with the exception set;
        // the messages after it are not shown.
        if (PyErr_WarnEx(warningType, message.c_str(), 1) != 0) throw py::error_already_set();
    }
}

namespace {

// The text of a call: what it returned, or why it threw.
std::string Outcome(const std::function<std::string()>& work) {
    // Failure derives from std::exception, so it has to be caught first to keep its text without
    // the prefix.
    try {
        return TrimEnd(work());
    } catch (const Failure& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("the core stopped: ") + e.what();
    }
}

void Finish(const std::string& result, std::vector<std::string> messages) {
    if (!result.empty()) std::erase(messages, result);
    Warn(messages);
    if (!result.empty()) throw Failure(result);
}

constexpr std::chrono::milliseconds kSignalPoll{20};

}  // namespace

void CallCore(const std::function<std::string()>& work) {
    std::string result;
    std::vector<std::string> messages;
    {
        // These locals end in reverse order: the core's mutex is free before this thread waits for
        // the interpreter's lock.
        const py::gil_scoped_release release;
        const std::lock_guard<std::mutex> lock(coreMutex);
        CollectingUi ui;
        const ScopedUserInterface scope(ui);
        result = Outcome(work);
        messages = ui.Take();
    }
    Finish(result, std::move(messages));
}

void CallCoreLocked(const std::function<std::string()>& work) {
    std::unique_lock<std::mutex> lock(coreMutex, std::defer_lock);
    {
        // No thread waits for the core with the interpreter's lock held, so
        // taking it back while holding the core cannot deadlock.
        const py::gil_scoped_release release;
        lock.lock();
    }
    CollectingUi ui;
    std::string result;
    {
        const ScopedUserInterface scope(ui);
        result = Outcome(work);
    }
    // Showing a warning can run Python code that calls the core again, which would hang if this
    // thread still held the mutex.
    lock.unlock();
    Finish(result, ui.Take());
}

void CallCoreStoppable(const std::function<std::string(const std::atomic<bool>& stop)>& work) {
    std::string result;
    std::vector<std::string> messages;
    bool interrupted = false;
    {
        const py::gil_scoped_release release;
        const std::lock_guard<std::mutex> lock(coreMutex);
        CollectingUi ui;
        const ScopedUserInterface scope(ui);
        // Declared before the future, whose destructor waits for the thread, so the flag outlives
        // the work that reads it.
        std::atomic<bool> stop{false};
        std::future<std::string> done =
            std::async(std::launch::async, [&] { return Outcome([&] { return work(stop); }); });
        while (done.wait_for(kSignalPoll) != std::future_status::ready) {
            // An exception is already pending, so no further handlers run; the loop only waits for
            // the work to end.
            if (interrupted) continue;
            const py::gil_scoped_acquire acquire;
            // Runs the Python handlers of signals that came; one that raises
            // leaves its exception set for the end of the call.
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                stop.store(true);
            }
        }
        result = done.get();
        messages = ui.Take();
    }
    if (interrupted) throw py::error_already_set();
    Finish(result, std::move(messages));
}

}  // namespace ruvola::python
