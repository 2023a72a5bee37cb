/*
 * Hosts the toasts and notice panels as children of one canvas object and keeps that canvas scaled
 * to the screen. A duplicate host removes itself in OnCreate, before it is renamed or kept. Toasts
 * get a new object per message, whose place among the children is its turn, while each panel is
 * made once through ShowPanel, which stores it in the caller's pointer and makes it again if it
 * was destroyed.
 */
#include "ads/KRVTools.h"

#include "ads/KRVPanel.h"

#include <algorithm>

#include "ads/KRVToast.h"
#include "ads/exit.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

GW_REGISTER(KRVTools) {
    type.Field("privacyPolicy", &KRVTools::privacyPolicy)
        .Field("AgeAppropriateTips", &KRVTools::AgeAppropriateTips)
        .Field("Toast", &KRVTools::Toast)
        .Method("ShowPrivacyPolicy", &KRVTools::ShowPrivacyPolicy)
        .Method("ShowAgeAppropriateTips", &KRVTools::ShowAgeAppropriateTips)
        .Method("ShowExitPanel", &KRVTools::ShowExitPanel);
}

namespace {
constexpr const char* kHostName = "KRVTools";
constexpr float kReferenceWidth = 1920;

// Compares by name among the world's objects; those already marked destroyed do not count, so a
// host on its way out does not block a new one.
bool AnotherHostExists(const SceneObject& self) {
    for (auto& o : self.world().objects())
        if (o.get() != &self && !o->destroyed() && o->name() == kHostName) return true;
    return false;
}
} // namespace

// A longer side of 1920 gives 0 and one of 2400 gives 1 - 0.8 = 0.2. The 1 in the maximum keeps a
// screen of size zero from dividing by zero.
float KRVTools::MatchFor(int screenWidth, int screenHeight) {
    return 1 - kReferenceWidth / float(std::max({screenWidth, screenHeight, 1}));
}

void KRVTools::OnCreate() {
    if (AnotherHostExists(sceneObject())) {
        world().Destroy(sceneObject());
        return;
    }
    sceneObject().setName(kHostName);
    ApplyScaler();
    world().KeepAcrossLoads(sceneObject());
}

void KRVTools::ApplyScaler() {
    // Recorded even without a Canvas, so OnUpdate does not come back here every frame.
    scaledFor_[0] = world().screenWidth();
    scaledFor_[1] = world().screenHeight();
    if (auto* canvas = sceneObject().GetComponent<Canvas>()) canvas->matchWidthOrHeight = MatchFor(scaledFor_[0], scaledFor_[1]);
}

void KRVTools::OnUpdate() {
    // A desktop window can be resized; the match follows the screen it is drawn on.
    if (scaledFor_[0] != world().screenWidth() || scaledFor_[1] != world().screenHeight()) ApplyScaler();
}

void KRVTools::ShowToast(const std::string& msg, int fontSize) {
    // Logged before the template is made, so the message is kept even when the toast cannot be
    // shown.
    Log::Info(msg);
    std::string error;
    SceneObject* toast = world().scenes().InstanceTemplate(Toast, &transform(), &error);
    if (!toast) {
        Log::Error("toast \"" + msg + "\" not shown: " + error);
        return;
    }
    if (auto* text = toast->GetComponentInChildren<UiText>(true)) {
        text->text = msg;
        text->fontSize = fontSize;
        text->lineSpacing = float(fontSize);
    }
}

SceneObject* KRVTools::ShowPanel(SceneObject*& made, const std::string& templateName) {
    if (!made || made->destroyed()) {
        std::string error;
        made = world().scenes().InstanceTemplate(templateName, &transform(), &error);
        if (!made) {
            Log::Error("notice panel " + templateName + " not shown: " + error);
            return nullptr;
        }
        // Only a newly made panel is stretched; a reused one keeps its rect.
        if (auto* rect = made->GetComponent<UiRect>()) rect->StretchOverParent();
    }
    made->transform().setLocalScale({1, 1, 1});
    made->SetActive(true);
    return made;
}

void KRVTools::ShowPrivacyPolicy() { ShowPanel(privacyPolicyObj, privacyPolicy); }
void KRVTools::ShowUserAgreement() {
    // Must be read before ShowPanel, which fills userAgreementObj and would make every call look
    // like a reuse.
    const bool fresh = !userAgreementObj || userAgreementObj->destroyed();
    SceneObject* made = ShowPanel(userAgreementObj, privacyPolicy);
    auto* panel = made ? made->GetComponent<KRVPanel>() : nullptr;
    if (!panel || !fresh) return;
    // Dressed as the privacy panel was when it was made; the same text box, other words.
    panel->configs.clear();
    panel->config = kUserAgreementConfig;
    panel->Adapt();
}

void KRVTools::ShowAgeAppropriateTips() { ShowPanel(AgeAppropriateTipsObj, AgeAppropriateTips); }

void KRVTools::ShowExitPanel() {
    if (auto* panel = sceneObject().GetComponentInChildren<exit>(true)) panel->Show();
    else Log::Warning("notice host: no exit panel to show");
}

} // namespace gw
