#pragma once

#include <istream>
#include <string>
#include <vector>

// Text handling shared by the importers of tab-delimited files: lines, tab
// fields, trimming, quoted names and lower-cased keywords.

namespace ruvola {

// Reads one line without its line end (LF, CR LF, or a CR alone). False at
// the end of the input when nothing was left to read.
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
