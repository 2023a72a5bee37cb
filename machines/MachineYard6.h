#pragma once
#include <string>
#include <vector>

#include "machines/CraneClosedReport.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class SceneObject;
class CraneMulti6;
class CraneSingle6;
class MainCamera6;
class PlayerCar6;
class TextMesh;
struct Touch;

/// The try-out yard for machines: one machine at a time is in use, either driving or with
/// its arm working. "Next machine" stops the one in use and hands the next one its arm;
/// "Drive / work" switches the one in use between its pedals and its arm, as the tasks that
/// use machines will. Each machine's arm controller is on the vehicle's child 5 when the
/// scene loads.
class MachineYard6 : public Component, public CraneClosedReport {
    GW_COMPONENT(MachineYard6)
public:
    static constexpr int kArmChild = 5;

    std::vector<PlayerCar6*> Machines;
    MainCamera6* MainCamScript = nullptr;
    Camera* ControlsCam = nullptr;             ///< draws the yard's two buttons
    Collider* NextMachineButton = nullptr;
    Collider* DriveOrWorkButton = nullptr;
    TextMesh* MachineName = nullptr;           ///< shows the machine in use
    /// The machines' signs, by machine: the name shown for the one in use is its sign's text,
    /// in the run's language; a machine without a sign shows its object's name.
    std::vector<TextMesh*> Signs;
    SceneObject* DriveLabel = nullptr;          ///< the mode button's word while the arm works
    SceneObject* WorkLabel = nullptr;           ///< and while the machine drives
    int Selected = 0;                          ///< index in Machines of the machine in use
    bool Working = true;                       ///< its arm is in use (else it drives)
    bool WindingUp = false;                    ///< waiting for a crane truck's report

    void NextMachine();
    void ToggleDriveWork();

    void ValidateLevelData() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Use(bool switching);
    void Release();
    void ShowNames();

    /// Each machine's arm controller, taken at creation: an excavator's first start moves
    /// three of its children under its upper body, after which child 5 is another object.
    struct Arm {
        CraneMulti6* multi = nullptr;
        CraneSingle6* single = nullptr;
    };
    std::vector<Arm> arms_;
};

} // namespace gw
