/*
 * Passes messages and questions from the model code to one output stream and keeps what the runner
 * needs to choose its exit code. ShowMessage trims, classifies and stores each message; the stored
 * text lets the caller avoid printing the same error line twice. Questions are answered at once,
 * without waiting for input.
 */
#include "runner/runner_console.h"

#include <algorithm>
#include <cctype>

namespace ruvola::runner {

bool ContainsFailureWord(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"error", "severe", "abnormal"}) {
        // Matches inside longer words too, such as "errors".
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string TrimEnd(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string ErrorLine(const std::string& message) {
    const std::string text = TrimEnd(message);
    // The test is case-sensitive: "error: x" becomes "Error: error: x".
    if (text.rfind("Error", 0) == 0) return text;
    return "Error: " + text;
}

bool IsWarning(std::string_view text) {
    return text.rfind("Warning:", 0) == 0;
}

void RunnerConsole::ShowMessage(const std::string& text) {
    last_ = TrimEnd(text);
    // Tested first, so "Warning: read error" sets only the warning flag.
    if (IsWarning(last_)) {
        sawWarning_ = true;
    } else if (ContainsFailureWord(last_)) {
        sawFailure_ = true;
    }
    out_ << last_ << '\n' << std::flush;
}

UserInterface::Answer RunnerConsole::AskYesNo(const std::string& text, bool) {
    out_ << TrimEnd(text) << " [Yes]\n" << std::flush;
    return Answer::Yes;
}

int RunnerConsole::AskChoice(const std::string& title, const std::string& prompt,
                             const std::vector<std::string>& choices, int defaultChoice) {
    out_ << title << ": " << TrimEnd(prompt);
    if (defaultChoice >= 0 && defaultChoice < static_cast<int>(choices.size()))
        out_ << " [" << choices[static_cast<std::size_t>(defaultChoice)] << "]";
    out_ << '\n' << std::flush;
    return defaultChoice;
}

}  // namespace ruvola::runner
