#include "project/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "project/project_file_writer.h"
#include "temp_folder.h"

namespace ruvola {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

size_t FileCount(const TempFolder& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        ++n;
    return n;
}

// Lowers the file size limit for the guard's life: a write past it fails as
// on a full disk, even for root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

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
    EXPECT_EQ(WriteProject(p, folder.Path("missing/p.dsi")),
              "Unable to open output save file " + folder.Path("missing/p.dsi") + "\n");
}

}  // namespace
}  // namespace ruvola
