/*
 * Walks the input one character at a time: a helper measures the printable UTF-8 sequence at the
 * current position, and the quoting loop copies that many bytes whole or, on 0, escapes a single
 * byte and tries again at the next.
 */
#include "platform/io/PrintableText.h"

namespace gw {

namespace {

bool InRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

/// The length of the well-formed UTF-8 sequence of a printable character at text[i], or 0.
size_t PrintableSequence(std::string_view text, size_t i) {
    // Past the end this yields 0, which lies in no continuation range, so a sequence cut short by
    // the end of the text counts as malformed.
    auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    const unsigned char c = at(0);
    if (c >= 0x20 && c < 0x7F) return c == '\\' || c == '"' ? 0 : 1;
    if (c == 0xC2) return InRange(at(1), 0xA0, 0xBF) ? 2 : 0;  // U+0080..U+009F are controls
    if (InRange(c, 0xC3, 0xDF)) return InRange(at(1), 0x80, 0xBF) ? 2 : 0;
    if (InRange(c, 0xE0, 0xEF)) {
        // No overlong forms, no surrogates.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return InRange(at(1), lo, hi) && InRange(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (InRange(c, 0xF0, 0xF4)) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return InRange(at(1), lo, hi) && InRange(at(2), 0x80, 0xBF) && InRange(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string PrintableText::Quote(std::string_view bytes, size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    size_t i = 0;
    // The cap is tested only between characters, so a multi-byte one that starts below it is still
    // copied whole and may run up to three bytes over.
    while (i < bytes.size() && i < maxBytes) {
        if (size_t n = PrintableSequence(bytes, i)) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        auto c = static_cast<unsigned char>(bytes[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    out += i < bytes.size() ? "\"..." : "\"";
    return out;
}

} // namespace gw
