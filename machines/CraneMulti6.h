#pragma once
#include <array>
#include <vector>

#include "core/ControlRecord.h"
#include "machines/ArmThumbs.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
class CraneSupport6;
class MainCamera6;
class RopeController;
class Transform;
class VariableHolder6;
struct AudioClip;
struct Touch;

/// Works a machine whose equipment has several joints (an excavator's slew, boom, stick and
/// bucket; a wheel loader's arm; a crane truck's slewing base, luffing boom holder,
/// telescoping sections and hoist rope) through on-screen bars with draggable thumbs.
///
/// While a thumb is held beyond half its bar's radius, its part turns at 10 degrees per
/// second, slides at 1 unit per second or reels its rope, within the part's limits; the
/// speed does not depend on how far the thumb is pushed. A four-way bar works two parts,
/// only the dominant deflection acting. The thumbs do not move the parts: the bars and the
/// fingers on them are an ArmThumbs, which each physics step writes the held thumbs' pushes
/// over the record of the last Drive() (one signed push per part, in the part's own sense),
/// and the parts are worked from that record alone, so a script, a replay or a bot drives
/// the machine through Drive() exactly as the thumbs do.
///
/// A crane truck opens its outriggers when started and, stopped with wind-up, folds itself
/// back (rope in, sections retracted, base and boom holder straight, outriggers folding) and
/// then sets CraneIsClosedNow on the task that owns it.
class CraneMulti6 : public Component, private ArmThumbs::Listener {
    GW_COMPONENT(CraneMulti6)
public:
    static constexpr float kRotateSpeed = 10;      ///< degrees per second
    static constexpr float kFullTurn = 359.9f;     ///< degrees: a range this wide slews all the way round
    static constexpr float kSlideSpeed = 1;        ///< units per second
    static constexpr float kTelescopeSpeed = 0.3f; ///< units per second, crane-truck sections
    static constexpr float kRopeInput = 0.5f;      ///< reel input per unit of direction
    static constexpr float kWindUpRopeInput = -1;  ///< reel input while winding up
    static constexpr float kRetractSpeed = 2;      ///< units per second, wind-up
    static constexpr float kStraightenSpeed = 0.5f;///< quaternion component per second, wind-up
    static constexpr float kStartVolume = 0.5f;
    static constexpr float kEndVolume = 1.0f;
    enum Mode { kRotate = 0, kSlide = 1, kRope = 2 };

    // Level data.
    VariableHolder6* VariableHolderScript = nullptr;
    RopeController* RopeScript = nullptr;       ///< may be absent
    Camera* ControlsCam = nullptr;
    MainCamera6* MainCamScript = nullptr;
    AudioSource* NowPlay = nullptr;             ///< hydraulic start and end one-shots
    const AudioClip* HydraulicStartSound = nullptr;
    const AudioClip* HydraulicEndSound = nullptr;
    std::vector<AudioSource*> CranePartsSound;  ///< motion sound of each part
    std::vector<Transform*> CraneParts;         ///< the joints in control order: N parts
    SceneObject* CraneControlsObject = nullptr;  ///< holds the bars; shown while operated
    std::vector<Transform*> Bars;               ///< first child: the thumb, with a collider
    std::vector<int> RotMovRop;                 ///< per part: Mode
    std::vector<int> CranePartAxis;             ///< per part: 0 x, 1 y, 2 z (local)
    std::vector<float> ItsMinLimit, ItsMaxLimit; ///< degrees in [0, 360) or local units
    std::vector<bool> ChangeBarAxis;            ///< reverses the sense of the part's bar
    int CraneTopPosInArray = 0;                 ///< part whose thumb plays the hydraulic sounds
    Transform* CameraTargetCrane = nullptr;     ///< chase target; the hook end on a rope machine
    float CameraDistanceCrane = 10;             ///< units
    /// Degrees the work view looks down at the hook from when the crane starts; 0 keeps the
    /// chase camera's own start pitch. A tower crane's view from beyond the hook looks along
    /// the jib, so the trolley moves the hook toward and away from the eye: from high above,
    /// in and out become up and down on the screen and the pad under the hook stays in view.
    float CameraPitchCrane = 0;
    bool IsThisCraneTruck = false;
    std::vector<Transform*> ArmBars;            ///< telescoping sections of a crane truck
    std::vector<float> ArmBarsMin, ArmBarsMax;  ///< range of each section's local z
    Transform* CraneBase = nullptr;             ///< slewing base of a crane truck
    Transform* CraneArmHolder = nullptr;        ///< luffing boom holder of a crane truck
    bool ContainerLoader = false;
    bool CanMoveForward = true;                 ///< container loader: positive slides allowed
    bool CanMoveBackward = true;                ///< container loader: negative slides allowed
    /// The task that owns the machine now; each must be a CraneClosedReport.
    Component* ConnectedDualMachTaskScript = nullptr;
    Component* ConnectedFillLandTaskScript = nullptr;
    Component* ConnectedDualMachTaskFModeScript = nullptr;

    // Run-time state.
    bool StopOperating = true;
    int ArrayLength = 0;
    std::vector<Vector3> NewRot;               ///< target local Euler angles per part
    Vector3 NewPos, newposbars;
    CraneSupport6* CraneSupportScript = nullptr;  ///< on the first child (crane truck)
    float BarThumbDir = 0;
    float RopeClosedPos = 0;
    /// What was asked of each part in the last physics step, in the part's own sense.
    ControlRecord Controls;

    void StartTheCrane(bool FromDualMachTask);
    void StopTheCrane(bool WindUpCrane);
    void GetCranePartsAngles();
    /// Works the parts from this record in the coming steps; a thumb held on screen writes
    /// its own part's push over it. A part whose push goes back to 0 is released (sound off,
    /// rope stopped) unless a thumb holds it.
    void Drive(const ControlRecord& request);
    /// The on-screen bars and the fingers on their thumbs.
    const ArmThumbs& thumbs() const { return thumbs_; }

    void ValidateLevelData() const override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void OrganizeAll();
    void ThumbTaken(int bar) override;
    void ThumbReleased(int bar) override;
    void PartIdle(int part) override;
    void JoystickWorking(int SeqNumber, float push, bool StopTheRope);
    void RotateIt(int WhichPart);
    void MoveIt(int WhichPart);
    void StopPartSound(int k);
    void SetRope(float input);
    float ArmBarZ(int j) const;
    void SetArmBarZ(int j, float z);
    void ReportClosed();

    void windupcrane();
    void StartRetractStage();
    Routine windupcrane0();
    Routine windupcraneNegativeValues();
    Routine windupcranePositiveValues();
    Routine windupcrane1();
    Routine windupcrane2();

    void ValidateArrays() const;
    void ValidateCraneTruck() const;

    ArmThumbs thumbs_;
    ControlRecord driven_;                            ///< the last Drive() request
    std::array<bool, ControlRecord::kArmParts> worked_{};   ///< parts worked this step
    std::array<bool, ControlRecord::kArmParts> stopsRope_{}; ///< worked by a four-way's horizontal
};

} // namespace gw
