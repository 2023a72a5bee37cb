/*
 * Helpers for checking and reporting serialized data: they turn type codes into readable text,
 * test bytes for valid UTF-8 and quote names for messages. They keep no state, and unknown codes
 * or odd characters still give usable text.
 */
#include "persist/NrbfFormat.h"

#include <algorithm>
#include <array>

namespace gw::persist {

namespace {

template <size_t N>
std::string Named(uint8_t value, const std::array<std::string_view, N>& names) {
    std::string text = std::to_string(value);
    // Codes past the table or with an empty entry show as the bare number: record type 9 gives "9
    // (MemberReference)", 18 gives "18".
    if (value < N && !names[value].empty()) text += " (" + std::string(names[value]) + ")";
    return text;
}

} // namespace

std::string NrbfFormat::RecordTypeName(uint8_t type) {
    static constexpr std::array<std::string_view, 23> kNames = {
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString", "", "", "", "MethodCall", "MethodReturn"};
    return Named(type, kNames);
}

std::string NrbfFormat::BinaryTypeName(uint8_t type) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
        "PrimitiveArray"};
    return Named(type, kNames);
}

std::string NrbfFormat::PrimitiveTypeName(uint8_t type) {
    static constexpr std::array<std::string_view, 19> kNames = {
        "", "Boolean", "Byte", "Char", "", "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String"};
    return Named(type, kNames);
}

bool NrbfFormat::IsUtf8(std::span<const uint8_t> s) {
    // Smallest code point allowed for each count of extra bytes; a smaller one has been written
    // longer than needed.
    static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = s[i];
        // The lead byte's top bits give the number of bytes that follow. 4 marks a byte that
        // cannot start a character, such as a stray continuation byte.
        size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
        if (extra == 4 || extra > s.size() - i - 1) return false;
        // Strips the length bits from the lead byte: for C3 A9 the mask is 0x1F, leaving 3, and
        // the next byte makes it (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? b : b & (0x3Fu >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values above the Unicode range,
        // and surrogates.
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string NrbfFormat::Quote(std::string_view name) {
    static constexpr size_t kMaxShown = 64;
    static constexpr char kHex[] = "0123456789abcdef";
    // The cut moves back to the start of a character: if byte 64 continues one that began at byte
    // 63, only 63 bytes are shown.
    size_t shown = std::min(name.size(), kMaxShown);
    while (shown < name.size() && shown > 0 && (name[shown] & 0xC0) == 0x80) --shown;  // whole characters
    std::string out = "'";
    for (size_t i = 0; i < shown; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // Control characters would disturb the message, so a newline becomes \x0a. The backslash
        // is escaped too, so that a real one cannot be taken for an escape.
        if (c < 0x20 || c == 0x7F || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    // The dots stand outside the closing quote, so they cannot be mistaken for part of the name.
    out += shown < name.size() ? "'..." : "'";
    return out;
}

} // namespace gw::persist
