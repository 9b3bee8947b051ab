#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// The index of the project's site that an imported name stands for, or -1.
//   1. The first site whose trimmed name equals the trimmed name.
//   2. Else, among the sites whose name has a comma (an ID followed by more
//      groups, "0012, North ditch"), the first whose first group equals the
//      name, or, when the name is a plain decimal integer ("12", not "012"
//      or "12a"), whose first group reads as a number that truncates to it.
int FindSiteByName(const Project& project, const std::string& name);

}  // namespace ruvola
