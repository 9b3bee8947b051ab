#pragma once

#include <cstdint>
#include <exception>
#include <istream>
#include <string>

// The lexical layer of the project file: lines made of a key, an "=" and a
// value. Keys are matched, not parsed: the text up to the next "=" (across
// line ends) is accepted when it contains the expected key, so leading line
// ends and stray text before a key do no harm. Lines may end in LF or CR LF;
// no value ever keeps the CR.

namespace ruvola {

// The longest key text (characters).
inline constexpr int kMaxKeyText = 9999;
// The longest text value (a site name, a label): a line of a gigabyte. Names
// have no length limit on the way in (typed, imported), and whatever the
// writer writes must read back; a value cannot be longer than the file that
// holds it, which the reader has in memory already.
inline constexpr int kMaxTextValue = 1 << 30;

// Thrown by ReadKeyedInt and ReadKeyedLine.
class ParseInputException : public std::exception {
  public:
    explicit ParseInputException(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// Reads the text up to the next "=" and consumes the "=". False (and the
// stream failed) when the stream was not good, the input ended first, or no
// "=" came within `maxLength` characters.
bool ReadKeyText(std::istream& in, std::string& text, int maxLength = kMaxKeyText);

// ReadKeyText, then whether the text contains `key`.
bool ReadKey(std::istream& in, const char* key, int maxLength = kMaxKeyText);

// The rest of the current line without its line end (and without a CR
// before it); the line end is consumed. The end of the input also ends the
// line. False (stream failed) when the stream was already failed or the line
// is longer than `maxLength` characters.
bool ReadRestOfLine(std::istream& in, std::string& line, int maxLength = kMaxTextValue);

// Bytes from the current position to the end of the input; 0 when the
// stream is not good, and a very large number when it cannot seek.
std::int64_t RemainingBytes(std::istream& in);

// Formatted extraction of one number, `in >> value`, in the "C" locale: white
// space skipped, a sign, digits (and for a real a decimal point and an
// exponent after a digit) gathered, the same stream state and value on
// success and on failure. Project files hold millions of numbers; these skip
// the locale machinery that the stream goes through for each one.
bool ExtractInt(std::istream& in, int& value);
bool ExtractReal(std::istream& in, double& value);

// Reads a count: an integer that is not negative and not larger than the
// rest of the input could hold (every entry takes at least one byte). False
// otherwise, so a damaged count never turns into a huge allocation.
bool ReadCount(std::istream& in, int& count);

// Reads the key (unless `key` is null) and returns the integer after it.
// Throws ParseInputException "Ran out of input." when the stream has already
// failed or ended, and "Parse error looking for '<key>' header" when the key
// text lacks the key or no integer follows. With `isCount` the integer must
// also pass the checks of ReadCount.
int ReadKeyedInt(std::istream& in, const char* key, bool isCount = false);

// The same for a text value: the key text is read with a 200-character
// limit and the rest of the line (at most 199 characters) is returned.
std::string ReadKeyedLine(std::istream& in, const char* key);

}  // namespace ruvola
