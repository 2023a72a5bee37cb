#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;

/// Placeholder ad views for running without an ad network: a native banner, a native
/// interstitial and a native patch, each an interface image showing a picture drawn at
/// random from the first four of `ads`. Kept across scene loads.
class KRVTestAds : public Component {
    GW_COMPONENT(KRVTestAds)
public:
    SceneObject* nativeBanner = nullptr;
    SceneObject* nativeInterstitial = nullptr;
    SceneObject* nativePatch = nullptr;
    std::vector<std::string> ads;  ///< sprite assets of the placeholder pictures
    int32_t nowNativeInterstitialParam = 0;

    static constexpr float kBannerWidth = 1000, kBannerHeight = 150;  ///< canvas units

    void OnCreate() override;
    void ShowNativeBanner();
    void ShowNativePatch();
    void ShowNativeInterstitial(int32_t param);
    void CloseNativeBanner();
    void CloseNativePatch();
    /// Hides the interstitial and tells the ad manager it closed.
    void CloseNativeInterstitial();
    void PlayVideo();

private:
    /// Shows a view with a random picture; on a landscape screen a banner-like view is first
    /// anchored at the bottom centre at banner size.
    void ShowView(SceneObject* view, bool anchorAtBottom);
    std::string RandomPicture();
    /// Seeded the same in every run, so that a replay shows the pictures it recorded.
    std::minstd_rand pictureDraw_{20240601u};
};

} // namespace gw
