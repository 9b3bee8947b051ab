#include "runner/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ruvola::runner {

namespace {

// Until this much of the work is done, or this long has passed, the time
// left is too rough to show.
constexpr double kEstimateAfterShare = 0.01;
constexpr double kEstimateAfterSeconds = 1.0;

int Percent(std::size_t done, std::size_t total) {
    if (total == 0) return 100;
    return static_cast<int>(std::min<std::size_t>(100, done * 100 / total));
}

// Whole seconds left at the rate so far; -1 when it cannot be told yet.
long long SecondsLeft(std::size_t done, std::size_t total, double elapsed) {
    if (done == 0 || done >= total) return done >= total ? 0 : -1;
    const double share = static_cast<double>(done) / static_cast<double>(total);
    if (share < kEstimateAfterShare && elapsed < kEstimateAfterSeconds) return -1;
    return std::llround(elapsed * (1.0 - share) / share);
}

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool terminal, int columns)
    : out_(out), terminal_(terminal), columns_(std::max(columns, 20)) {}

std::string ProgressBar::Duration(double seconds) {
    const long long s = std::max(0LL, std::llround(seconds));
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    }
    return text;
}

std::string ProgressBar::TerminalLine(std::size_t done, std::size_t total,
                                      double elapsedSeconds) const {
    const int percent = Percent(done, total);
    const long long left = SecondsLeft(done, total, elapsedSeconds);
    char tail[64];
    std::snprintf(tail, sizeof tail, " %3d%%  %s left", percent,
                  left < 0 ? "-:--" : Duration(static_cast<double>(left)).c_str());
    // The bar takes what the line has left, up to 40 cells; the last column
    // stays free so that the terminal never wraps the line.
    const int room = columns_ - 1 - static_cast<int>(std::char_traits<char>::length(tail)) - 2;
    const int width = std::clamp(room, 0, 40);
    std::string line;
    if (width > 0) {
        const int filled =
            total == 0 ? width
                       : static_cast<int>(static_cast<double>(width) * static_cast<double>(done) /
                                          static_cast<double>(total));
        line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(width - filled), '-') + "]";
    }
    return line + tail;
}

void ProgressBar::Update(std::size_t done, std::size_t total, double elapsedSeconds) {
    done = std::min(done, total);
    if (!terminal_) {
        const int tenth = Percent(done, total) / 10;
        if (tenth == lastTenth_) return;
        lastTenth_ = tenth;
        out_ << tenth * 10 << "% of " << total << " steps";
        const long long left = SecondsLeft(done, total, elapsedSeconds);
        if (left >= 0 && done < total)
            out_ << ", " << Duration(static_cast<double>(left)) << " left";
        out_ << '\n' << std::flush;
        return;
    }
    const int percent = Percent(done, total);
    const long long left = SecondsLeft(done, total, elapsedSeconds);
    if (drawn_ && percent == lastPercent_ && left == lastSecondsLeft_) return;
    lastPercent_ = percent;
    lastSecondsLeft_ = left;
    // Back to the start of the line, the new text, and the rest of the line
    // cleared.
    out_ << '\r' << TerminalLine(done, total, elapsedSeconds) << "\x1b[K" << std::flush;
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (terminal_ && drawn_) out_ << '\n' << std::flush;
    drawn_ = false;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

int TerminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace ruvola::runner
