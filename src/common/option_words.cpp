/*
 * Steps through the words with one shared position: Next takes a word, Value may take the one
 * after it, and Rest takes all that remain.
 */
#include "common/option_words.h"

namespace ruvola {

bool OptionWords::Next() {
    if (next_ >= words_.size()) return false;
    at_ = next_++;
    word_ = words_[at_];
    inlineValue_.reset();
    if (word_.rfind("--", 0) == 0) {
        // Splits at the first "=": "--a=b=c" gives "--a" and "b=c".
        const std::size_t equals = word_.find('=');
        if (equals != std::string::npos) {
            inlineValue_ = word_.substr(equals + 1);
            word_.resize(equals);
        }
    }
    return true;
}

std::optional<std::string> OptionWords::Value() {
    // The position stays put here; "--years=" gives an empty string, not none.
    if (inlineValue_) return inlineValue_;
    if (next_ >= words_.size()) return std::nullopt;
    return words_[next_++];
}

std::vector<std::string> OptionWords::Rest() {
    std::vector<std::string> rest(words_.begin() + static_cast<std::ptrdiff_t>(next_),
                                  words_.end());
    next_ = words_.size();
    return rest;
}

}  // namespace ruvola
