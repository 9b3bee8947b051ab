#pragma once

// One fuzz input run through the project reader, shared by the fuzz target
// and the regression test that replays the kept corpus.
//
// The input is the project file; when it holds a form feed, the bytes after
// the first one are its unit response function file instead. The project
// is read as a document open reads it; when that succeeds, it is written
// and read again, which must succeed and, after one such round, give the
// same text. Then the same file is merged into the project read (sitesOnly).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "common/user_interface.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"

namespace ruvola::fuzz {

// Drops every message and takes the default answer: the fuzzer must not
// wait on a console.
class SilentUi : public UserInterface {
  public:
    void ShowMessage(const std::string&) override {}
    Answer AskYesNo(const std::string&, bool) override { return Answer::Yes; }
    int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                  int defaultChoice) override {
        return defaultChoice;
    }
};

inline std::string ProjectText(const Project& p) {
    std::ostringstream out;
    WriteProjectText(p, out);
    return out.str();
}

// Runs one input with its files in `folder` (which must exist). Returns the
// empty text, or what went wrong: a project that was read but whose saved
// text cannot be read back, or does not settle after one round.
inline std::string ReadProjectInput(const std::uint8_t* data, std::size_t size,
                                    const std::string& folder) {
    SilentUi ui;
    ScopedUserInterface scope(ui);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\f');
    const std::string path = folder + "/input.dsi";
    {
        std::ofstream project(path, std::ios::binary | std::ios::trunc);
        project << bytes.substr(0, split);
        std::ofstream urf(folder + "/input.dsu", std::ios::binary | std::ios::trunc);
        if (split != std::string_view::npos) urf << bytes.substr(split + 1);
    }

    Project p;
    if (!ReadProject(p, path, true, false, false).empty()) return {};

    const std::string first = ProjectText(p);
    Project again;
    std::istringstream firstIn(first);
    const std::string message = ReadProjectText(again, firstIn, path, false);
    if (!message.empty()) return "the saved project does not read back: " + message;
    const std::string second = ProjectText(again);
    Project settled;
    std::istringstream secondIn(second);
    if (!ReadProjectText(settled, secondIn, path, false).empty() ||
        ProjectText(settled) != second) {
        return "the saved project changes from one save to the next";
    }

    ReadProject(p, path, true, false, true);
    return {};
}

}  // namespace ruvola::fuzz
