#pragma once

#include <string>

// Whether two paths name one file, however they are written: the commands
// that read some files and write another refuse an output that is one of
// their inputs, which the output's replacement would otherwise destroy.

namespace ruvola {

// True when both paths exist and, after their symbolic links are followed,
// are the same file (the same device and inode: a hard link counts too).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace ruvola
