#pragma once
#include <string_view>
#include <vector>

#include "core/ControlRecord.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "vehicles/Drivetrain.h"
#include "vehicles/Gearbox.h"
#include "vehicles/VehicleLights.h"

namespace gw {

class AudioSource;
class BuyFuelPumpButt6;
class Camera;
class Collider;
class MainCamera6;
class MiniMap6;
class ParticleEffect;
class PlayerCarFuel6;
class PlayerCarOptions6;
class RigidBody;
class Transform;
class VariableHolder6;
class WheelCollider;
class World;
struct AudioClip;
struct Touch;

/// The drivable vehicle: turns the on-screen pedals, gear lever and horn button into its
/// control record (`Control`), which its drivetrain reads each physics step (a script, a bot
/// or a test may fill the record instead); plays the engine, reverse-alarm, horn and crash
/// sounds, keeps the visible wheels on the physics wheels, and offers the entry points by
/// which tasks and menus start and stop it. Steering is handed to the steering control chosen
/// in the settings. The drivetrain (with the gearbox) and the lights are parts it owns.
///
/// Layout by child index of the vehicle root (docs/vehicle.md): 1 visible wheels (child i
/// for ColliderWheels[i]); 2 lights (1 brake, 2 reverse); 3 cabin interior (InCarCamera6);
/// PedalsObject's child 3 is the horn button. An excavator's upper body is child 5, child 0.
class PlayerCar6 : public Component {
    GW_COMPONENT(PlayerCar6)
public:
    float EnginePower = 0;  ///< N·m: motor torque of wheel 0 after the last physics step
    MainCamera6* MainCamScript = nullptr;
    Camera* ControlsCam = nullptr;
    Collider* InCarCamColl = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    PlayerCar6* ThisVehicleScript = nullptr;  ///< this component, set at creation
    RigidBody* ThisRigidBody = nullptr;
    Transform* ThisTransform = nullptr;       ///< the vehicle's root, handed to the chase camera
    std::vector<WheelCollider*> ColliderWheels;  ///< at least four; wheels 0 and 1 give the rpm
    std::vector<WheelCollider*> WheelsForSteer;  ///< handed to the steering control
    ParticleEffect* Smoke = nullptr;
    AudioSource* VeichleSound = nullptr;      ///< engine: start clip, then running clip
    AudioSource* CollisionSound = nullptr;
    const AudioClip* FwdSound = nullptr;      ///< running-engine clip
    AudioSource* RevAlarm = nullptr;
    const AudioClip* EngineStartSound = nullptr;
    AudioSource* CarVolumeWithPedal = nullptr;  ///< throttle sound, louder while a pedal drives
    SceneObject* PedalsObject = nullptr;       ///< pedals, lever and horn button
    std::vector<SceneObject*> SteerControls;   ///< the four steering controls, by "SteerID"
    int SteerID = 0;
    Transform* GasPedalT = nullptr;
    Collider* GasPedalColl = nullptr;
    bool PedalsTouched = false;               ///< a pedal press is in force
    Transform* BrakePedalT = nullptr;
    Collider* BrakePedalColl = nullptr;
    Transform* GearLeverT = nullptr;
    Collider* GearLeverColl = nullptr;
    Transform* GearLeverFwdPosObj = nullptr;
    Transform* GearLeverRevPosObj = nullptr;
    SceneObject* HornButton = nullptr;         ///< found at creation
    Collider* HornButtColl = nullptr;         ///< found at creation
    AudioSource* HornSound = nullptr;         ///< found at creation
    bool UsingHorn = false;
    bool HornPlaying = false;
    int FingerID = -1;                        ///< finger slot shared by both pedals and the lever
    SceneObject* OptionsMenuButt = nullptr;
    PlayerCarOptions6* OptionMenuScript = nullptr;
    SceneObject* FuelConsumptionSymbol = nullptr;  ///< fuel gauge; set: the vehicle burns fuel
    PlayerCarFuel6* ThisVehicleFuelScript = nullptr;  ///< set at creation when the vehicle uses fuel
    SceneObject* BuyFuelMenuPumpButt = nullptr;    ///< pump offer button
    BuyFuelPumpButt6* BuyFuelMenuPumpButtScript = nullptr;
    SceneObject* MiniMap = nullptr;             ///< shown while the vehicle runs
    MiniMap6* MiniMapScript = nullptr;         ///< pointed at each task's target
    std::vector<Transform*> VisualWheels;     ///< built at creation
    int WheelsLength = 0;
    Vector3 VisualWheelsPos;                  ///< scratch: one wheel's world pose
    Quaternion VisualWheelsRot;
    float EngineTorque = 100;                 ///< N·m at gear ratio 1
    float MaxEngineRPM = 500;                 ///< rpm: up-shift threshold
    float MinEngineRPM = 100;                 ///< rpm: down-shift threshold
    float CameraDistance = 10;                ///< units: chase distance handed to the camera
    /// N·m on every wheel while the brake pedal is held. The default suits a light vehicle;
    /// a heavy one sets its own in the level data, so that a full pedal stops it from town
    /// speed within a few lengths (about 5 m/s² on the truck's 2000 kg and 0.5 m wheels).
    float PedalBrakeTorque = kPedalBrakeTorque;
    int MoveTheCar = 0;                       ///< drive factor on the torque: 1, -1 or 0
    /// Set by a machine at work (the mixer pouring): with no pedal down the wheels hold at
    /// the parked brake torque instead of letting the vehicle coast.
    bool WorkBrake = false;
    int movethecar = 1;                       ///< lever direction: 1 forward, -1 reverse
    float CarSpeed = 0;                       ///< units per second
    int CurrentGear = 0;                      ///< 0, 1 or 2
    std::vector<float> GearRatio{2, 2, 3};    ///< at least three entries
    float EngineRPM = 0;
    bool StopOperating = true;                ///< ignores input and physics stepping while true
    RigidBody* ConnTrailerRB = nullptr;       ///< set by Trailer6
    /// What the driver asks this step. The on-screen controls write it as they are pressed;
    /// anything else that drives the vehicle (an input script, a replay, a bot) may write it
    /// between frames instead, and the next physics step takes it.
    ControlRecord Control;

    static constexpr int kDrivenWheels = 4;
    static constexpr int kGears = Gearbox::kGears;
    static constexpr float kPedalBrakeTorque = 500;    ///< N·m: PedalBrakeTorque's default
    static constexpr float kParkedBrakeTorque = 10000; ///< N·m while stopped
    static constexpr float kSmokeBelowSpeed = 2;       ///< units per second
    /// Units per second below which a vehicle in a pump zone is offered the pump: slow enough
    /// to stop at it, and the offer stays up for as long as the vehicle is there.
    static constexpr float kPumpOfferSpeed = 6;
    static constexpr float kThrottleRise = 0.015f;     ///< volume per physics step
    static constexpr float kThrottleFall = 0.008f;     ///< volume per physics step
    static constexpr float kCentreOfMassHeight = -1.4f; ///< body-local units
    /// Share of the drive torque the engine holds the driven wheels back with while neither
    /// pedal is down: a quarter makes a lorry coasting from town speed stop within a block.
    static constexpr float kEngineBrakeShare = 0.25f;
    /// m/s²: the sideways acceleration the steering lock allows at speed. Below the speed
    /// where the full lock turns at this rate the lock is full; above it the wheels turn at
    /// most atan(wheelbase × this / speed²), so a full turn of the drawn wheel or a held
    /// button takes a truck at 10 m/s round a 25 m curve instead of spinning it, and the
    /// same input at walking pace still turns it in its own length.
    static constexpr float kSteerSidewaysAcceleration = 4;
    static constexpr std::string_view kFreeVehicleButton = "免费获取";
    static constexpr std::string_view kFreeFuelButton = "加油";

    // Entry points of tasks and menus.
    void StartTheTask(Transform* MiniMapTargetIcon, bool fromdualmachtask);
    void StartTheVehicle(bool FromDualMachTask);
    void StopTheTask();
    void StopTheVehicle(bool StopVehicleSound);
    void ResetGearAndPedals();
    void EnableControls();
    void DisableControls();
    void SetSteerObject();
    void ThroughSmokeNow();
    void WaitForSound();

    void PedalsTouchBegan(Transform* ThisPedal, int TouchID, float BrakeTorque, bool BrakeStatus);
    void PedalsTouchCancel();
    void GearLeverTouched(int gearfingerid);

    /// The gear the gearbox picks (Gearbox::Choose).
    static int ChooseGear(float engineRPM, float wheelRPM, const std::vector<float>& ratios, int currentGear,
                          float maxRPM, float minRPM) {
        return Gearbox::Choose(engineRPM, wheelRPM, ratios, currentGear, maxRPM, minRPM);
    }
    /// The ad-button rewards: a free vehicle through the free-mode organizer, a full tank
    /// through the first active fuel gauge.
    static void FreeVehicleReward(World& world);
    static void FreeFuelReward(World& world);

    void ValidateLevelData() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnCollisionStarted(const Collision& collision) override;
    /// A pump zone ("Fuel") offers the pump while the vehicle is inside it, driving, and
    /// slower than kPumpOfferSpeed.
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

    VehicleLights& Lights() { return lights_; }
    /// A steering control turned to `degrees` of steer angle: recorded as `Control.steer`
    /// (the share of the full lock, signed by the steering sense) and applied at once.
    void SteerBy(float degrees);
    /// Degrees of steer angle a full lock gives now: the tag's angle at low speed, less at
    /// speed (kSteerSidewaysAcceleration). Unsigned.
    float SteerLockNow() const;
    void SetBrakeTorque(float torque);

private:
    void FindLayout();
    void MeasureWheelbase();
    void PlaceVisualWheels();
    void FindHorn();
    void HandleAdButtons();
    void OfferPump();
    void HandleTouch(const Touch& t);
    void TakeControls();
    void SoundHorn(bool on);
    void ApplySteer();
    void SetMiniMap(bool on);
    void SetSteerControl(bool on);
    void CoupleTrailer(bool coupled);
    bool NameStartsWith(std::string_view prefix) const;

    Drivetrain drivetrain_{*this};
    bool inPumpZone_ = false;
    float steerRange_ = 0;  ///< degrees of full lock times the steering sense; 0: no steering
    float wheelbase_ = 0;   ///< m from the steered axle to the other wheels, along the body
    VehicleLights lights_;
};

} // namespace gw
