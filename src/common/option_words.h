#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ruvola {

// The words of a command line, read one after the other. A long option may
// carry its value after "=" ("--years=2010-2015") or in the next word
// ("--years 2010-2015"); Value gives it either way.
class OptionWords {
  public:
    explicit OptionWords(const std::vector<std::string>& words) : words_(words) {}

    // Moves to the next word; false when there is none.
    bool Next();

    // The word without the value after "=" of a long option.
    const std::string& Word() const { return word_; }
    // The word as given.
    const std::string& Given() const { return words_[at_]; }
    // Whether the word carried a value after "=".
    bool HasInlineValue() const { return inlineValue_.has_value(); }

    // The option's value: the one after "=", or else the next word (which
    // is then used up). None when the command line ends first.
    std::optional<std::string> Value();

    // The words after this one, all used up (what follows "--").
    std::vector<std::string> Rest();

  private:
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
    std::size_t at_ = 0;
    std::string word_;
    std::optional<std::string> inlineValue_;
};

}  // namespace ruvola
