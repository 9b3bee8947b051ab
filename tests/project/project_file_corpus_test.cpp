// Replays the kept fuzz corpus through the project reader: every input ends
// in a message or a project, and a project read saves to a file that reads
// back (see fuzz/read_project_input.h).

#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/read_project_input.h"
#include "temp_folder.h"
#include "well_units_guard.h"

namespace ruvola {
namespace {

TEST(ProjectFileCorpus, EveryInputReadsWithoutHarm) {
    const std::filesystem::path corpus = std::string(RUVOLA_TEST_DATA_DIR) + "/project/corpus";
    test::TempFolder folder;
    test::WellUnitsGuard wellUnits;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = test::ReadFile(entry.path().string());
        const std::string broken =
            fuzz::ReadProjectInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), folder.Root().string());
        EXPECT_EQ(broken, "") << entry.path().filename();
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ruvola
