#pragma once

#include <QString>

#include "common/user_interface.h"

namespace quarnet {

// Puts the core's and the app's messages and questions to the user in modal
// message boxes titled with the application title "Quarnet". Messages carry a
// warning icon and questions a question icon, as users of the tool know them;
// news of a success carries the information icon.
// Windows line ends in message texts are shown as plain line breaks.
class MessageBoxUi : public ruvola::UserInterface {
  public:
    void ShowMessage(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    Answer AskYesNo(const std::string& text, bool withCancel = false) override;
    bool AskOkCancel(const std::string& text) override;
    int AskChoice(const std::string& title, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice = 0) override;
};

// The least width of a dialog whose title bar shows `title` whole.
int TitleBarWidth(const QString& title);

}  // namespace quarnet
