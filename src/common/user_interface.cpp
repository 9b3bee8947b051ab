/*
 * Keeps one process-wide pointer to the interface that shows messages and questions, with a
 * console implementation that answers by itself as the fallback while the pointer is null.
 */
#include "common/user_interface.h"

#include <atomic>
#include <cstdio>

namespace ruvola {

namespace {
ConsoleUserInterface consoleUi;
std::atomic<UserInterface*> currentUi{nullptr};
}  // namespace

void ConsoleUserInterface::ShowMessage(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

UserInterface::Answer ConsoleUserInterface::AskYesNo(const std::string& text, bool) {
    std::printf("%s [Yes]\n", text.c_str());
    std::fflush(stdout);
    return Answer::Yes;
}

int ConsoleUserInterface::AskChoice(const std::string& title, const std::string& prompt,
                                    const std::vector<std::string>& choices, int defaultChoice) {
    std::printf("%s: %s", title.c_str(), prompt.c_str());
    // A default outside the list, such as -1, prints no bracketed text but is still returned
    // unchanged.
    if (defaultChoice >= 0 && defaultChoice < static_cast<int>(choices.size())) {
        std::printf(" [%s]", choices[static_cast<size_t>(defaultChoice)].c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
    return defaultChoice;
}

UserInterface& Ui() {
    UserInterface* ui = currentUi.load();
    return ui ? *ui : consoleUi;
}

void SetUserInterface(UserInterface* ui) { currentUi.store(ui); }

// Saves the raw pointer, null included, in which case the destructor brings the console back.
// Nested guards must end in reverse order.
ScopedUserInterface::ScopedUserInterface(UserInterface& ui) : previous_(currentUi.load()) {
    SetUserInterface(&ui);
}

ScopedUserInterface::~ScopedUserInterface() { SetUserInterface(previous_); }

}  // namespace ruvola
