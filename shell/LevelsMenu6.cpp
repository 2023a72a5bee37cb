/*
 * Runs a strip of level cards that can be dragged or tapped. OnCreate fills several lists in child
 * order, so one index means the same card in all of them and in the strip's children. A press
 * reaches Began through the strip's update, a completed tap reaches Tapped, and that stores the
 * scene name and opens the card's vehicles menu after a delay. LoadNewLevel later reads the stored
 * name, so a tap has to come first.
 */
#include "shell/LevelsMenu6.h"

#include <algorithm>
#include <cmath>

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Strings.h"
#include "shell/RequiredVehiclesMenu6.h"
#include "platform/scene/SceneManager.h"

namespace gw {

GW_REGISTER(LevelsMenu6) {
    type.Field("ControlsCam", &LevelsMenu6::ControlsCam)
        .Field("SliderMin", &LevelsMenu6::SliderMin)
        .Field("SliderMax", &LevelsMenu6::SliderMax)
        .Method("LoadNewLevel", &LevelsMenu6::LoadNewLevel);
}

namespace {

// Gives null for a missing child or component. OnCreate pushes that null too, which keeps its
// lists the same length and their indices aligned.
template <class T> T* ChildComponent(Transform& entry, int index) {
    Transform* child = entry.GetChild(index);
    return child ? child->sceneObject().GetComponent<T>() : nullptr;
}

SceneObject* ChildObject(Transform& entry, int index) {
    Transform* child = entry.GetChild(index);
    return child ? &child->sceneObject() : nullptr;
}

} // namespace

void LevelsMenu6::OnCreate() {
    LevelMenu = &transform();
    LevelMenuLength = LevelMenu->childCount();
    const Preferences& prefs = world().prefs();
    for (int i = 0; i < LevelMenuLength; ++i) {
        Transform& entry = *LevelMenu->GetChild(i);
        LevelPlayButtColl.push_back(ChildComponent<Collider>(entry, 0));
        LevelPlayButtAnim.push_back(ChildComponent<Animation>(entry, 0));
        ConnReqdVehiclesMenu.push_back(ChildObject(entry, 1));
        LevelDoneOnceIcon.push_back(ChildObject(entry, 2));
        LevelsNames.push_back(entry.sceneObject().name());
        if (prefs.GetInt(PrefKeys::DoneOnceKey(LevelsNames.back()), 0) == PrefValues::FlagSet)
            MenuKit::Show(LevelDoneOnceIcon.back(), true);
    }
    cards_ = CardRest::Of(*LevelMenu);
}

void LevelsMenu6::OnEnable() {
    MarkReadyCards();
    // Takes the resting card from where the strip stands now, so enabling the menu again continues
    // from its present position.
    cards_.rest = cards_.Nearest(Strip(), transform().position().x);
}

void LevelsMenu6::MarkReadyCards() {
    const std::string* ready = world().strings().Find(std::string(kReadyPlateKey));
    if (!ready) return;
    for (int i = 0; i < LevelMenuLength; ++i) {
        auto* required = ConnReqdVehiclesMenu[i] ? ConnReqdVehiclesMenu[i]->GetComponent<RequiredVehiclesMenu6>() : nullptr;
        if (!required || !required->OwnsEverything()) continue;
        // The plate is looked up by the card's own name: an entry called Level1 needs a child
        // called Level1PlateLabel. A card without one is skipped.
        Transform* plate = LevelMenu->GetChild(i)->Find(LevelsNames[i] + "PlateLabel");
        auto* text = plate ? plate->sceneObject().GetComponent<TextMesh>() : nullptr;
        if (!text) continue;
        // The label may not have been switched on yet, when it takes its key's words.
        text->key = std::string(kReadyPlateKey);
        MenuKit::SetText(text, *ready);
    }
}

void LevelsMenu6::OnUpdate() {
    // The strip runs before the tap tracker, so a press that Began hands to tap_ is already known
    // when Follow looks at this frame's input.
    Strip().Update(*this, transform(), ControlsCam, FingerID, [this](const Touch& touch, Collider& hit) { Began(touch, hit); },
                   &cards_, &slide_);
    if (const Collider* button = tap_.Follow(world().input(), world().screenHeight())) Tapped(*button);
}

void LevelsMenu6::Began(const Touch& touch, Collider& hit) {
    FingerID = touch.fingerId;
    if (slide_ != 0) StopRoutine(slide_);
    // Zero stands for no slide, so the id is cleared together with the stop; otherwise the next
    // press would stop a routine that is already gone.
    slide_ = 0;
    for (int i = 0; i < LevelMenuLength; ++i)
        if (LevelPlayButtColl[i] == &hit) tap_.Pressed(touch, hit);
}

void LevelsMenu6::Tapped(const Collider& button) {
    for (int i = 0; i < LevelMenuLength; ++i) {
        if (LevelPlayButtColl[i] != &button) continue;
        const float delay = MenuKit::PlayPress(LevelPlayButtAnim[i]);
        // Stored before the routine starts, because the menu it opens leads to LoadNewLevel, which
        // takes no argument and reads this field.
        LevelToLoadName = LevelsNames[i];
        StartRoutine(OpenRequiredVehicles(i, delay));
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("ads");
        return;
    }
}

Routine LevelsMenu6::OpenRequiredVehicles(int level, float delay) {
    co_await WaitSeconds{delay};
    MenuKit::Show(ConnReqdVehiclesMenu[level], true);
}

void LevelsMenu6::LoadNewLevel() { world().scenes().LoadScene(LevelToLoadName); }

} // namespace gw
