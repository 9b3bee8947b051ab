// libFuzzer target: any bytes given to the consumption model import, and to the
// merge commands, end in a message or a project that saves and reads back,
// never in a crash, a hang or a huge allocation (see import_input.h).

#include "fuzz_target.h"
#include "import_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ruvola::fuzz::Verdict(ruvola::fuzz::ImportInput(
        ruvola::fuzz::ImportKind::ConsumptionModel, data, size, ruvola::fuzz::ScratchFolder()));
}
