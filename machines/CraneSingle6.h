#pragma once
#include <string>

#include "core/ControlRecord.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
class MainCamera6;
class RopeController;
class Transform;
class VariableHolder6;
struct AudioClip;
struct Touch;

/// Works a machine with one controllable joint (a recovery truck's boom, a logistic truck's
/// loader arm, a dumper's body, a forklift's mast, or a single hoist rope) through one
/// horizontal or vertical bar with a draggable thumb. It shares the bar layout and the dead
/// zone of the multi-joint controller, with its own speeds: 15 degrees per second, 1 unit
/// per second, and a rope input of ±1.
///
/// On the three trucks a second part follows a rotating joint by a fixed rule (the logistic
/// truck's arm head, the recovery truck's lift frame, the dumper's tailgate). A forklift's
/// mast may only go down while CanMoveDown. As in the multi-joint controller, the thumb
/// fills a ControlRecord (arm[0], in the joint's own sense) each physics step and the joint
/// is worked from it, so Drive() works it without a touch.
class CraneSingle6 : public Component {
    GW_COMPONENT(CraneSingle6)
public:
    static constexpr float kRotateSpeed = 15;   ///< degrees per second
    static constexpr float kSlideSpeed = 1;     ///< units per second
    static constexpr float kDumperSpeed = 20;   ///< degrees per second, the dumper's tailgate
    static constexpr float kLogisticMax = 180;  ///< degrees
    static constexpr float kRecoveryMax = 64;   ///< degrees
    static constexpr float kDumperMax = 50;     ///< degrees
    enum Mode { kRotate = 0, kSlide = 1, kRope = 2 };

    // Level data.
    VariableHolder6* VariableHolderScript = nullptr;
    Camera* ControlsCam = nullptr;
    MainCamera6* MainCamScript = nullptr;
    RopeController* RopeScript = nullptr;  ///< needed only in rope mode
    AudioSource* NowPlay = nullptr;        ///< plays SoundClip while the joint is worked
    const AudioClip* SoundClip = nullptr;
    Transform* Bar = nullptr;              ///< first child: the thumb, with a collider
    Transform* CranePart = nullptr;        ///< the joint
    SceneObject* CraneControlsObject = nullptr;
    int RotMovRop = 0;                     ///< Mode
    int CranePartAxis = 0;                 ///< 0 x, 1 y, 2 z (local)
    float ItsMinLimit = 0, ItsMaxLimit = 0; ///< degrees in [0, 360) or local units
    bool ChangeBarAxis = false;
    Transform* CameraTargetCrane = nullptr;
    float CameraDistanceCrane = 10;        ///< units
    Transform* SecondCranePart = nullptr;  ///< may be absent
    bool LogisticTruck = false, RecoveryTruck = false, DumperTruck = false;
    bool ForkLift = false;
    bool CanMoveDown = true;               ///< forklift: downward slides allowed

    // Run-time state.
    bool StopOperating = true;
    Transform* Thumb = nullptr;
    Collider* ThumbColl = nullptr;
    int ThumbAxis = 0;
    float BarMin = 0, BarMax = 0;
    float BarsCenter = 0, BarsCenterDist = 0;
    int FingerId = -1;
    Vector3 NewRot1, NewRot2;
    Vector2 NewPos;
    Vector3 NewPos2;
    float BarThumbDir = 0;
    float LastSavedRotAngle2 = 0;  ///< kept for level data that sets it; never read
    /// What was asked of the joint in the last physics step (arm[0]), in its own sense.
    ControlRecord Controls;

    void StartTheCrane(bool FromDualMachTask);
    void StopTheCrane();
    void GetCranePartsAngles();
    /// Works the joint from arm[0] of this record in the coming steps, as if the thumb were
    /// held while it is non-zero; a held thumb wins. Back to 0 releases the joint.
    void Drive(const ControlRecord& request);

    void ValidateLevelData() const override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void OrganizeAll();
    void HandleTouch(const Touch& t);
    void TouchStarted(int FingerID);
    void TouchFinished();
    void DoWork(float push);
    void RotateIt();
    void TurnSecondPart(float step);
    void MoveIt();
    void ReleaseWork();

    float driven_ = 0;  ///< arm[0] of the last Drive() request
};

} // namespace gw
