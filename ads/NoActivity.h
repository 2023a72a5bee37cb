#pragma once
#include "ads/AndroidActivity.h"

namespace gw {

/// The activity of a game not running on Android (desktop, headless): there is no Java side,
/// so every call is skipped, no message ever comes back, and the back key opens the game's
/// own exit panel.
class NoActivity final : public AndroidActivity {
public:
    void Call(std::string_view, const std::vector<JavaValue>&) override {}
    bool HasQuitDialog() const override { return false; }
};

} // namespace gw
