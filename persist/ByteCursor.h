#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gw::persist {

/// Reads little-endian values from untrusted bytes. Every read checks the bytes left first;
/// the first failure is kept as an error that names the value and the byte offset, and every
/// later read fails too, so a parser can test once at the end of a step.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool ReadU8(uint8_t& out, std::string_view what);
    bool ReadI32(int32_t& out, std::string_view what);
    bool ReadF32(float& out, std::string_view what);
    /// A length-prefixed UTF-8 string: a 7-bit variable-length byte count, then the bytes.
    bool ReadString(std::string& out, std::string_view what);

    /// Records an error at `at` (a byte offset) unless one is already recorded; returns false.
    bool Fail(size_t at, std::string_view message);

private:
    bool Need(size_t count, std::string_view what);
    bool ReadLength(uint32_t& out, std::string_view what);

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    std::string error_;
};

} // namespace gw::persist
