/*
 * Walks a byte span from front to back, decoding one value per call. Each read goes through Need
 * or checks the remaining bytes itself before touching them, so offset_ never passes the end and
 * remaining() cannot wrap. A failed read returns false and leaves an error that makes later reads
 * fail.
 */
#include "persist/ByteCursor.h"

#include "persist/NrbfFormat.h"

#include <bit>

namespace gw::persist {

bool ByteCursor::Fail(size_t at, std::string_view message) {
    // Later failures are mostly results of the first, so the first message is kept.
    if (error_.empty()) error_ = "offset " + std::to_string(at) + ": " + std::string(message);
    return false;
}

bool ByteCursor::Need(size_t count, std::string_view what) {
    if (!ok()) return false;
    if (count <= remaining()) return true;
    return Fail(offset_, "truncated: " + std::string(what) + " needs " + std::to_string(count) +
                             (count == 1 ? " byte, " : " bytes, ") + std::to_string(remaining()) + " left");
}

bool ByteCursor::ReadU8(uint8_t& out, std::string_view what) {
    if (!Need(1, what)) return false;
    out = bytes_[offset_++];
    return true;
}

bool ByteCursor::ReadI32(int32_t& out, std::string_view what) {
    if (!Need(4, what)) return false;
    uint32_t v = 0;
    // Goes from the highest byte down, whatever the host's byte order: 01 02 00 00 gives 0x0201 =
    // 513.
    for (int k = 3; k >= 0; --k) v = (v << 8) | bytes_[offset_ + static_cast<size_t>(k)];
    offset_ += 4;
    out = static_cast<int32_t>(v);
    return true;
}

bool ByteCursor::ReadF32(float& out, std::string_view what) {
    int32_t bits = 0;
    if (!ReadI32(bits, what)) return false;
    out = std::bit_cast<float>(bits);
    return true;
}

bool ByteCursor::ReadLength(uint32_t& out, std::string_view what) {
    size_t start = offset_;
    out = 0;
    // At most five bytes of seven bits; the fifth may carry only the top bits of a 31-bit count.
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = 0;
        if (!ReadU8(b, what)) return false;
        // At shift 28 only bits 28 to 30 are left. A larger byte would set bit 31 or ask for a
        // sixth byte, and both are refused.
        if (shift == 28 && b > 0x07) break;
        // The low seven bits come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        out |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return Fail(start, "length of " + std::string(what) + " is not a 31-bit 7-bit-encoded count");
}

bool ByteCursor::ReadString(std::string& out, std::string_view what) {
    size_t start = offset_;
    uint32_t length = 0;
    if (!ReadLength(length, what)) return false;
    // Checked before the text is taken, so a false length can neither read past the end nor cause
    // a huge allocation.
    if (length > remaining())
        return Fail(start, std::string(what) + " claims " + std::to_string(length) + " bytes, " +
                               std::to_string(remaining()) + " left");
    std::span<const uint8_t> text = bytes_.subspan(offset_, length);
    // The output string is still unchanged at this point, but the cursor has already passed the
    // length prefix.
    if (!NrbfFormat::IsUtf8(text)) return Fail(offset_, std::string(what) + " is not valid UTF-8");
    out.assign(text.begin(), text.end());
    offset_ += length;
    return true;
}

} // namespace gw::persist
