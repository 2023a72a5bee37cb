/*
 * Small helpers for menus that tolerate absent optional parts: a null animation, text, object or
 * pause menu is skipped or replaced by a fallback.
 */
#include "core/MenuKit.h"

#include "core/MoneyLedger.h"
#include "core/PauseMenuBase.h"
#include "platform/anim/Animation.h"
#include "platform/render/TextMesh.h"

namespace gw {

// Without an animation the wait is 0 seconds, so a caller's action need not be held back.
float MenuKit::PlayPress(Animation* animation) {
    if (!animation) return 0;
    animation->Play();
    return animation->ClipLength();
}

void MenuKit::SetText(TextMesh* text, std::string value) {
    if (text) text->text = std::move(value);
}

void MenuKit::Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A menu without a parent has no siblings to search, so the result is null, which Charge accepts.
PauseMenuBase* MenuKit::FindPauseMenu(SceneObject& menu) {
    Transform* parent = menu.transform().parent();
    if (!parent) return nullptr;
    Transform* sibling = parent->Find(PauseMenuBase::kObjectName);
    return sibling ? sibling->sceneObject().GetComponent<PauseMenuBase>() : nullptr;
}

void MenuKit::Charge(World& world, PauseMenuBase* moneyScript, int amount) {
    if (moneyScript)
        moneyScript->SubtractMoney(amount);
    else
        MoneyLedger::Subtract(world.prefs(), amount);
}

} // namespace gw
