/*
 * Checks that installed user interfaces nest: the innermost receives the calls, and the end of its
 * scope brings back the one before.
 */
#include "common/user_interface.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"

namespace ruvola {
namespace {

TEST(UserInterface, ScopedInstallRoutesMessagesAndRestoresThePrevious) {
    test::RecordingUi outer;
    test::RecordingUi inner;
    {
        ScopedUserInterface a(outer);
        {
            ScopedUserInterface b(inner);
            Ui().ShowMessage("to inner");
            // RecordingUi answers Yes when its queue is empty, so getting No proves the queued
            // answer was used.
            inner.yesNoAnswers.push_back(UserInterface::Answer::No);
            EXPECT_EQ(Ui().AskYesNo("Save?"), UserInterface::Answer::No);
        }
        Ui().ShowMessage("to outer");
    }
    EXPECT_EQ(inner.messages, std::vector<std::string>{"to inner"});
    EXPECT_EQ(inner.questions, std::vector<std::string>{"Save?"});
    EXPECT_EQ(outer.messages, std::vector<std::string>{"to outer"});
    // With both scopes ended, neither recorder may still be installed.
    EXPECT_EQ(&Ui() == &inner || &Ui() == &outer, false);
}

}  // namespace
}  // namespace ruvola
