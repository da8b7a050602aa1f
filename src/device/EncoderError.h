// The one error an encoder raises when a profile or macro value cannot be put into the
// mouse's byte form. It ends the operation in progress before anything is written, and its
// text names the offending field and value so the user can find and fix it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zrv {

class EncoderError : public std::runtime_error {
public:
    EncoderError(std::string field, int64_t value, const std::string& allowed)
        : std::runtime_error(field + " = " + std::to_string(value) +
                             " cannot be sent to the mouse (allowed: " + allowed + ")"),
          field_(std::move(field)), value_(value) {}

    const std::string& field() const { return field_; }
    int64_t value() const { return value_; }

private:
    std::string field_;
    int64_t value_;
};

} // namespace zrv
