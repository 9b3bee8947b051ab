#pragma once

#include <exception>
#include <string>

// Errors of the data layer. Each holds one message text, shown to the user as
// it stands. Readers and the engine catch DataError wherever a value may be
// absent (a year outside the stored years) and treat it as the missing value.

namespace ruvola {

// Unusable state: "Data is uninitialized.", "Invalid item.", "No data time
// scale set.".
class GenericError : public std::exception {
  public:
    explicit GenericError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A bad item number, a missing month or day, an unset year type, a position
// out of bounds.
class ItemError : public GenericError {
  public:
    using GenericError::GenericError;
};

// A year or date outside the stored years, or an impossible date.
class DataError : public GenericError {
  public:
    using GenericError::GenericError;
};

// A failure while reading a site's record blocks from a project file.
class InputError : public std::exception {
  public:
    explicit InputError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

}  // namespace ruvola
