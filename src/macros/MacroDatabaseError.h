// The one error raised when the macro database file cannot be read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace zrv {

class MacroDatabaseError : public std::runtime_error {
public:
    MacroDatabaseError(std::string path, std::string reason)
        : std::runtime_error(path + ": " + reason), path_(std::move(path)),
          reason_(std::move(reason)) {}

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

} // namespace zrv
