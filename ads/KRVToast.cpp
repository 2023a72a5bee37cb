/*
 * Runs a toast from waiting to removal as one routine started in OnStart. There is no shared queue
 * object: each toast polls its earlier siblings under the common parent, so destroying itself at
 * the end is what lets the next one start.
 */
#include "ads/KRVToast.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

GW_REGISTER(KRVToast) {
    type.Field("holdSeconds", &KRVToast::holdSeconds)
        .Field("fadeSeconds", &KRVToast::fadeSeconds)
        .Field("maxWidth", &KRVToast::maxWidth)
        .Field("padding", &KRVToast::padding);
}

void KRVToast::OnStart() {
    SetAlpha(0);
    StartRoutine(Run());
}

bool KRVToast::EarlierToastAlive() const {
    Transform* parent = transform().parent();
    if (!parent) return false;
    for (int i = 0; i < parent->childCount(); ++i) {
        SceneObject& sibling = parent->GetChild(i)->sceneObject();
        // Reaching itself means nothing earlier is alive, so later siblings never hold a toast
        // back.
        if (&sibling == &sceneObject()) return false;
        if (!sibling.destroyed() && sibling.GetComponent<KRVToast>()) return true;
    }
    return false;
}

Routine KRVToast::Run() {
    // The queue is the host's child order: the first toast alive is the one shown.
    co_await WaitUntil{[this] { return !EarlierToastAlive(); }};
    FitToText();
    showing_ = true;
    // The floor gives a zero or negative fadeSeconds still at least one step of fading.
    float fade = std::max(fadeSeconds, 0.01f);
    for (float t = 0; t < fade; t += world().time().unscaledDeltaTime) {
        SetAlpha(t / fade);
        co_await NextFrame{};
    }
    SetAlpha(1);
    co_await WaitRealSeconds{holdSeconds};
    for (float t = 0; t < fade; t += world().time().unscaledDeltaTime) {
        SetAlpha(1 - t / fade);
        co_await NextFrame{};
    }
    SetAlpha(0);
    showing_ = false;
    world().Destroy(sceneObject());
}

void KRVToast::FitToText() {
    auto* text = sceneObject().GetComponentInChildren<UiText>(true);
    auto* rect = sceneObject().GetComponent<UiRect>();
    if (!text || !rect) return;
    // Lay out at the widest, then shrink the background round the lines.
    rect->SetSize({maxWidth + 2 * padding, rect->size().y});
    const UiTextBlock& block = text->Layout();
    // With maxWidth 1500 and padding 36 the first pass is 1572 wide; a block 400 by 80 then gives
    // 474 by 152.
    rect->SetSize({std::min(maxWidth, block.width + 2) + 2 * padding, block.height + 2 * padding});
}

void KRVToast::SetAlpha(float a) {
    alpha_ = a;
    // At full alpha the background stays at 0.8, so the scene shows faintly through it while the
    // text reaches 1.
    if (auto* image = sceneObject().GetComponent<UiImage>()) image->color.a = 0.8f * a;
    if (auto* text = sceneObject().GetComponentInChildren<UiText>(true)) text->color.a = a;
}

} // namespace gw
