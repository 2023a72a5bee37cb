#pragma once
#include <string>

#include "ads/KRVType.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// A button of the ad gateway: it opens a notice panel or requests an ad key, on one
/// channel or on all of them.
class KRVBtn : public Component {
    GW_COMPONENT(KRVBtn)
public:
    enum class BtnType : int32_t { AGE = 0, PRIVACY = 1, AD_CLICK_EVENT = 2, ACCOMPANYING = 3 };
    /// UGUI: an interface button (one is added when missing); COLLISION: a 3D object with a
    /// collider, pressed through the main camera by the primary pointer.
    enum class UseType : int32_t { UGUI = 0, COLLISION = 1 };

    KRVType::Channel channel = KRVType::Channel::NONE;  ///< NONE: every channel
    bool isActive = true;  ///< whether the button stays visible on other channels
    BtnType btnType = BtnType::AGE;
    UseType useType = UseType::UGUI;
    std::string key;       ///< the ad key it requests
    std::string callBack;  ///< a follow-up ad key, requested after key's success; may be empty

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    /// What a click does.
    void OnClick();

private:
    bool ForRunningChannel() const;
    void RequestKey();
    void Open(const char* message);
    bool clickable_ = false;  ///< set up for this channel
};

} // namespace gw
