// libFuzzer target: any bytes given to the project reader end in a message
// or a project, never in a crash, a hang or a huge allocation; and a
// project it reads saves to a file it reads again.

#include "fuzz_target.h"
#include "read_project_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ruvola::fuzz::Verdict(
        ruvola::fuzz::ReadProjectInput(data, size, ruvola::fuzz::ScratchFolder()));
}
