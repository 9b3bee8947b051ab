#pragma once

#include <QString>
#include <optional>
#include <string>

#include "project/keyed_reader.h"

namespace quarnet {

// What the text typed or pasted into a table cell becomes when it is stored
// in a project. Every value stored must survive a save and a read-back: the
// project file holds each text on one line and only finite numbers, and
// record series hold 32-bit floats.

// A number typed or pasted into a cell, read whole: the text, blanks around
// it aside, must be a decimal number ("12.5", "-3", "+.5", "1e4"). `problem`
// says why there is no value, in words for the status bar: the text is not a
// number ("abc", "12,5", "1 000", an empty cell), or the number is not finite
// ("1e400") or, with `recordValue`, beyond a record's float range.
struct CellNumber {
    std::optional<double> value;
    QString problem;
};
CellNumber ReadWholeNumber(const QString& text, bool recordValue = false);

// The cell's leading number (0 when the text does not start with one), or
// nothing when that number cannot be stored: not finite (a text such as "inf"
// or "nan", or a number beyond a double's range) or, with `recordValue`,
// beyond a record's float range. A caller refuses the edit on nothing and
// leaves the value as it was.
std::optional<double> ReadCellNumber(const QString& text, bool recordValue = false);

// The cell's text as a one-line project text in UTF-8: line ends and other
// control characters become spaces, and a text longer than `maxBytes` (by
// default what a project file line can hold) is cut at a character boundary.
std::string SingleLineText(const QString& text, std::size_t maxBytes = ruvola::kMaxTextValue);

// The leading integer of `text` as the C library's atoi reads it (0 when
// there is none; a value beyond the int range is clamped).
int LeadingInteger(const QString& text);

}  // namespace quarnet
