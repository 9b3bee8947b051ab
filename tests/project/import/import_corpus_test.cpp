// Replays the kept fuzz corpora of the importers: every input ends in a
// message or a project, and every project that comes out saves to a file
// that reads back (see fuzz/import_input.h).

#include <gtest/gtest.h>

#include <filesystem>

#include "../../../fuzz/import_input.h"
#include "../temp_folder.h"

namespace ruvola {
namespace {

void Replay(fuzz::ImportKind kind, const std::string& folderName) {
    const std::filesystem::path corpus =
        std::string(RUVOLA_TEST_DATA_DIR) + "/import/corpus/" + folderName;
    test::TempFolder folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = test::ReadFile(entry.path().string());
        const std::string broken =
            fuzz::ImportInput(kind, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              bytes.size(), folder.Root().string());
        EXPECT_EQ(broken, "") << entry.path().filename();
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(ImportCorpus, TextFiles) {
    Replay(fuzz::ImportKind::Text, "text");
}

TEST(ImportCorpus, ConsumptionModelFiles) {
    Replay(fuzz::ImportKind::ConsumptionModel, "consumption_model");
}

TEST(ImportCorpus, AmbrelFiles) {
    Replay(fuzz::ImportKind::Ambrel, "ambrel");
}

}  // namespace
}  // namespace ruvola
