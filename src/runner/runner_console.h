#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/user_interface.h"

// The runner's console. The app that starts the runner reads its standard
// output and takes any of the words "error", "severe" or "abnormal" (in any
// case) as the sign of a failed run, so the runner prints those words only
// when a run fails, and always prints "Error" when it does. A line that
// begins with "Warning:" is a warning, whatever words it holds (a file name,
// a system's reason): the run goes on, the app shows the line to the user
// without taking the run for failed, and the runner ends with exit code 3.

namespace ruvola::runner {

// Whether the text holds "error", "severe" or "abnormal" in any case.
bool ContainsFailureWord(std::string_view text);

// Prints the core's messages on the runner's output and remembers whether
// any of them reported a failure. Questions take their default answer.
class RunnerConsole : public UserInterface {
  public:
    explicit RunnerConsole(std::ostream& out) : out_(out) {}

    void ShowMessage(const std::string& text) override;
    Answer AskYesNo(const std::string& text, bool withCancel = false) override;
    int AskChoice(const std::string& title, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice = 0) override;

    // Whether a message shown so far, other than a warning, holds a failure
    // word.
    bool SawFailure() const { return sawFailure_; }
    // Whether a warning ("Warning: ...") was shown.
    bool SawWarning() const { return sawWarning_; }
    // The last message shown, without its line end.
    const std::string& LastMessage() const { return last_; }

  private:
    std::ostream& out_;
    bool sawFailure_ = false;
    bool sawWarning_ = false;
    std::string last_;
};

// The text without trailing line ends and blanks.
std::string TrimEnd(std::string text);

// Whether the message is a warning: it begins with "Warning:".
bool IsWarning(std::string_view text);

// A failure line: the message itself when it already begins with "Error",
// otherwise "Error: " followed by it; no line end.
std::string ErrorLine(const std::string& message);

}  // namespace ruvola::runner
