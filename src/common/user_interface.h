#pragma once

#include <string>
#include <vector>

namespace ruvola {

// How the core puts a message or a question to the user. The app answers with
// message boxes, the runner with its console, the tests with a recorder. The
// core never decides how a message is shown; it only says what to show.
class UserInterface {
  public:
    enum class Answer { Yes, No, Cancel };

    virtual ~UserInterface() = default;

    // A message with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;

    // A message that reports success rather than a problem (a box with an
    // information icon, not a warning). Unless an interface tells the two
    // apart, shown as any other message.
    virtual void ShowInformation(const std::string& text) { ShowMessage(text); }

    // A yes/no question; with `withCancel` the user may also cancel.
    virtual Answer AskYesNo(const std::string& text, bool withCancel = false) = 0;

    // An OK/Cancel question; true for OK. Unless an interface has such a box
    // of its own, asked as a yes/no question with Yes for OK.
    virtual bool AskOkCancel(const std::string& text) { return AskYesNo(text) == Answer::Yes; }

    // A choice among `choices`; returns the chosen index, or -1 when the user
    // cancelled.
    virtual int AskChoice(const std::string& title, const std::string& prompt,
                          const std::vector<std::string>& choices, int defaultChoice = 0) = 0;
};

// Prints messages on standard output and takes the default answer to every
// question (Yes, or the default choice). Used when nothing else is installed.
class ConsoleUserInterface : public UserInterface {
  public:
    void ShowMessage(const std::string& text) override;
    Answer AskYesNo(const std::string& text, bool withCancel = false) override;
    int AskChoice(const std::string& title, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice = 0) override;
};

// The process-wide interface. Never null: falls back to a console interface.
UserInterface& Ui();

// Installs `ui` (not owned; must outlive its use); nullptr restores the console.
void SetUserInterface(UserInterface* ui);

// Installs an interface for the lifetime of the guard, then restores the
// previous one.
class ScopedUserInterface {
  public:
    explicit ScopedUserInterface(UserInterface& ui);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

  private:
    UserInterface* previous_;
};

}  // namespace ruvola
