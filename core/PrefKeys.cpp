#include "core/PrefKeys.h"

namespace gw::PrefKeys {

namespace {
constexpr size_t kFuelKeyChars = 5;

bool StartsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

/// The first n code points of text (all of it when it has fewer).
std::string_view FirstCodePoints(std::string_view text, size_t n) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if (StartsCodePoint(text[end]) && seen++ == n) break;
    }
    return text.substr(0, end);
}
} // namespace

std::string LevelProgressKey(std::string_view sceneName) { return std::string(sceneName); }

std::string DoneOnceKey(std::string_view sceneName) { return std::string(sceneName) + "DoneOnce"; }

std::string FuelDistanceKey(std::string_view vehicleObjectName) {
    return std::string(FirstCodePoints(vehicleObjectName, kFuelKeyChars)) + "TD";
}

} // namespace gw::PrefKeys
