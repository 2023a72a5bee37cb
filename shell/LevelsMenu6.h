#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"
#include "core/TapTracker.h"
#include "shell/SlidingStrip.h"

namespace gw {

class Animation;
class Camera;
class Collider;
class SceneObject;

/// The levels of one mode: a strip the player drags sideways, one entry per level (the
/// entry's name is the level's scene name; its children are 0 the play button, 1 the level's
/// required-vehicles menu, 2 the done-once icon). A tap on a play button (a press whose finger
/// lifts without swiping the strip, TapTracker) requests the ad "ads" and opens the
/// required-vehicles menu after the button animation; that menu loads the level.
///
/// The strip comes to rest on a card (CardRest: a swipe of more than a fifth of a card turns
/// one card its way, a longer drag rests on the card nearest to where it was let go); a press
/// stops a running slide, so strokes in a row turn a card each. Let go beyond a bound, it
/// slides back to the bound.
class LevelsMenu6 : public Component {
    GW_COMPONENT(LevelsMenu6)
public:
    Camera* ControlsCam = nullptr;
    float SliderMin = 0;
    float SliderMax = 27;
    Transform* LevelMenu = nullptr;
    int LevelMenuLength = 0;
    std::vector<Collider*> LevelPlayButtColl;
    std::vector<Animation*> LevelPlayButtAnim;
    std::vector<SceneObject*> ConnReqdVehiclesMenu;
    std::vector<SceneObject*> LevelDoneOnceIcon;
    std::vector<std::string> LevelsNames;
    std::string LevelToLoadName;
    int FingerID = -1;

    static constexpr float kUpperSnap = 26.7f;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    /// The strings key of a level card's plate once every vehicle it needs is owned (the
    /// plate otherwise names what is still to buy).
    static constexpr std::string_view kReadyPlateKey = "LevelPlateReady";
    /// Loads the scene named LevelToLoadName.
    void LoadNewLevel();

private:
    SlidingStrip Strip() const { return {SliderMin, SliderMax, kUpperSnap, false}; }
    void Began(const Touch& touch, Collider& hit);
    void Tapped(const Collider& button);
    Routine OpenRequiredVehicles(int level, float delay);
    /// Each card whose vehicles are all owned says so on its plate.
    void MarkReadyCards();

    TapTracker tap_;
    CardRest cards_;
    RoutineId slide_ = 0;   ///< the running slide, 0 for none
};

} // namespace gw
