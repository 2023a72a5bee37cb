#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace gw {

/// Text from outside the game (a token of an input script, a name in a file) as it may be
/// shown in a one-line message: printable UTF-8 as it is, every other byte (control
/// characters, bytes that are not UTF-8, the backslash and the quote) as \xNN.
class PrintableText {
public:
    /// In double quotes, cut after maxBytes bytes of the input (marked by "...").
    static std::string Quote(std::string_view bytes, size_t maxBytes = 64);
};

} // namespace gw
