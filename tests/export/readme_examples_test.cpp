// The README's export examples run as they stand: each command of the block
// after the marker line, in a folder holding a copy of the example project
// it names, with the built programs on the PATH, as a reader would type them.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/model_run_fixtures.h"

namespace ruvola::exporter {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

constexpr const char* kMarker = "tests/export/readme_examples_test.cpp runs";

// The indented lines of the first code block after the marker line.
std::vector<std::string> ReadmeExamples() {
    std::ifstream in(std::string(RUVOLA_SOURCE_DIR) + "/README.md");
    std::vector<std::string> commands;
    std::string line;
    bool marked = false;
    while (std::getline(in, line)) {
        if (!marked) {
            marked = line.find(kMarker) != std::string::npos;
        } else if (line.rfind("    ", 0) == 0) {
            commands.push_back(line.substr(4));
        } else if (!commands.empty()) {
            break;
        }
    }
    return commands;
}

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome Shell(const std::string& folder, const std::string& command) {
    const std::string bin = fs::path(QUARNET_EXPORT_PATH).parent_path().string();
    const std::string line =
        "cd '" + folder + "' && PATH='" + bin + "':\"$PATH\" && {\n" + command + "\n} 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(ReadmeExamples, RunAsWrittenOnTheBundledExample) {
    const std::vector<std::string> commands = ReadmeExamples();
    ASSERT_GE(commands.size(), 3u) << "no example block after the marker in README.md";
    ScratchFolder folder;
    for (const char* file : {"irrigation_monthly.dsi", "irrigation_monthly.dsu"})
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + file, folder.Path(file));
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const Outcome outcome = Shell(folder.Path(""), command);
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_EQ(outcome.output.find("Error"), std::string::npos) << outcome.output;
    }
    // What they wrote: the model output and a table.
    EXPECT_TRUE(fs::exists(folder.Path("irrigation_monthly.dso")));
    EXPECT_GT(fs::file_size(folder.Path("table.txt")), 0u);
}

}  // namespace
}  // namespace ruvola::exporter
