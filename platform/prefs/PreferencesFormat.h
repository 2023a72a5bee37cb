#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace gw {

using PrefValue = std::variant<int32_t, float, std::string>;
/// Ordered so that the file lists its keys sorted and the same values give the same bytes.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

/// The text of the preferences file (docs/preferences.md): a JSON object with one section
/// per value type, so that an int stays an int and a float stays a float.
class PreferencesFormat {
public:
    static constexpr int kVersion = 1;

    /// Floats are written in their shortest decimal form that reads back as the same 32-bit
    /// value; NaN and the infinities, which JSON has no number for, as "nan", "inf", "-inf".
    static std::string Encode(const PrefMap& values);
    /// The same text, written over out: a caller that keeps out writes a save with no new
    /// heap memory once out has grown to the file's size.
    static void EncodeInto(const PrefMap& values, std::string& out);
    /// Fills out and returns true, or returns false and names in error what is wrong; the
    /// input may be anything (torn, garbage, edited by hand).
    static bool Decode(std::string_view text, PrefMap& out, std::string* error);
};

} // namespace gw
