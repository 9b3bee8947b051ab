// libFuzzer target: any bytes given to the Ambrel import, and to the
// merge commands, end in a message or a project that saves and reads back,
// never in a crash, a hang or a huge allocation (see import_input.h).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "import_input.h"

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
    const std::string broken =
        ruvola::fuzz::ImportInput(ruvola::fuzz::ImportKind::Ambrel, data, size, Folder());
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
