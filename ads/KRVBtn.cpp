/*
 * Lets a scene object open a notice panel or request an ad key. OnStart decides whether the button
 * belongs to the running channel and, for interface buttons, hooks OnClick to the UiButton;
 * collider buttons are polled in OnUpdate instead. Notices are sent by name to the "KRVTools"
 * object, and ad keys go through KRVGlobal.
 */
#include "ads/KRVBtn.h"

#include "ads/KRVGlobal.h"
#include "ads/KRVTools.h"
#include "core/ControlHitTest.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/World.h"
#include "platform/ui/UiButton.h"

namespace gw {

using KRVType::Channel;

GW_REGISTER(KRVBtn) {
    type.Field("channel", &KRVBtn::channel)
        .Field("isActive", &KRVBtn::isActive)
        .Field("btnType", &KRVBtn::btnType)
        .Field("useType", &KRVBtn::useType)
        .Field("key", &KRVBtn::key)
        .Field("callBack", &KRVBtn::callBack)
        .Method("OnClick", &KRVBtn::OnClick);
}

namespace {
// Only an enabled camera on an active object counts, so there is no main camera while it is
// switched off.
Camera* MainCamera(const World& world) {
    for (auto& o : world.objects())
        if (o->activeInHierarchy() && o->CompareTag("MainCamera"))
            if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}
} // namespace

bool KRVBtn::ForRunningChannel() const { return channel == Channel::NONE || channel == KRVGlobal::GetChannel(); }

void KRVBtn::OnStart() {
    if (!ForRunningChannel()) {
        sceneObject().SetActive(isActive);
        return;
    }
    // Reached only on a matching channel. Elsewhere a button left visible by isActive stays deaf
    // to OnClick, even when that is called by name.
    clickable_ = true;
    if (useType != UseType::UGUI) return;
    auto* button = sceneObject().GetComponent<UiButton>();
    if (!button) button = &sceneObject().AddComponent<UiButton>();
    button->AddClickHandler([this] { OnClick(); });
}

// An ACCOMPANYING button needs no click: its key is requested each time it is enabled, and OnClick
// ignores the type.
void KRVBtn::OnEnable() {
    if (ForRunningChannel() && btnType == BtnType::ACCOMPANYING) RequestKey();
}

void KRVBtn::OnUpdate() {
    if (useType != UseType::COLLISION || !world().input().pointerPressedThisFrame()) return;
    Collider* hit = ControlHitTest::HitUnbounded(MainCamera(world()), world().input().pointerPosition());
    // The collider must sit on this very object; a hit on a child's collider does not count.
    if (!hit || &hit->sceneObject() != &sceneObject()) return;
    // The pointer on the collider is the click; no channel test here.
    if (btnType == BtnType::AGE) Open(GW_METHOD(KRVTools, ShowAgeAppropriateTips));
    else if (btnType == BtnType::PRIVACY) Open(GW_METHOD(KRVTools, ShowPrivacyPolicy));
    else if (btnType == BtnType::AD_CLICK_EVENT) RequestKey();
}

void KRVBtn::OnClick() {
    if (!clickable_) return;
    switch (btnType) {
    case BtnType::AGE: Open(GW_METHOD(KRVTools, ShowAgeAppropriateTips)); break;
    case BtnType::PRIVACY: Open(GW_METHOD(KRVTools, ShowPrivacyPolicy)); break;
    case BtnType::AD_CLICK_EVENT: RequestKey(); break;
    case BtnType::ACCOMPANYING: break;
    }
}

void KRVBtn::Open(const char* message) {
    if (SceneObject* host = world().Find("KRVTools")) host->SendByName(message);
}

void KRVBtn::RequestKey() {
    // The callback captures a copy of the text and not the button, so it stays valid if the button
    // is destroyed before the ad reports success.
    std::string followUp = callBack;
    KRVGlobal::StartAds(Channel::NONE).CallAds(key, [followUp] {
        if (!followUp.empty()) KRVGlobal::StartAds(Channel::NONE).CallAds(followUp);
    });
}

} // namespace gw
