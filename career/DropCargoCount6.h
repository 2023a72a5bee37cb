#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Collider;
class PlayerCar6;
class TextMesh;

/// The cargo-loss counter: a trigger volume on a load bed that counts the cargo pieces
/// ("Cargo", the children of CargoHolderObj) still on it while the vehicle drives (a piece
/// that leaves while the vehicle is stopped, as when its task has just been completed, is not
/// counted). When the last one falls off the
/// vehicle stops, the level-failed menu shows and the scene reloads kReloadSeconds later, so
/// the level resumes at the running task. A piece counted as lost that comes back into the
/// volume (thrown up off a bump or a bend and fallen back onto the bed) counts again.
class DropCargoCount6 : public Component {
    GW_COMPONENT(DropCargoCount6)
public:
    static constexpr std::string_view kCargoTag = "Cargo";
    static constexpr float kReloadSeconds = 3;  ///< seconds

    PlayerCar6* ConnVehicleScript = nullptr;
    Transform* CargoHolderObj = nullptr;
    int TotalCargoCount = 0;
    int CurrCargoCount = 0;
    TextMesh* CargoCountText = nullptr;
    SceneObject* LevelFailedMenu = nullptr;

    void OnCreate() override;
    /// The counter shows only while the cargo rides (its holder is switched on) and the
    /// vehicle drives: not before the cargo task, nor through a pause or after the task.
    void OnUpdate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void ShowCount();
    Routine ReloadLevel();

    std::vector<const Collider*> lost_;  ///< pieces counted as lost, in case they come back
};

} // namespace gw
