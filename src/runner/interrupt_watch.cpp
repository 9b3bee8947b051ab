#include "runner/interrupt_watch.h"

#include <cstdlib>

namespace ruvola::runner {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t received = 0;

extern "C" void Note(int signal) {
    received = signal;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write under way goes on; the flag is polled
    for (int k = 0; k < 3; ++k)
        sigaction(kSignals[k], &action, &previous_[k]);
}

InterruptWatch::~InterruptWatch() {
    for (int k = 0; k < 3; ++k)
        sigaction(kSignals[k], &previous_[k], nullptr);
}

int InterruptWatch::Signal() const {
    return received;
}

void InterruptWatch::Reraise(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);  // the default action of these signals ends the process first
}

}  // namespace ruvola::runner
