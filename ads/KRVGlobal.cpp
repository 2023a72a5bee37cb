/*
 * Forwards static calls to the ad manager, which is looked up afresh on every call and never
 * cached. Operations that need it go through Manager and, when that logs and returns null, do
 * nothing or answer false. GetChannel looks it up quietly and answers NONE instead.
 */
#include "ads/KRVGlobal.h"

#include "ads/KRVVantuAdManager.h"
#include "platform/io/Log.h"

namespace gw {

using KRVAdManager::KRVVantuAdManager;

KRVVantuAdManager* KRVGlobal::Manager(const char* operation) {
    KRVVantuAdManager* manager = KRVVantuAdManager::Instance();
    if (!manager) Log::Error(std::string("ad gateway: no ad manager in the running game; ") + operation + " ignored");
    return manager;
}

KRVResolve KRVGlobal::StartAds(KRVType::Channel channel) {
    // With no manager the running channel is NONE, so StartAds(OPPO) passes false while
    // StartAds(NONE) still passes true.
    return KRVResolve(channel == KRVType::Channel::NONE || channel == GetChannel());
}

KRVType::Channel KRVGlobal::GetChannel() {
    KRVVantuAdManager* manager = KRVVantuAdManager::Instance();
    return manager ? manager->channel : KRVType::Channel::NONE;
}

bool KRVGlobal::VideosShown() { return GetChannel() != KRVType::Channel::NONE; }

void KRVGlobal::MoreGame() {
    if (auto* manager = Manager("MoreGame")) manager->ShowMoreGame();
}

bool KRVGlobal::IsRewardAdAvaliable(const std::string& key) {
    auto* manager = Manager("IsRewardAdAvaliable");
    return manager && manager->IsRewardAdAvaliable(key);
}

void KRVGlobal::ShowToast(const std::string& msg) {
    if (auto* manager = Manager("ShowToast")) manager->ShowToast(msg);
}

} // namespace gw
