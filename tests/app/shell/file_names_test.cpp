// File names the application can hold as text, and the message for one it
// cannot.
#include "shell/file_names.h"

#include <gtest/gtest.h>

namespace quarnet {
namespace {

TEST(FileNames, OnlyNamesThatComeBackWholeAreHeld) {
    EXPECT_TRUE(FileNameSurvivesText("/data/wells.dsi"));
    EXPECT_TRUE(FileNameSurvivesText("/data/caf\xc3\xa9 wells.dsi"));  // UTF-8
    EXPECT_FALSE(FileNameSurvivesText("/data/caf\xe9.dsi"));           // Latin-1
    EXPECT_FALSE(FileNameSurvivesText("/data/\xff\xfe.dsi"));
    const std::string message = UnreadableFileNameMessage("/data/caf\xe9.dsi");
    EXPECT_EQ(message.rfind("Unable to open /data/caf", 0), 0u) << message;
    EXPECT_NE(message.find("is not valid UTF-8 text"), std::string::npos);
}

}  // namespace
}  // namespace quarnet
