#pragma once
#include <string>
#include <vector>

#include "ads/KRVPanelConfig.h"
#include "ads/KRVType.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class UiImage;
class UiRect;
class UiText;

/// A notice panel (privacy policy, age rating): a background, a text and a close button,
/// dressed from the running channel's configuration asset when it is made.
class KRVPanel : public Component {
    GW_COMPONENT(KRVPanel)
public:
    /// Configuration assets, one per channel in the order HUAWEI, XIAOMI, VIVO, OPPO.
    std::vector<std::string> configs;
    /// The configuration asset for every other channel.
    std::string config;
    UiText* content = nullptr;
    UiImage* panel = nullptr;
    UiImage* close = nullptr;

    void OnCreate() override;
    /// Dresses and fits the panel for the running channel and the canvas.
    void Adapt();
    /// Bound to the close button: the main camera back on, the panel hidden.
    void ClosePanel();

    /// The asset a channel uses: its own entry of `configs`, or `config`.
    std::string ConfigFor(KRVType::Channel channel) const;

protected:
    /// The margins of the text, set after the rest of Adapt().
    virtual void ApplyMargins() {}
    /// Puts the configuration's margins on an element stretched over the background.
    void SetInsets(UiRect& element) const;

private:
    void FitBackground();
    KRVPanelConfig current_;
};

} // namespace gw
