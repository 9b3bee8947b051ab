#pragma once

#include <istream>
#include <ostream>

#include "project/custom_output_list.h"

// The output-column block of the project file, after the last site block:
//
//   custom output count=<n>
//   label=<text>        (then these three lines once per column)
//   descrip=<text>
//   active=yes|no

namespace ruvola {

void WriteCustomOutputs(const CustomOutputList& list, std::ostream& out);

// Reads the block into `list` (resized to the file's count first). False at
// the first missing key, unreadable or negative count, or a count the rest
// of the input cannot hold; the columns read so far stay. A column is active
// exactly when its value starts with "yes".
bool ReadCustomOutputs(CustomOutputList& list, std::istream& in);

}  // namespace ruvola
