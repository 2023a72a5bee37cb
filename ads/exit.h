#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;

/// The exit confirmation: Yes saves the preferences and quits, No hides the panel. The back
/// key reaches it through the ad manager (on Android the channel's own dialog takes it).
class exit : public Component {
    GW_COMPONENT(exit)
public:
    SceneObject* ExitPanel = nullptr;

    void Show();
    void Yes();
    void No();
    /// The more-games link: there are none to show.
    void OnBtnClickMoreGame() {}
};

} // namespace gw
