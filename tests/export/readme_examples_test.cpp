// The README's export examples run as they stand: each command of the block
// after the marker line, in a folder holding a copy of the example project
// it names, with the built programs on the PATH, as a reader would type them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/shell_command.h"
#include "engine/model_run_fixtures.h"

namespace ruvola::exporter {
namespace {

namespace fs = std::filesystem;
using test::CodeBlockAfter;
using test::RunShell;
using test::ScratchFolder;
using test::ShellOutcome;

constexpr const char* kMarker = "tests/export/readme_examples_test.cpp runs";

// The indented lines of the first code block after the marker line.
std::vector<std::string> ReadmeExamples() {
    return CodeBlockAfter(test::FileText(std::string(RUVOLA_SOURCE_DIR) + "/README.md"), kMarker);
}

TEST(ReadmeExamples, RunAsWrittenOnTheBundledExample) {
    const std::vector<std::string> commands = ReadmeExamples();
    ASSERT_GE(commands.size(), 3u) << "no example block after the marker in README.md";
    ScratchFolder folder;
    for (const char* file : {"irrigation_monthly.dsi", "irrigation_monthly.dsu"})
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + file, folder.Path(file));
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ShellOutcome outcome = RunShell(folder.Path(""), command,
                                              fs::path(QUARNET_EXPORT_PATH).parent_path().string());
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_EQ(outcome.output.find("Error"), std::string::npos) << outcome.output;
    }
    // What they wrote: the model output and a table.
    EXPECT_TRUE(fs::exists(folder.Path("irrigation_monthly.dso")));
    EXPECT_GT(fs::file_size(folder.Path("table.txt")), 0u);
}

}  // namespace
}  // namespace ruvola::exporter
