#pragma once
#include "ads/AndroidActivity.h"

namespace gw {

/// The activity of a game not running on Android (desktop, headless): there is no Java side,
/// so every call is skipped and no message ever comes back.
class NoActivity final : public AndroidActivity {
public:
    void Call(std::string_view, const std::vector<JavaValue>&) override {}
};

} // namespace gw
