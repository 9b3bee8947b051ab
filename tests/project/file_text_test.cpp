#include "project/file_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "temp_folder.h"

namespace ruvola {
namespace {

// Text said to be read is given back to the system when the file is mapped:
// reading it again must still give the file's text, for a file read into
// memory (small) and for one mapped (a megabyte or more) alike.
TEST(FileText, TextReadsTheSameAfterItIsDone) {
    test::TempFolder folder;
    for (const std::size_t size : {std::size_t{70'000}, std::size_t{3'000'000}}) {
        SCOPED_TRACE(size);
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i * 7919 + i / 4096) % 26);
        const std::string path = folder.Path("f" + std::to_string(size) + ".dsi");
        test::WriteFile(path, text);
        ruvola::FileText file;  // not the tests' helper of the same name
        ASSERT_TRUE(file.Load(path));
        file.Done(size / 3, 2 * size / 3);  // a stretch not on page boundaries
        EXPECT_TRUE(file.Text() == text);
        file.Done(0, size + 100);          // all of it, and past the end
        EXPECT_TRUE(file.Text() == text);  // not printed: megabytes
    }
}

}  // namespace
}  // namespace ruvola
