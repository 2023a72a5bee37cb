#pragma once
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class Renderer;

/// Where on the screen SetPosition6 pins its control.
enum class SelectedPosition6 : int {
    TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, InTheMiddle = 4,
    BottomMiddle = 5, TopMiddle = 6, LeftMiddle = 7, RightMiddle = 8,
};

/// Pins a 3D control to a corner, an edge or the middle of the screen when it is created,
/// whatever the aspect ratio, with margins in percent of the screen height; it keeps its
/// depth. It also runs the one-time hint of the machine-switch button ("newHelp3").
class SetPosition6 : public Component {
    GW_COMPONENT(SetPosition6)
public:
    Collider* SwitchMachButtColl = nullptr;
    SceneObject* newHelp3 = nullptr;
    Camera* ControlsCam = nullptr;
    int SelectPosition6 = static_cast<int>(SelectedPosition6::TopLeft);
    float XAxisDist = 2;  ///< percent of the screen height
    float YAxisDist = 2;  ///< percent of the screen height
    Renderer* ThisRenderer = nullptr;

    /// The screen point (pixels) the control's centre goes to, for a control dx × dy pixels
    /// large on a W × H screen.
    static Vector2 Target(SelectedPosition6 where, float dx, float dy, float W, float H, float xMargin, float yMargin);

    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace gw
