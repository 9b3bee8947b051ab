#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/user_interface.h"

namespace ruvola::test {

// Records every message and question the core puts to the user, and answers
// questions from queues the test fills (Yes and the default choice when the
// queues are empty). Install it with ScopedUserInterface.
class RecordingUi : public UserInterface {
  public:
    std::vector<std::string> messages;      // ShowMessage and ShowInformation texts, in order
    std::vector<std::string> informations;  // ShowInformation texts alone
    std::vector<std::string> questions;     // AskYesNo and AskChoice prompts, in order
    std::deque<Answer> yesNoAnswers;
    std::deque<int> choiceAnswers;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowInformation(const std::string& text) override {
        messages.push_back(text);
        informations.push_back(text);
    }

    Answer AskYesNo(const std::string& text, bool) override {
        questions.push_back(text);
        if (yesNoAnswers.empty()) return Answer::Yes;
        Answer a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }

    int AskChoice(const std::string&, const std::string& prompt, const std::vector<std::string>&,
                  int defaultChoice) override {
        questions.push_back(prompt);
        if (choiceAnswers.empty()) return defaultChoice;
        int a = choiceAnswers.front();
        choiceAnswers.pop_front();
        return a;
    }
};

}  // namespace ruvola::test
