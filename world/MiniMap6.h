#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class SceneObject;
class Transform;

/// The heading-up mini-map in the top-right corner: a second camera above the player's
/// vehicle that turns with it, target icons only that camera draws (the last slot is the
/// running task's target), and one pointer per target. While a target is off the map its
/// pointer circles the vehicle, aimed at it; once the target's icon comes into view the
/// pointer sits on the target.
///
/// Layout: `InCarItemsObj`'s first child holds one child per target (turned toward it),
/// each holding its pointer icon; `TargetIconsObj` has as many children, the target icons,
/// each with a MiniMapTarget6. The player vehicle starts and ends a task's map with
/// StartTheTask and TaskFinished and shows or hides this object with the vehicle.
class MiniMap6 : public Component {
    GW_COMPONENT(MiniMap6)
public:
    Camera* ControlsCam = nullptr;            ///< not used here
    Transform* PlayerCar = nullptr;           ///< the vehicle followed; none between tasks
    Camera* MiniCam = nullptr;
    Transform* MiniCamT = nullptr;            ///< taken at initialisation
    Transform* InCarItemsObj = nullptr;       ///< holder of the pointers, carried by the vehicle
    std::vector<Transform*> InCarIconParents; ///< per target: turned to face it
    std::vector<Transform*> InCarIconChilds;  ///< per target: its pointer icon
    Transform* TargetIconsObj = nullptr;
    std::vector<Transform*> TargetIconsT;     ///< per target: its icon; the last is the task's
    std::vector<Vector3> TargetIconsPos;      ///< world positions, taken when a slot is filled
    int ChangeableIconArrayIndex = 0;         ///< the task's slot: TotalIcons − 1
    int TotalIcons = 0;
    std::vector<bool> CamCanSee;              ///< per target: its icon is on the map
    bool VariablesAreInitialized = false;

    static constexpr float kPointerDistance = 120;  ///< pointer pivot units, before the holder's scale
    static constexpr float kMapHeight = 0.333f;     ///< share of the screen height
    static constexpr float kMapRight = 0.99f;       ///< right edge, share of the screen width
    static constexpr float kMapBottom = 0.657f;     ///< bottom edge, share of the screen height

    /// The map's square on a w × h screen, in fractions of the screen (a camera's rect).
    static Rect Viewport(int w, int h);

    void StartTheTask(Transform* playercar, Transform* targeticon);
    void TaskFinished();
    void InCameraRange(bool CanBeSeen, int Selected);
    void InitializeTheVariables();

    void OnFieldsLoaded() override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void ValidateLevelData() const override;

private:
    /// Puts the map's square into the top-right corner for the current screen size.
    void PlaceViewport();
    void FillSlot(int i, Transform* icon);
    /// Puts pointer i back on its circle under its pivot, with the turn it was authored with.
    void ReturnPointer(int i);

    SceneObject* ownObject_ = nullptr;
    std::vector<Quaternion> pointerTurns_;  ///< each pointer's local rotation as authored
    int viewportWidth_ = 0, viewportHeight_ = 0;  ///< screen size the viewport was placed for
};

} // namespace gw
