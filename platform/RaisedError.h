#pragma once
// A raised error: number, description and source, as the error handlers log and show
// them. The only exception that crosses layers.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

class RaisedError : public std::runtime_error {
public:
    RaisedError(std::int32_t number, std::string description, std::string source)
        : std::runtime_error(description),
          number_(number),
          description_(std::move(description)),
          source_(std::move(source)) {}

    std::int32_t Number() const { return number_; }
    const std::string& Description() const { return description_; }
    const std::string& Source() const { return source_; }

private:
    std::int32_t number_;
    std::string description_;
    std::string source_;
};

// Error numbers of the language runtime that the Parts name.
constexpr std::int32_t kErrSubscriptOutOfRange = 9;
constexpr std::int32_t kErrObjectBase = static_cast<std::int32_t>(0x80040000u);

}  // namespace platform
