// run_telmora --iterate, started as a user starts it: its files against the
// core iterator's, its progress lines, its failures, and a stop by a signal.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model_run_fixtures.h"
#include "engine/return_flow_iterator.h"
#include "project/project_file_writer.h"

extern char** environ;

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::ScratchFolder;
using test::WriteText;

// A started run_telmora with its standard output and error on a pipe.
class Runner {
  public:
    Runner(const std::string& folder, const std::vector<std::string>& arguments) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> words = {RUN_TELMORA_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, RUN_TELMORA_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Runner() {
        if (pid_ > 0) Wait();
        if (out_ >= 0) ::close(out_);
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Reads the output until it holds `text` (true) or ends (false).
    bool ReadUntil(const std::string& text) {
        while (output_.find(text) == std::string::npos) {
            if (!ReadSome()) return false;
        }
        return true;
    }

    void Signal(int signal) const { ::kill(pid_, signal); }

    // Reads the rest and waits for the end; the wait status.
    int Wait() {
        while (ReadSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    bool Started() const { return pid_ > 0; }
    const std::string& Output() const { return output_; }

  private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> FilesIn(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CopyExample(const std::string& name, const ScratchFolder& folder) {
    for (const char* extension : {".dsi", ".dsu"}) {
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + name + extension,
                      folder.Path(name + extension));
    }
}

TEST(RunTelmoraIterate, WritesWhatTheCoreIteratorWritesWithPlainProgressLines) {
    ScratchFolder runner, core;
    CopyExample("daily_wells", runner);
    CopyExample("daily_wells", core);
    Runner run(runner.Path(""), {"--iterate", "daily_wells.dsi"});
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_EQ(ExitCode(status), 0) << run.Output();

    ASSERT_EQ(RunReturnFlowIterator(core.Path("daily_wells.dsi")).outcome,
              IteratorOutcome::Completed);
    for (const char* file :
         {"daily_wells_iter.dsi", "daily_wells_iter.dsu", "daily_wells_iter.dso"})
        EXPECT_EQ(FileText(runner.Path(file)), FileText(core.Path(file))) << file;
    // The project file is only read.
    EXPECT_EQ(FileText(runner.Path("daily_wells.dsi")),
              FileText(std::string(RUVOLA_EXAMPLES_DIR) + "/daily_wells.dsi"));

    // Not a terminal: whole lines, from 0 to 100 %, and none of the words
    // that mark a failed run.
    const std::string& out = run.Output();
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_NE(out.find("\n0% of 3653 steps\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n100% of 3653 steps\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Return flow iteration complete: daily_wells_iter.dsi and "
                       "daily_wells_iter.dso\n"),
              std::string::npos)
        << out;
    std::string lower = out;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("error"), std::string::npos) << out;
}

TEST(RunTelmoraIterate, FailuresSayErrorAndLeaveNoIterFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int code;
        std::string expected;
    };
    const Case cases[] = {
        {"missing project file",
         {"--iterate", "none.dsi"},
         1,
         "Error: Unable to open project file none.dsi"},
        {"not a project file",
         {"--iterate", "p.dso"},
         1,
         "Error: the project file must end in .dsi: p.dso"},
        {"an Original-mode project",
         {"--iterate", "original.dsi"},
         1,
         "Error: The return flow iterator works only on projects in the Modified mode."},
        {"with --summary",
         {"--iterate", "--summary", "original.dsi"},
         2,
         "Error: --iterate cannot be used with --summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteText(folder.Path("p.dso"), "x");
        Project original;
        original.AddSite("Schedule", "");
        ASSERT_EQ(WriteProject(original, folder.Path("original.dsi")), "");
        const std::vector<std::string> before = FilesIn(folder);
        Runner run(folder.Path(""), c.arguments);
        EXPECT_EQ(ExitCode(run.Wait()), c.code);
        EXPECT_NE(run.Output().find(c.expected), std::string::npos) << run.Output();
        EXPECT_EQ(FilesIn(folder), before);
    }
}

// A daily project slow enough to be stopped on the way: besides a plain
// well, a site of two cycles, which the iterator computes by a run of its
// own at every pass.
void WriteSlowProject(const ScratchFolder& folder) {
    Project project = test::ModifiedProject("", TimeUnits::Days, 2001, 2003);
    test::AddRecordSite(project, "Well", PumpingType::Irrigation, 30,
                        [](int i) { return i % 365 > 120 && i % 365 < 250 ? 400.0 : 0.0; });
    test::AddRecordSite(project, "Two cycles", PumpingType::Irrigation, 60, [](int i) {
        return i % 7 == 0 ? 0.0 : 250.0;
    }).cycleCount = 2;
    ASSERT_EQ(WriteProject(project, folder.Path("slow.dsi")), "");
}

std::vector<std::string> IterTexts(const ScratchFolder& folder) {
    std::vector<std::string> texts;
    for (const char* file : {"slow_iter.dsi", "slow_iter.dsu", "slow_iter.dso"})
        texts.push_back(FileText(folder.Path(file)));
    return texts;
}

// A stop by a signal (while the project is still read, or on the way) leaves
// the files of an earlier iteration as they were, and without one leaves
// none: they are replaced only by a complete new set. (A stop while the
// final files are written is the core iterator's cancel before they replace
// the old ones, tested there.)
TEST(RunTelmoraIterate, AStopBySignalLeavesThePreviousIterFilesAsTheyWere) {
    struct Case {
        int signal;
        std::string after;  // what the output holds before the signal; empty: at once
        bool previous;      // a complete earlier iteration is there
    };
    const Case cases[] = {
        {SIGTERM, "", true},
        {SIGINT, "0% of 1095 steps\n", true},
        {SIGTERM, "0% of 1095 steps\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after + " " + std::to_string(c.signal));
        ScratchFolder folder;
        WriteSlowProject(folder);
        if (c.previous) {
            for (const char* file : {"slow_iter.dsi", "slow_iter.dsu", "slow_iter.dso"})
                WriteText(folder.Path(file), std::string("earlier ") + file + "\n");
        }
        const std::vector<std::string> before = FilesIn(folder);
        const std::vector<std::string> earlier = IterTexts(folder);
        Runner run(folder.Path(""), {"--iterate", "slow.dsi"});
        if (!c.after.empty()) {
            ASSERT_TRUE(run.ReadUntil(c.after)) << run.Output();
        }
        run.Signal(c.signal);
        const int status = run.Wait();
        // Ended as the signal ends a process.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        // (A signal at once may end the process before it says anything.)
        if (!c.after.empty()) {
            EXPECT_NE(
                run.Output().find("Return flow iteration stopped; no _iter file was changed."),
                std::string::npos)
                << run.Output();
        }
        EXPECT_EQ(FilesIn(folder), before);
        EXPECT_EQ(IterTexts(folder), earlier);
    }
}

}  // namespace
}  // namespace ruvola
