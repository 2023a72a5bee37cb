#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "core/ControlHitTest.h"
#include "platform/scene/World.h"

namespace gw {

class Animation;
class Collider;
class SceneObject;
class PauseMenuBase;
class TextMesh;

/// What the 3D menus of a level share: which button a new touch presses, the press
/// animation's length that their actions wait for, their texts, and the pause menu that
/// keeps the money ledger.
struct MenuKit {
    /// Calls onPress(collider) for the collider under each touch in its began phase (the
    /// controls-camera ray of ControlHitTest); stops when onPress returns true (the menu acted
    /// and may have closed). The touch a menu acted on is used up: a control that the menu's
    /// closing uncovers under it is not pressed by it too. onPress may also take the touch
    /// as a second argument.
    template <class F> static void ForEachPress(World& world, Camera* controlsCam, F&& onPress) {
        Input& input = world.input();
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            if (touch.phase != TouchPhase::Began) continue;
            Collider* hit = ControlHitTest::Hit(controlsCam, touch);
            if (!hit) continue;
            bool acted = false;
            if constexpr (std::is_invocable_v<F&, Collider&, const Touch&>) acted = onPress(*hit, touch);
            else acted = onPress(*hit);
            if (acted) {
                input.UseUp(touch.fingerId);
                return;
            }
        }
    }

    /// Plays a button's press animation (when it has one) and returns its clip's length in
    /// seconds, after which the button's action runs.
    static float PlayPress(Animation* animation);
    static void SetText(TextMesh* text, std::string value);
    /// Shows or hides an optional object.
    static void Show(SceneObject* object, bool shown);
    /// The pause menu of the sibling object named "PauseMenu" under the parent of `menu`.
    static PauseMenuBase* FindPauseMenu(SceneObject& menu);
    /// Takes money through the pause menu's ledger operation (which also shows the balance),
    /// or through the ledger itself in a scene without a pause menu, so nothing is ever free.
    static void Charge(World& world, PauseMenuBase* moneyScript, int amount);
};

} // namespace gw
