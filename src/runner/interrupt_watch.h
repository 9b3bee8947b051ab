#pragma once

#include <csignal>

// Ctrl+C (SIGINT), SIGTERM and SIGHUP turned into a flag that a long command
// polls, so that it can stop at a safe point and remove what it was writing
// instead of dying half-way. While a watch lives, those signals only set the
// flag; the previous handlers come back when it ends.

namespace ruvola::runner {

class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, or 0.
    int Signal() const;

    // Ends the process as the signal would have, once the command has
    // cleaned up: the default action of `signal`, so that the shell sees the
    // command killed by it (a script's loop stops on Ctrl+C).
    [[noreturn]] static void Reraise(int signal);

  private:
    struct sigaction previous_[3];
};

}  // namespace ruvola::runner
