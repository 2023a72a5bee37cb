#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;

/// The notice host: the screen-space canvas that shows the gateway's toasts and notice
/// panels. Its object is named "KRVTools"; there is one per process, kept across scene loads.
/// The two panels are made from their templates on first use and then reused.
class KRVTools : public Component {
    GW_COMPONENT(KRVTools)
public:
    std::string privacyPolicy = "KRVPrivacyPolicy";        ///< panel template
    std::string AgeAppropriateTips = "KRVAgeAppropriate";  ///< panel template
    std::string Toast = "KRVToast";                        ///< toast template
    SceneObject* privacyPolicyObj = nullptr;
    SceneObject* AgeAppropriateTipsObj = nullptr;
    SceneObject* userAgreementObj = nullptr;
    /// The user agreement's text: the privacy panel's template dressed from this asset.
    static constexpr const char* kUserAgreementConfig = "Ad/Panels/Default/UserAgreement";

    void OnCreate() override;
    void OnUpdate() override;
    /// Queues a toast: msg at fontSize with lines fontSize apart; also written to the log.
    void ShowToast(const std::string& msg, int fontSize);
    void ShowPrivacyPolicy();
    /// The user agreement in a panel like the privacy policy's.
    void ShowUserAgreement();
    void ShowAgeAppropriateTips();
    /// The exit confirmation, for a back key no channel's own dialog takes.
    void ShowExitPanel();

    /// The scaler's width-or-height match for a screen: 1 − 1920 / its longer side.
    static float MatchFor(int screenWidth, int screenHeight);

private:
    void ApplyScaler();
    SceneObject* ShowPanel(SceneObject*& made, const std::string& templateName);
    int scaledFor_[2] = {0, 0};  ///< the screen size the scaler was set for
};

} // namespace gw
