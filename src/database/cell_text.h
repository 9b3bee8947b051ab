#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the import reads the texts that a driver gives for table cells.

namespace ruvola {

// The number a cell's text holds: optional blanks around a decimal number in
// the C locale's notation ("12", "-0.5", "+3", "1e3"), read whole. Nothing
// for any other text, an empty one or an infinite one.
std::optional<double> ReadCellNumber(std::string_view text);

// A cell's text as the import uses it for names: a number written with a
// trailing ".0" ("12.0", as drivers write whole numbers of a floating-point
// column) loses it; any other text, and texts shorter than three
// characters, stay as they are ("Version 2.0" keeps its ".0").
std::string WithoutPointZero(std::string text);

}  // namespace ruvola
