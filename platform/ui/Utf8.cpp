/*
 * Decodes UTF-8 one code point at a time, moving pos by at least one byte even on bad input, so a
 * caller's loop ends. The caller must pass pos below s.size().
 */
#include "platform/ui/Utf8.h"

namespace gw {

char32_t NextCodePoint(std::string_view s, size_t& pos) {
    constexpr char32_t kReplacement = U'\uFFFD';
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + size_t(length) > s.size()) {
        ++pos;
        return kReplacement;
    }
    char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so the next call decodes it afresh.
            pos += size_t(i);
            return kReplacement;
        }
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        c = c << 6 | (b & 0x3F);
    }
    pos += size_t(length);
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kReplacement;
    return c;
}

} // namespace gw
