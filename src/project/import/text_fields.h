#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Text handling shared by the importers of tab-delimited files: lines, tab
// fields, trimming, quoted names and lower-cased keywords.

namespace ruvola {

// The longest line an import file may have, in bytes. No file this program
// writes comes near it (the longest lines, an export's single row of a
// century of days or a long unit response, take a few megabytes at most); a
// file without line breaks (not an import file at all) is refused when the
// first line reaches it, instead of being taken into memory whole.
inline constexpr std::size_t kMaxImportLineBytes = std::size_t{64} << 20;

// Thrown by ReadImportLine for a longer line: where that line starts.
struct ImportLineTooLong {
    std::streamoff start = 0;
};

// "Error: line N of PATH is longer than 64 MB, more than any import file
// holds." for the line that starts at `start` of the file's text.
std::string LongLineMessage(const std::string& path, std::string_view text, std::streamoff start);

// Reads one line without its line end (LF, CR LF, or a CR alone). False at
// the end of the input when nothing was left to read. Throws
// ImportLineTooLong for a line of more than kMaxImportLineBytes.
bool ReadImportLine(std::istream& in, std::string& line);

// The fields of a line split at every tab; an empty line is one empty field.
std::vector<std::string> SplitTabs(const std::string& line);

// The text without leading and trailing spaces, tabs, CRs and LFs.
std::string Trim(const std::string& text);

// A name or description that starts with a double quote loses its first and
// last character (the export writes a shortened name in quotes).
std::string Unquote(const std::string& text);

// The text in lower case (ASCII letters only).
std::string Lower(const std::string& text);

// Whether the text is a non-empty run of decimal digits.
bool IsDigits(const std::string& text);

}  // namespace ruvola
