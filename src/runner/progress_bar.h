#pragma once

#include <cstddef>
#include <ostream>
#include <string>

// The progress of a long command on its standard output: on a terminal, one
// line redrawn in place with a bar, the percentage and the time left; when
// the output goes to a file or a pipe, a plain line at every tenth of the
// way, which a log or another program can read.

namespace ruvola::runner {

class ProgressBar {
  public:
    // `terminal`: redraw in place; `columns`: the terminal's width.
    ProgressBar(std::ostream& out, bool terminal, int columns = 80);

    // Shows `done` of `total` units after `elapsedSeconds`. Cheap when
    // nothing visible changes: call it as often as you like.
    void Update(std::size_t done, std::size_t total, double elapsedSeconds);

    // Ends the line on a terminal (the bar stays on the screen).
    void Finish();

    // "1:05" or "2:03:07".
    static std::string Duration(double seconds);

  private:
    std::string TerminalLine(std::size_t done, std::size_t total, double elapsedSeconds) const;

    std::ostream& out_;
    bool terminal_;
    int columns_;
    bool drawn_ = false;
    int lastPercent_ = -1;
    long long lastSecondsLeft_ = -2;
    int lastTenth_ = -1;
};

// Whether standard output is a terminal, and its width in columns (80 when
// it cannot be told).
bool StandardOutputIsTerminal();
int TerminalColumns();

}  // namespace ruvola::runner
