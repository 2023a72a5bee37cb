/*
 * Sends a channel's ad calls to the current activity and pays the player when a rewarded video
 * completes. OnStart takes the activity pointer, then walks the init table that symbol selects,
 * pairing each row with ids from the channel's asset. Later requests go out through the same
 * CallJava. The payout is decided by videoState, which must be set before the video completes,
 * because onAdComplete consumes it and passes it to PayVideo.
 */
#include "ads/SDKManager.h"

#include <span>

#include "ads/AndroidHost.h"
#include "ads/SDKChannelIds.h"
#include "core/MoneyLedger.h"
#include "platform/io/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

SDKManager* SDKManager::instance_ = nullptr;

GW_REGISTER(SDKManager) {
    type.Field("symbol", &SDKManager::symbol)
        .Field("videoState", &SDKManager::videoState)
        .Field("isCloseBanner", &SDKManager::isCloseBanner)
        .Field("time", &SDKManager::time)
        .Field("showC", &SDKManager::showC)
        .Field("adnum_1", &SDKManager::adnum_1)
        .Field("adnum_2", &SDKManager::adnum_2)
        .Method("Quit_Vantu", &SDKManager::Quit_Vantu)
        .Method("Login", &SDKManager::Login)
        .Method("ShowB", &SDKManager::ShowB)
        .Method("JieDuanTaskCom", &SDKManager::JieDuanTaskCom)
        .Method("MoreGame", &SDKManager::MoreGame)
        .Method("initBanner", &SDKManager::initBanner)
        .Method("onAdReady", &SDKManager::onAdReady)
        .Method("onAdClose", &SDKManager::onAdClose)
        .Method("onAdShow", &SDKManager::onAdShow)
        .Method("onAdFailed", &SDKManager::onAdFailed)
        .Method("onAdComplete", &SDKManager::onAdComplete)
        .Method("onAdClick", &SDKManager::onAdClick);
}

namespace {

// Used by the init tables and by the show and close calls alike, so a banner is addressed by the
// id it was initialised under.
constexpr int kBanner = 1111;
constexpr int kIcon = 5001;

/// One init call: the Java method, the ad-unit id it is given, the limit, and which unit of
/// the channel's ids asset supplies adId and openId. adIdOnly calls pass the adId alone.
struct InitRow {
    const char* method;
    int param;
    int limit;
    size_t unit;
    // When set, param and limit are not sent, so the zeros in such a row have no effect.
    bool adIdOnly = false;
};

const InitRow kOppo[] = {
    {"initBanner", kBanner, -1, 0},
    {"initRewardVideo", 3001, -1, 1},
    {"initNativeInterstitialAd", 1001, -1, 2},
    {"initNativeInterstitialAd", 1002, -1, 3},
    {"initNativeInterstitialAd", 2001, -1, 4},
};
const InitRow kVivo[] = {
    {"initNativeBanner", kBanner, -1, 0},
    {"initSpecAd", kIcon, -1, 1},
    {"initNativeInterstitialAd", 1002, -1, 2},
    {"initNativeInterstitialAd", 10011, -1, 3},
    {"initNativeInterstitialAd", 1001, -1, 4},
    {"initNativeInterstitialAd", 2001, -1, 5},
    {"initRewardVideo", 3001, -1, 6},
};
// Four rows but three units: the adIdOnly row reuses unit 0, the same adId as the first row.
const InitRow kXiaomi[] = {
    {"initInterstitialAd2", 1001, 2, 0},
    {"initInterstitialAd2", 2001, 2, 1},
    {"initInterstitialAd2_Over", 0, 0, 0, true},
    {"initRewardVideo", 3001, 2, 2},
};

// The match is exact and case-sensitive. Any other symbol gives an empty span, on which
// InitChannel stops before loading an asset.
std::span<const InitRow> InitTable(std::string_view symbol) {
    if (symbol == "OPPO") return kOppo;
    if (symbol == "VIVO") return kVivo;
    if (symbol == "XIAOMI") return kXiaomi;
    return {};
}

// Takes the highest unit index plus one rather than the row count, since rows may share a unit:
// XIAOMI's indices 0, 1, 0, 2 give 3.
size_t UnitsNeeded(std::span<const InitRow> rows) {
    size_t n = 0;
    for (const InitRow& r : rows) n = std::max(n, r.unit + 1);
    return n;
}

} // namespace

// A duplicate destroyed by OnCreate also ends here, and the check keeps it from clearing the
// pointer to the surviving instance.
SDKManager::~SDKManager() {
    if (instance_ == this) instance_ = nullptr;
}

// Relies on OnCreate having run by the time AddComponent returns, as that is what sets instance_
// before it is dereferenced.
SDKManager& SDKManager::GetInstance(World& world) {
    if (!instance_) world.CreateObject("SDKManager").AddComponent<SDKManager>();
    return *instance_;
}

void SDKManager::OnCreate() {
    sceneObject().setName("SDKManager");
    if (instance_) {
        world().Destroy(sceneObject());
        return;
    }
    instance_ = this;
    world().KeepAcrossLoads(sceneObject());
}

// The pointer must be taken before InitChannel, whose calls would otherwise be dropped by
// CallJava. It is not fetched again, so an activity installed later is not used by this object.
void SDKManager::OnStart() {
    ao = &world().system<AndroidHost>().currentActivity();
    InitChannel();
}

// Before OnStart has set ao the call is dropped silently, not queued.
void SDKManager::CallJava(std::string_view method, std::vector<JavaValue> args) {
    if (ao) ao->Call(method, args);
}

void SDKManager::InitChannel() {
    std::span<const InitRow> rows = InitTable(symbol);
    if (rows.empty()) return;
    std::string asset = "Ad/SDKManager/" + symbol;
    std::optional<SDKChannelIds> ids = world().resources().Load<SDKChannelIds>(asset);
    if (!ids) return;
    // The count must match exactly, not just suffice: units are paired with rows by position, and
    // the check also keeps units[r.unit] in range. On a mismatch no unit is initialised, and the
    // message gives counts only, no ids.
    if (ids->units.size() != UnitsNeeded(rows)) {
        Log::Error(world().resources().PathOf(asset).string() + ": units: " + symbol + " needs " +
                   std::to_string(UnitsNeeded(rows)) + " ad units, the file has " + std::to_string(ids->units.size()));
        return;
    }
    for (const InitRow& r : rows) {
        const SDKAdUnit& u = ids->units[r.unit];
        if (r.adIdOnly) CallJava(r.method, {u.adId});
        else CallJava(r.method, {u.adId, u.openId, r.param, r.limit});
    }
}

// Codes 1, 2, 3 and 6 address the banner or icon by its constant, whatever ID is passed; in code
// 3, ID selects the interstitial alone. isCloseBanner records the last banner request made, not an
// answer from Java. An unlisted code is logged and otherwise ignored.
void SDKManager::AdShowRequest_Vantu(uint16_t Type, int ID) {
    Log::Info("AdShowRequest_Vantu Type:" + std::to_string(Type) + " ID:" + std::to_string(ID));
    switch (Type) {
    case 1:
        CallJava("showNativeBanner", {kBanner});
        isCloseBanner = false;
        break;
    case 2:
        CallJava("closeNativeBanner", {kBanner});
        isCloseBanner = true;
        break;
    case 3:
        CallJava("showNativeInterstitialAd", {ID});
        CallJava("closeNativeBanner", {kBanner});
        isCloseBanner = true;
        break;
    case 4: CallJava("UShowInterstitialAd2", {ID}); break;
    case 5: CallJava("showRewardVideo", {ID}); break;
    case 6: CallJava("showSpecAd", {kIcon}); break;
    case 7: CallJava("showNativeInterstitialAd", {ID}); break;
    case 10: CallJava("jump", {3}); break;
    case 111: CallJava("closeSpecAd", {ID}); break;
    default: break;
    }
}

void SDKManager::Login() {
    CallJava("login", {});
    StartRoutine(VerifyLater());
}

// Runs as a routine, so Login returns at once. The wait is a fixed delay that does not depend on
// any reply to "login".
Routine SDKManager::VerifyLater() {
    co_await WaitSeconds{3};
    CallJava("verified", {});
}

void SDKManager::ShowB() { Log::Error("ShowB"); }

void SDKManager::onAdReady(const std::string& payload) { Log::Info("onAdReady " + payload); }
void SDKManager::onAdClose(const std::string& payload) { Log::Info("onAdClose " + payload); }
void SDKManager::onAdShow(const std::string& payload) { Log::Info("onAdShow " + payload); }
void SDKManager::onAdFailed(const std::string& payload) { Log::Info("onAdFailed " + payload); }
void SDKManager::onAdClick(const std::string& payload) { Log::Info("onAdClick " + payload); }

void SDKManager::onAdComplete(const std::string& payload) {
    Log::Info("onAdComplete " + payload);
    // Cleared first: a reward that starts another video sets the state for that one.
    std::string state = std::exchange(videoState, {});
    PayVideo(state);
}

void SDKManager::Pay(VideoReward reward) { VideoRewardPayer::PayFirst(world(), reward, "SDKManager"); }

// A state matching no branch pays nothing. That includes the empty string onAdComplete leaves
// behind, so a second completion without a new videoState gives no second reward. For example,
// "addMoney" credits 1000 once. "Reset" reloads the active scene, which this object outlives.
void SDKManager::PayVideo(const std::string& state) {
    Preferences& prefs = world().prefs();
    if (state == "addMoney") MoneyLedger::Credit(prefs, 1000);
    else if (state == "addGas") Pay(VideoReward::Refuel);
    else if (state == "FreeFull") Pay(VideoReward::PumpFill);
    else if (state == "FreeFull2") Pay(VideoReward::CarFuel);
    else if (state == "FreeStart") Pay(VideoReward::LevelStart);
    else if (state == "Free3000") MoneyLedger::Credit(prefs, 5000);
    else if (state == "Reset") world().scenes().LoadScene(world().scenes().activeBuildIndex());
    else if (state == "buy") Pay(VideoReward::Vehicle);
}

} // namespace gw
