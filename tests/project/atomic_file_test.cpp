#include "project/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/stop_signals.h"
#include "common/temporary_files.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "support/file_size_limit.h"
#include "temp_folder.h"

namespace ruvola {
namespace {

using test::FileSizeLimit;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

size_t FileCount(const TempFolder& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        ++n;
    return n;
}

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
    TempFolder folder;
    const std::string path = folder.Path("a.txt");
    WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.IsOpen());
        file.Stream() << "new text";
        EXPECT_EQ(ReadFile(path), "old");
    }  // not committed
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(FileCount(folder), 1u);

    AtomicFile file(path);
    file.Stream() << "new text";
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(ReadFile(path), "new text");
    EXPECT_EQ(FileCount(folder), 1u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A replacement keeps the permission bits of a file of the user's, never its
// setuid, setgid and sticky bits, and takes nothing from another user's
// file (planted in a shared folder as world-writable or setuid): it gets the
// mode of a new file. Another owner needs root.
TEST(AtomicFile, AReplacementTakesOnlyThePermissionBitsOfTheUsersOwnFile) {
    const mode_t oldMask = ::umask(022);
    struct Case {
        mode_t mode;
        uid_t owner;
        mode_t expected;
    };
    const uid_t self = ::geteuid();
    const Case cases[] = {
        {0640, self, 0640},  {06777, self, 0777}, {01754, self, 0754},
        {06777, 4321, 0644}, {0600, 4321, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << c.mode << " owned by " << std::dec << c.owner);
        if (c.owner != self && self != 0) continue;  // needs root to give the file away
        TempFolder folder;
        const std::string path = folder.Path("p.dso");
        WriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        AtomicFile file(path);
        file.Stream() << "new";
        ASSERT_TRUE(file.Commit()) << file.Error();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        EXPECT_EQ(st.st_uid, self);
    }
    ::umask(oldMask);
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempFolder folder;
    const std::string real = folder.Path("real.dsi");
    const std::string link = folder.Path("link.dsi");
    WriteFile(real, "old");
    std::filesystem::create_symlink(real, link);
    AtomicFile file(link);
    file.Stream() << "new";
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "new");
}

TEST(AtomicFile, ANameAsLongAsTheSystemAllowsStillSaves) {
    TempFolder folder;
    const std::string path = folder.Path(std::string(250, 'n') + ".dsi");
    AtomicFile file(path);
    file.Stream() << "text";
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(ReadFile(path), "text");
}

TEST(AtomicFile, FailuresLeaveTheTargetAsItWas) {
    TempFolder folder;
    // No folder to create the temporary file in.
    AtomicFile nowhere(folder.Path("missing/a.txt"));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_FALSE(nowhere.Error().empty());

    // The rename fails: the target is a folder.
    const std::string dir = folder.Path("target");
    std::filesystem::create_directory(dir);
    {
        AtomicFile file(dir);
        file.Stream() << "text";
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(FileCount(folder), 1u);
}

TEST(AtomicFile, AFailedProjectSaveKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    Project small;
    ASSERT_EQ(WriteProject(small, path), "");
    const std::string before = ReadFile(path);
    ASSERT_LT(before.size(), 4096u);

    Project big;
    big.displayMode = DisplayMode::Modified;
    big.startYear = big.historicalStartYear = 1950;
    big.endYear = big.historicalEndYear = 2000;
    big.SetTimeUnits(TimeUnits::Days);
    big.AddSite("Well", "");
    std::string message;
    {
        FileSizeLimit limit(4096);
        message = WriteProject(big, path);
    }
    EXPECT_EQ(message.rfind("Unable to write output save file " + path, 0), 0u) << message;
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(big.name.empty());
    EXPECT_EQ(FileCount(folder), 2u);  // the project file and its URF file

    Project p;
    EXPECT_EQ(WriteProject(p, folder.Path("missing/p.dsi")), "Unable to open output save file " +
                                                                 folder.Path("missing/p.dsi") +
                                                                 " (No such file or directory)\n");
}

// Names in the folder that are temporary files of a save.
std::vector<std::string> Temporaries(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".ruvola-save-", 0) == 0) names.push_back(name);
    }
    return names;
}

// A process id that was in use and is now free: a child that has ended.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A writer stopped by SIGTERM, SIGINT or SIGHUP while its file is half
// written removes its temporary file, ends by that signal and leaves the
// old file as it was.
TEST(AtomicFile, AWriterStoppedBySignalRemovesItsTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string path = folder.Path("p.dso");
        WriteFile(path, "old results");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Whatever the test runner ignores, the writer starts as a
            // program does.
            for (const int s : {SIGTERM, SIGINT, SIGHUP})
                std::signal(s, SIG_DFL);
            InstallStopSignalHandlers();
            AtomicFile file(path);
            file.Stream() << std::string(1 << 20, 'x') << std::flush;
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(Temporaries(folder).size(), 1u);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_TRUE(Temporaries(folder).empty());
        EXPECT_EQ(ReadFile(path), "old results");
    }
}

// Temporary files left by writers that were killed outright go with the next
// save in their folder; those of a live process, of someone else's naming and
// of a writer still holding its file stay.
TEST(AtomicFile, ASaveRemovesStaleTemporaryFilesOfGoneWriters) {
    TempFolder folder;
    const pid_t gone = GonePid();
    const std::string stale = ".ruvola-save-" + std::to_string(gone) + "-0.tmp";
    const std::string live = ".ruvola-save-" + std::to_string(::getppid()) + "-0.tmp";
    const std::string other = ".ruvola-save-notapid.tmp";
    for (const std::string& name : {stale, live, other})
        WriteFile(folder.Path(name), std::string(1000, 'x'));
    // A writer elsewhere (another machine on a shared folder) holds its lock.
    const std::string held = ".ruvola-save-" + std::to_string(GonePid()) + "-1.tmp";
    WriteFile(folder.Path(held), "x");
    const int lock = ::open(folder.Path(held).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    AtomicFile file(folder.Path("p.dsi"));
    file.Stream() << "project";
    ASSERT_TRUE(file.Commit());
    ::close(lock);

    std::vector<std::string> left = Temporaries(folder);
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {live, other, held};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST(AtomicFile, RegisteredTemporaryFilesAreRemovedOnRequest) {
    TempFolder folder;
    AtomicFile file(folder.Path("p.dsi"));
    file.Stream() << "text";
    ASSERT_EQ(Temporaries(folder).size(), 1u);
    RemoveTemporaryFilesNow();
    EXPECT_TRUE(Temporaries(folder).empty());
    EXPECT_FALSE(file.Commit());  // nothing left to rename
}

// A link in a shared folder that another user made (to a file of the
// user's) is not followed: the save is refused and the file it points at
// keeps its text. Needs root to give the link another owner.
TEST(AtomicFile, ALinkOfAnotherUserIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link of another user";
    TempFolder folder;
    const std::string precious = folder.Path("precious.txt");
    const std::string link = folder.Path("p.dso");
    WriteFile(precious, "the user's own file");
    std::filesystem::create_symlink(precious, link);
    ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);

    AtomicFile file(link);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_NE(file.Error().find("symbolic link that belongs to another user"), std::string::npos)
        << file.Error();
    file.Stream() << "model output";
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFile(precious), "the user's own file");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(Temporaries(folder).empty());
}

// The project file and its unit response file are written in full before
// either replaces its old file: a disk that fills while the second is
// written leaves the old pair, and the message names the real failure.
TEST(AtomicFile, AProjectSaveReplacesBothFilesOrNeither) {
    TempFolder folder;
    const std::string path = folder.Path("p.dsi");
    Project project;
    project.AddSite("Well", "");
    ASSERT_EQ(WriteProject(project, path), "");
    const std::string oldProject = ReadFile(path);
    const std::string oldUrf = ReadFile(UrfFilePath(path));

    project.sites[0].name = "Renamed well";
    project.sites[0].dailyUrf.assign(2000, 0.123456789);  // the URF file outgrows the limit
    std::string message;
    {
        FileSizeLimit limit(8192);
        message = WriteProject(project, path);
    }
    EXPECT_EQ(message, "Unable to write URF file " + UrfFilePath(path) + " (File too large)\n");
    EXPECT_EQ(ReadFile(path), oldProject);
    EXPECT_EQ(ReadFile(UrfFilePath(path)), oldUrf);
    EXPECT_TRUE(Temporaries(folder).empty());

    ASSERT_EQ(WriteProject(project, path), "");
    EXPECT_NE(ReadFile(path).find("Renamed well"), std::string::npos);
    EXPECT_EQ(ReadFile(UrfFilePath(path)).rfind("Renamed well\n", 0), 0u);

    // A folder where the project file would go: refused before the unit
    // response file is replaced, so no new one stands beside the folder.
    const std::string blocked = folder.Path("blocked.dsi");
    std::filesystem::create_directory(blocked);
    EXPECT_EQ(WriteProject(project, blocked),
              "Unable to open output save file " + blocked + " (Is a directory)\n");
    EXPECT_FALSE(std::filesystem::exists(UrfFilePath(blocked)));
    EXPECT_TRUE(Temporaries(folder).empty());
}

}  // namespace
}  // namespace ruvola
