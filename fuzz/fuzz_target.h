#pragma once

// What every fuzz target does around its input: a scratch folder for the
// files an input writes, and a stop with the reason when an input broke
// something.

#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ruvola::fuzz {

// A folder of this fuzzing process, made on first use.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/ruvola-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return folder;
}

// The fuzz target's result for an input: 0 when `broken` is empty, else the
// reason on standard error and an abort, which the fuzzer records as a crash.
inline int Verdict(const std::string& broken) {
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace ruvola::fuzz
