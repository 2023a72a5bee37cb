#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;

/// Where the policy pages live: the asset "Ad/PolicyServer". An empty address means the
/// copies shipped with the game under content/privacy/, opened as local files.
struct PolicyServer {
    GW_STRUCT(PolicyServer)
    std::string address;  ///< "https://host" without a trailing slash, or empty

    static constexpr const char* kAsset = "Ad/PolicyServer";
};

/// The consent panel. On a start where the player has not yet agreed to the terms
/// ("tongyi" is not 1) it shows `panel` over the game; agreeing records the consent,
/// declining quits. It asks on the main menu (build index 0), where a player's run begins
/// and whose play buttons lie under it: a run opened straight in a level or the free mode
/// (scripted play, a level's address) plays as it always has and is asked when it first
/// reaches the main menu. Its two links open the privacy policy and the user agreement in the
/// system browser, or, without one, in the notice host's panel (KRVTools on its object).
class TiaoKuan : public Component {
    GW_COMPONENT(TiaoKuan)
public:
    SceneObject* panel = nullptr;

    static constexpr const char* kPrivacyPath = "/privacy/privacy_qzvmrt.html";
    static constexpr const char* kAgreementPath = "/privacy/user_agreement_qzvmrt.html";
    static constexpr const char* kMainMenuScene = "MainMenu";

    ~TiaoKuan() override;
    void OnStart() override;
    void OpenYinSi();   ///< opens the privacy policy
    void OpenYongHu();  ///< opens the user agreement
    void TongYi();      ///< agree: hides the panel and records the consent
    void BuTongYi();    ///< decline: quits

    /// The page's address: the configured server, or the shipped copy as a file URL.
    std::string PageUrl(const char* path) const;

private:
    void AskIfDue();
    int sceneHandler_ = -1;
};

} // namespace gw
