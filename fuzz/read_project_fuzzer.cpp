// libFuzzer target: any bytes given to the project reader end in a message
// or a project, never in a crash, a hang or a huge allocation; and a
// project it reads saves to a file it reads again.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "read_project_input.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/ruvola-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = ruvola::fuzz::ReadProjectInput(data, size, Folder());
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
