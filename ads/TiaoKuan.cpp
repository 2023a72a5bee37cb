#include "ads/TiaoKuan.h"

#include "ads/KRVTools.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(PolicyServer) { type.Field("address", &PolicyServer::address); }

GW_REGISTER(TiaoKuan) {
    type.Field("panel", &TiaoKuan::panel)
        .Method("OpenYinSi", &TiaoKuan::OpenYinSi)
        .Method("OpenYongHu", &TiaoKuan::OpenYongHu)
        .Method("TongYi", &TiaoKuan::TongYi)
        .Method("BuTongYi", &TiaoKuan::BuTongYi);
}

TiaoKuan::~TiaoKuan() {
    if (sceneHandler_ >= 0) world().scenes().RemoveSceneLoadedHandler(sceneHandler_);
}

void TiaoKuan::OnStart() {
    AskIfDue();
    // The host outlives scene loads: a run that began elsewhere is asked on the main menu.
    sceneHandler_ = world().scenes().AddSceneLoadedHandler([this](const std::string&) { AskIfDue(); });
}

void TiaoKuan::AskIfDue() {
    // Consent is recorded only by the agree button, never on the player's behalf.
    bool agreed = world().prefs().GetInt(PrefKeys::Tongyi, 0) == 1;
    // The main menu by name or as the build's first scene; a world built in code, with no
    // scene loaded, is asked in too.
    const SceneManager& scenes = world().scenes();
    const std::string& scene = scenes.activeSceneName();
    bool menuScene = scene.empty() || scene == kMainMenuScene || scenes.activeBuildIndex() == 0;
    if (panel) panel->SetActive(!agreed && menuScene);
}

std::string TiaoKuan::PageUrl(const char* path) const {
    std::string address;
    // No asset is the same as an empty address; a bad one is logged by the loader.
    if (std::filesystem::exists(world().resources().PathOf(PolicyServer::kAsset)))
        if (auto server = world().resources().Load<PolicyServer>(PolicyServer::kAsset)) address = server->address;
    if (!address.empty()) return address + path;
    std::error_code ec;
    auto content = std::filesystem::absolute(world().config().contentDir, ec);
    return "file://" + (content.lexically_normal().string() + path);
}

// Without a system browser to open the page in, the page is shown in the game: a link that
// does nothing leaves the player to agree to terms they could not read.
void TiaoKuan::OpenYinSi() {
    if (world().OpenURL(PageUrl(kPrivacyPath))) return;
    if (auto* tools = sceneObject().GetComponent<KRVTools>()) tools->ShowPrivacyPolicy();
}

void TiaoKuan::OpenYongHu() {
    if (world().OpenURL(PageUrl(kAgreementPath))) return;
    if (auto* tools = sceneObject().GetComponent<KRVTools>()) tools->ShowUserAgreement();
}

void TiaoKuan::TongYi() {
    if (panel) panel->SetActive(false);
    world().prefs().SetInt(PrefKeys::Tongyi, 1);
    world().prefs().Save();
}

void TiaoKuan::BuTongYi() { world().RequestQuit(); }

} // namespace gw
