#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The command-line programs as a user's shell runs them: a command line in a
// folder, its standard output and error together, and its exit code; and
// the example commands the README shows, read from it as they stand.

namespace ruvola::test {

struct ShellOutcome {
    int exitCode = -1;   // -1 when the command did not exit by itself
    std::string output;  // standard output and error together, as the app reads them
};

// Runs `command` (one or more lines of /bin/sh) in `folder`, with standard
// input empty and, when `binFolder` is given, that folder first on the PATH.
inline ShellOutcome RunShell(const std::string& folder, const std::string& command,
                             const std::string& binFolder = {}) {
    std::string line = "cd '" + folder + "' && ";
    if (!binFolder.empty()) line += "PATH='" + binFolder + "':\"$PATH\" && ";
    line += "{\n" + command + "\n} 2>&1 </dev/null";
    ShellOutcome outcome;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The indented lines (without their four spaces) of the first code block
// after the first line of `markdown` that holds `marker`; a heading before
// the block ends the search.
inline std::vector<std::string> CodeBlockAfter(const std::string& markdown,
                                               const std::string& marker) {
    std::istringstream in(markdown);
    std::string line;
    bool marked = false;
    std::vector<std::string> block;
    while (std::getline(in, line)) {
        if (!marked) {
            marked = line.find(marker) != std::string::npos;
        } else if (line.rfind("    ", 0) == 0) {
            block.push_back(line.substr(4));
        } else if (!block.empty() || line.rfind("#", 0) == 0) {
            break;
        }
    }
    return block;
}

}  // namespace ruvola::test
