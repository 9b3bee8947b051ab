// The README's worked example, run as written: its commands in a scratch
// folder, with the built programs first on the PATH.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model_run_fixtures.h"
#include "engine/return_flow_iterator.h"
#include "project/project_file_reader.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::ScratchFolder;

// The indented lines of the first code block after the heading `title`.
std::vector<std::string> CodeBlockAfter(const std::string& markdown, const std::string& title) {
    std::istringstream in(markdown);
    std::string line;
    bool inSection = false;
    std::vector<std::string> block;
    while (std::getline(in, line)) {
        if (!inSection) {
            inSection = line == title;
            continue;
        }
        if (line.rfind("    ", 0) == 0) {
            block.push_back(line.substr(4));
        } else if (!block.empty() || line.rfind("#", 0) == 0) {
            break;
        }
    }
    return block;
}

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome Shell(const std::string& folder, const std::string& command) {
    const std::string bin = fs::path(QUARNET_IMPORT_PATH).parent_path().string();
    const std::string full =
        "cd '" + folder + "' && PATH='" + bin + "':\"$PATH\" " + command + " 2>&1 </dev/null";
    Outcome outcome;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(WorkedExample, RunsAsWrittenInTheReadme) {
    const std::vector<std::string> commands = CodeBlockAfter(
        FileText(std::string(RUVOLA_SOURCE_DIR) + "/README.md"), "### A worked example");
    ASSERT_EQ(commands.size(), 6u);
    ScratchFolder folder;
    // The example's "examples/" is the repository's folder.
    fs::create_directory_symlink(RUVOLA_EXAMPLES_DIR, folder.Path("examples"));
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const Outcome outcome = Shell(folder.Path(""), command);
        ASSERT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_EQ(outcome.output.find("rror"), std::string::npos) << outcome.output;
    }
    for (const char* file : {"valley.dsi", "valley.dsu", "valley.dso", "net_impact.txt",
                             "valley_iter.dsi", "valley_iter.dso", "net_impact_iter.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(folder.Path(file))) << file;
    }
    // The tables: a year's line per water year with its total, and the
    // iteration moved them (its depletions raised the pumping).
    const std::string before = FileText(folder.Path("net_impact.txt"));
    const std::string after = FileText(folder.Path("net_impact_iter.txt"));
    EXPECT_NE(before.find("Net Impact on Stream"), std::string::npos) << before;
    EXPECT_NE(before.find("2011"), std::string::npos);
    EXPECT_NE(before.find("2020"), std::string::npos);
    EXPECT_NE(before, after);

    // run_telmora --iterate gave what the core iterator gives on the same file.
    ScratchFolder core;
    fs::copy_file(folder.Path("valley.dsi"), core.Path("valley.dsi"));
    fs::copy_file(folder.Path("valley.dsu"), core.Path("valley.dsu"));
    const IteratorResult result = RunReturnFlowIterator(core.Path("valley.dsi"));
    ASSERT_EQ(result.outcome, IteratorOutcome::Completed) << result.message;
    EXPECT_EQ(FileText(core.Path("valley_iter.dsi")), FileText(folder.Path("valley_iter.dsi")));
    EXPECT_EQ(FileText(core.Path("valley_iter.dso")), FileText(folder.Path("valley_iter.dso")));
}

}  // namespace
}  // namespace ruvola
