#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AndroidActivity.h"
#include "core/VideoReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// The older direct channel bridge: talks to the activity with the channel's fixed ad units
/// (ids from configuration) and pays a completed video by the state string `videoState`.
/// Its object is named "SDKManager"; one per process, kept across scene loads.
class SDKManager : public Component {
    GW_COMPONENT(SDKManager)
public:
    ~SDKManager() override;

    /// The process's instance; made on a bare object when there is none.
    static SDKManager& GetInstance(World& world);
    static SDKManager* instance() { return instance_; }

    AndroidActivity* ao = nullptr;
    std::string symbol = "VIVO";  ///< the channel: "OPPO", "VIVO" or "XIAOMI" initialise ad units
    std::string videoState;       ///< what the next completed video pays (see onAdComplete)
    bool isCloseBanner = false;
    float time = 0;               ///< seconds; carried
    int showC = 0;                ///< carried
    std::vector<std::string> adnum_1 = std::vector<std::string>(4);  ///< carried
    std::vector<std::string> adnum_2 = std::vector<std::string>(4);  ///< carried

    void OnCreate() override;
    void OnStart() override;

    /// Shows or closes an ad by code: 1 banner on, 2 banner off, 3 native interstitial then
    /// banner off, 4 interstitial, 5 rewarded video, 6 icon, 7 native interstitial, 10 more
    /// games, 111 close icon; ID is the ad unit for the codes that take one.
    void AdShowRequest_Vantu(uint16_t Type, int ID);
    void Quit_Vantu() { CallJava("onQuitGame", {}); }
    /// Signs in, then reports the player verified 3 seconds (game time) later.
    void Login();
    void ShowB();
    // Kept for scene buttons bound to them; they have nothing to do.
    void JieDuanTaskCom() {}
    void MoreGame() {}
    void initBanner() {}

    // Messages from the Java side: written to the debug log; a completed video also pays.
    void onAdReady(const std::string& payload);
    void onAdClose(const std::string& payload);
    void onAdShow(const std::string& payload);
    void onAdFailed(const std::string& payload);
    void onAdComplete(const std::string& payload);
    void onAdClick(const std::string& payload);

private:
    void CallJava(std::string_view method, std::vector<JavaValue> args);
    void InitChannel();
    Routine VerifyLater();
    void PayVideo(const std::string& state);
    /// Pays a reward through the component of the level that pays it (VideoRewardPayer).
    void Pay(VideoReward reward);

    static SDKManager* instance_;
};

} // namespace gw
