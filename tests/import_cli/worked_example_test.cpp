// The README's worked example, run as written: its commands in a scratch
// folder, with the built programs first on the PATH.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/shell_command.h"
#include "engine/model_run_fixtures.h"
#include "engine/return_flow_iterator.h"
#include "project/project_file_reader.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::CodeBlockAfter;
using test::FileText;
using test::RunShell;
using test::ScratchFolder;
using test::ShellOutcome;

// The built programs, first on the PATH as if installed.
std::string BinFolder() {
    return fs::path(QUARNET_IMPORT_PATH).parent_path().string();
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
        const ShellOutcome outcome = RunShell(folder.Path(""), command, BinFolder());
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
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
