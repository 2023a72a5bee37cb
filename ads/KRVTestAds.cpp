/*
 * Stands in for ad views so that show and close requests can be tried without a network. The show
 * methods share ShowView, which hides the view, places it, gives it a picture and turns it on
 * again; the close methods hide it. Only the interstitial reports back to the ad manager: the id
 * given at show time is kept in nowNativeInterstitialParam and sent by name on close, so one id is
 * remembered at a time.
 */
#include "ads/KRVTestAds.h"

#include <algorithm>
#include <random>

#include "ads/KRVVantuAdManager.h"
#include "platform/io/Log.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/World.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace gw {

GW_REGISTER(KRVTestAds) {
    type.Field("nativeBanner", &KRVTestAds::nativeBanner)
        .Field("nativeInterstitial", &KRVTestAds::nativeInterstitial)
        .Field("nativePatch", &KRVTestAds::nativePatch)
        .Field("ads", &KRVTestAds::ads)
        .Method("ShowNativeBanner", &KRVTestAds::ShowNativeBanner)
        .Method("ShowNativePatch", &KRVTestAds::ShowNativePatch)
        .Method("ShowNativeInterstitial", &KRVTestAds::ShowNativeInterstitial)
        .Method("CloseNativeBanner", &KRVTestAds::CloseNativeBanner)
        .Method("CloseNativePatch", &KRVTestAds::CloseNativePatch)
        .Method("CloseNativeInterstitial", &KRVTestAds::CloseNativeInterstitial)
        .Method("PlayVideo", &KRVTestAds::PlayVideo);
}

namespace {
void Hide(SceneObject* view) {
    if (view) view->SetActive(false);
}
} // namespace

void KRVTestAds::OnCreate() { world().KeepAcrossLoads(sceneObject()); }

std::string KRVTestAds::RandomPicture() {
    // An empty list returns before the modulo, which would otherwise divide by zero. With 3
    // pictures the draw is taken modulo 3, with 6 it is taken modulo 4.
    if (ads.empty()) return {};
    // The generator is specified to the bit; a distribution class is not, from one library to the next.
    return ads[pictureDraw_() % std::min<size_t>(ads.size(), 4)];
}

void KRVTestAds::ShowView(SceneObject* view, bool anchorAtBottom) {
    if (!view) return;
    view->SetActive(false);
    auto* rect = view->GetComponent<UiRect>();
    // A portrait or square screen keeps the placement the view already has. In landscape the
    // offsets run from -500 to 500 across and from 0 to 150 up from the bottom centre.
    if (anchorAtBottom && rect && world().screenWidth() > world().screenHeight()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->pivot = {0.5f, 0};
        rect->offsetMin = {-kBannerWidth / 2, 0};
        rect->offsetMax = {kBannerWidth / 2, kBannerHeight};
    }
    // An interstitial shows its picture on its child "Panel".
    SceneObject* pictureObject = view;
    if (!anchorAtBottom)
        for (int i = 0; i < view->transform().childCount(); ++i)
            if (SceneObject& c = view->transform().GetChild(i)->sceneObject(); c.name() == "Panel") pictureObject = &c;
    if (auto* image = pictureObject->GetComponent<UiImage>()) image->SetSprite(RandomPicture());
    view->SetActive(true);
}

void KRVTestAds::ShowNativeBanner() { ShowView(nativeBanner, true); }
void KRVTestAds::ShowNativePatch() { ShowView(nativePatch, true); }

void KRVTestAds::ShowNativeInterstitial(int32_t param) {
    nowNativeInterstitialParam = param;
    ShowView(nativeInterstitial, false);
}

void KRVTestAds::CloseNativeBanner() { Hide(nativeBanner); }
void KRVTestAds::CloseNativePatch() { Hide(nativePatch); }

void KRVTestAds::CloseNativeInterstitial() {
    Hide(nativeInterstitial);
    // The manager takes the id as text, so 7 is sent as "7" and matched there to the action stored
    // for that unit.
    if (auto* manager = world().FindComponent<KRVAdManager::KRVVantuAdManager>())
        manager->sceneObject().SendByName(GW_METHOD(KRVAdManager::KRVVantuAdManager, NativeInterstitialClose),
                                          std::to_string(nowNativeInterstitialParam));
}

void KRVTestAds::PlayVideo() { Log::Info("play video"); }

} // namespace gw
