#pragma once
#include <string_view>

namespace gw {

/// Decodes one UTF-8 code point at text[pos] and advances pos past it. Bytes that are not
/// valid UTF-8 (bad sequences, overlong forms, surrogates, values past Unicode) give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& pos);

} // namespace gw
