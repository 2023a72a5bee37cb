/*
 * Turns screen touches into a control record, moves the vehicle by it, and starts and stops
 * everything that goes with driving. OnCreate and OnStart first find the parts by child index and
 * name and measure the steering. After that OnUpdate writes presses into Control, and
 * OnPhysicsStep hands that record to the drivetrain, steers, and puts the visible wheels on the
 * physics wheels. StopOperating gates both paths: StartTheVehicle clears it as its last act before
 * showing the controls, and StopTheVehicle sets it. StartTheTask and StopTheTask wrap those two
 * with the trailer, the task's map target, the engine sound and the horn button.
 */
#include "vehicles/PlayerCar6.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ads/KRVGlobal.h"
#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/PrefKeys.h"
#include "core/VariableHolder6.h"
#include "core/VideoReward.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/World.h"
#include "vehicles/BuyFuelPumpButt6.h"
#include "vehicles/InCarCamera6.h"
#include "vehicles/MainCamera6.h"
#include "vehicles/PlayerCarFuel6.h"
#include "vehicles/PlayerCarOptions6.h"
#include "vehicles/SteerControl.h"
#include "vehicles/SteerTags.h"
#include "vehicles/VehicleLayout.h"
#include "world/MiniMap6.h"

namespace gw {

// The strings are separate from the C++ names, so renaming a member does not rename its entry
// here. Members that creation finds or computes, such as VisualWheels, HornSound and
// ThisVehicleFuelScript, are not listed.
GW_REGISTER(PlayerCar6) {
    type.Field("MainCamScript", &PlayerCar6::MainCamScript)
        .Field("ControlsCam", &PlayerCar6::ControlsCam)
        .Field("InCarCamColl", &PlayerCar6::InCarCamColl)
        .Field("VariableHolderScript", &PlayerCar6::VariableHolderScript)
        .Field("ThisRigidBody", &PlayerCar6::ThisRigidBody)
        .Field("ThisTransform", &PlayerCar6::ThisTransform)
        .Field("ColliderWheels", &PlayerCar6::ColliderWheels)
        .Field("WheelsForSteer", &PlayerCar6::WheelsForSteer)
        .Field("Smoke", &PlayerCar6::Smoke)
        .Field("VeichleSound", &PlayerCar6::VeichleSound)
        .Field("CollisionSound", &PlayerCar6::CollisionSound)
        .Field("FwdSound", &PlayerCar6::FwdSound)
        .Field("RevAlarm", &PlayerCar6::RevAlarm)
        .Field("EngineStartSound", &PlayerCar6::EngineStartSound)
        .Field("CarVolumeWithPedal", &PlayerCar6::CarVolumeWithPedal)
        .Field("PedalsObject", &PlayerCar6::PedalsObject)
        .Field("SteerControls", &PlayerCar6::SteerControls)
        .Field("GasPedalT", &PlayerCar6::GasPedalT)
        .Field("GasPedalColl", &PlayerCar6::GasPedalColl)
        .Field("BrakePedalT", &PlayerCar6::BrakePedalT)
        .Field("BrakePedalColl", &PlayerCar6::BrakePedalColl)
        .Field("GearLeverT", &PlayerCar6::GearLeverT)
        .Field("GearLeverColl", &PlayerCar6::GearLeverColl)
        .Field("GearLeverFwdPosObj", &PlayerCar6::GearLeverFwdPosObj)
        .Field("GearLeverRevPosObj", &PlayerCar6::GearLeverRevPosObj)
        .Field("OptionsMenuButt", &PlayerCar6::OptionsMenuButt)
        .Field("OptionMenuScript", &PlayerCar6::OptionMenuScript)
        .Field("FuelConsumptionSymbol", &PlayerCar6::FuelConsumptionSymbol)
        .Field("BuyFuelMenuPumpButt", &PlayerCar6::BuyFuelMenuPumpButt)
        .Field("BuyFuelMenuPumpButtScript", &PlayerCar6::BuyFuelMenuPumpButtScript)
        .Field("MiniMap", &PlayerCar6::MiniMap)
        .Field("MiniMapScript", &PlayerCar6::MiniMapScript)
        .Field("EngineTorque", &PlayerCar6::EngineTorque)
        .Field("MaxEngineRPM", &PlayerCar6::MaxEngineRPM)
        .Field("MinEngineRPM", &PlayerCar6::MinEngineRPM)
        .Field("CameraDistance", &PlayerCar6::CameraDistance)
        .Field("PedalBrakeTorque", &PlayerCar6::PedalBrakeTorque)
        .Field("GearRatio", &PlayerCar6::GearRatio)
        .Method("StartTheVehicle", &PlayerCar6::StartTheVehicle)
        .Method("StopTheTask", &PlayerCar6::StopTheTask)
        .Method("StopTheVehicle", &PlayerCar6::StopTheVehicle)
        .Method("ResetGearAndPedals", &PlayerCar6::ResetGearAndPedals)
        .Method("EnableControls", &PlayerCar6::EnableControls)
        .Method("DisableControls", &PlayerCar6::DisableControls)
        .Method("SetSteerObject", &PlayerCar6::SetSteerObject)
        .Method("ThroughSmokeNow", &PlayerCar6::ThroughSmokeNow)
        .Method("WaitForSound", &PlayerCar6::WaitForSound)
        .Method("PedalsTouchCancel", &PlayerCar6::PedalsTouchCancel)
        .Method("GearLeverTouched", &PlayerCar6::GearLeverTouched);
}

namespace {
// Accepts null because many of the objects shown and hidden here are optional in a level; callers
// pass their fields unchecked.
void SetActive(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// A null parent and a missing child both give null, so lookups by index can be chained without a
// check at each step.
SceneObject* ChildObject(Transform* parent, int index) {
    Transform* t = parent ? parent->GetChild(index) : nullptr;
    return t ? &t->sceneObject() : nullptr;
}
} // namespace

// ---- level data -----------------------------------------------------------------------

void PlayerCar6::ValidateLevelData() const {
    // The size goes to int so that the comparison with the int constant is signed on both sides.
    if (static_cast<int>(ColliderWheels.size()) < kDrivenWheels)
        throw DataError("ColliderWheels: needs at least " + std::to_string(kDrivenWheels) + " wheels, got " +
                        std::to_string(ColliderWheels.size()));
    // Runs over the whole list, not just the first four wheels, and names the empty slot by its
    // index.
    for (size_t i = 0; i < ColliderWheels.size(); ++i)
        if (!ColliderWheels[i]) throw DataError("ColliderWheels[" + std::to_string(i) + "] is empty");
    if (static_cast<int>(GearRatio.size()) < kGears)
        throw DataError("GearRatio: needs at least " + std::to_string(kGears) + " entries");
    std::string why;
    // Steering tags are demanded only of a vehicle that has steering controls. Without any,
    // unreadable tags are accepted here and OnCreate leaves steerRange_ at 0.
    if (!SteerControls.empty() && !SteerTags::Read(WheelsForSteer, &why)) throw DataError("WheelsForSteer: " + why);
    VehicleLayout::Check(*this);
}

bool PlayerCar6::NameStartsWith(std::string_view prefix) const { return sceneObject().name().starts_with(prefix); }

void PlayerCar6::OnCreate() {
    // The lever starts at its forward mark to agree with movethecar, which starts at 1.
    if (GearLeverT && GearLeverFwdPosObj) GearLeverT->setPosition(GearLeverFwdPosObj->position());
    FindLayout();
    if (ThisRigidBody) {
        Vector3 com = ThisRigidBody->centerOfMass();
        // Only the height is replaced; x and z keep the body's own balance. A low centre of mass
        // makes the vehicle harder to tip over in a turn.
        ThisRigidBody->setCenterOfMass({com.x, kCentreOfMassHeight, com.z});
    }
    ThisVehicleScript = this;
    std::string noTags;  // vehicles without steering tags are steered by nobody
    // The sign of the product carries the steering sense: 30 degrees with a sense of -1 is stored
    // as -30. If the tags cannot be read the range stays 0, which SteerBy and ApplySteer take as
    // "cannot be steered".
    if (auto tags = SteerTags::Read(WheelsForSteer, &noTags))
        steerRange_ = static_cast<float>(tags->maxSteerAngle * tags->steerSense);
    MeasureWheelbase();
    // Without a gauge the fuel script stays null, and every fuel step below (level check, saving,
    // pump offer) is skipped.
    if (FuelConsumptionSymbol) ThisVehicleFuelScript = sceneObject().GetComponent<PlayerCarFuel6>();
    // These vehicles get no horn: UsingHorn stays false, so starting a task never shows a horn
    // button. Setup meant for every vehicle has to go above this return.
    if (NameStartsWith("Excav") || NameStartsWith("Load") || NameStartsWith("Roll")) return;
    FindHorn();
}

void PlayerCar6::MeasureWheelbase() {
    // Along the body, from the steered wheels to the mean of the others: the length the
    // turning circle scales with, whichever axle steers.
    auto steers = [this](const WheelCollider* w) {
        // Looks at the first two entries only, matching the wheels that ApplySteer turns.
        for (size_t i = 0; i < WheelsForSteer.size() && i < 2; ++i)
            if (WheelsForSteer[i] == w) return true;
        return false;
    };
    float sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (WheelCollider* w : ColliderWheels) {
        if (!w) continue;
        int side = steers(w) ? 0 : 1;
        // Taken in the vehicle's own frame, so the result does not depend on where the vehicle
        // stands or which way it faces.
        sum[side] += transform().InverseTransformPoint(w->transform().position()).z;
        ++count[side];
    }
    // Example: steered wheels at z 1.5 and 1.5, others at -1.5 and -2.5, give means of 1.5 and -2
    // and a wheelbase of 3.5. If either group is empty the result is 0, and SteerLockNow then
    // allows the full lock at any speed.
    wheelbase_ = count[0] && count[1] ? std::abs(sum[0] / count[0] - sum[1] / count[1]) : 0.0f;
}

void PlayerCar6::FindLayout() {
    Transform& root = transform();
    WheelsLength = static_cast<int>(ColliderWheels.size());
    Transform* wheels = root.GetChild(1);
    // Sized to WheelsLength even when no visible wheels are found, so that PlaceVisualWheels can
    // index it by physics wheel and skip the null entries.
    VisualWheels.assign(static_cast<size_t>(WheelsLength), nullptr);
    for (int i = 0; i < WheelsLength; ++i) VisualWheels[static_cast<size_t>(i)] = wheels ? wheels->GetChild(i) : nullptr;
    lights_.Find(root);
}

void PlayerCar6::FindHorn() {
    // Set even if the button turns out to be missing; the calls that show and hide it accept null.
    UsingHorn = true;
    HornButton = ChildObject(PedalsObject ? &PedalsObject->transform() : nullptr, 3);
    // May stay null. HandleTouch compares it only with a collider that was really hit, so a
    // missing one never matches.
    HornButtColl = HornButton ? HornButton->GetComponent<Collider>() : nullptr;
    // These cars carry their horn on the body rather than on the button.
    SceneObject* hornHolder = (NameStartsWith("Chevy") || NameStartsWith("Jee")) ? ChildObject(&transform(), 1) : HornButton;
    HornSound = hornHolder ? hornHolder->GetComponent<AudioSource>() : nullptr;
}

void PlayerCar6::OnStart() {
    // A video button that no video stands behind is not shown.
    if (!KRVGlobal::VideosShown())
        for (std::string_view name : {kFreeVehicleButton, kFreeFuelButton})
            if (SceneObject* button = world().Find(name)) button->SetActive(false);
    Transform& root = transform();
    // Must come before the excavator's re-parenting below, which takes the cabin away from child
    // index 3 of the root.
    if (SceneObject* cabin = ChildObject(&root, 3)) {
        if (auto* inCar = cabin->GetComponent<InCarCamera6>())
            inCar->AssignValues(ThisRigidBody, ColliderWheels.empty() ? nullptr : ColliderWheels[0], ControlsCam,
                                InCarCamColl);
    }
    if (!NameStartsWith("Excav")) return;
    // The lights, cabin and child 4 turn with the excavator's upper body. Take all three
    // first: moving one shifts the indices of the rest.
    Transform* body = root.GetChild(5) ? root.GetChild(5)->GetChild(0) : nullptr;
    Transform* moved[] = {root.GetChild(2), root.GetChild(3), root.GetChild(4)};
    // Without an upper body the parts stay where they are under the root.
    for (Transform* t : moved)
        if (t && body) t->SetParent(body, true);
}

// ---- entry points ---------------------------------------------------------------------

void PlayerCar6::CoupleTrailer(bool coupled) {
    // A kinematic body is not moved by forces, so an uncoupled trailer stays put; coupling hands
    // it back to the simulation. Only vehicles whose name starts with "Tow" do this, and only once
    // a trailer has registered its body.
    if (NameStartsWith("Tow") && ConnTrailerRB) ConnTrailerRB->setKinematic(!coupled);
}

void PlayerCar6::StartTheTask(Transform* MiniMapTargetIcon, bool fromdualmachtask) {
    CoupleTrailer(true);
    if (MiniMapScript) MiniMapScript->StartTheTask(ThisTransform, MiniMapTargetIcon);
    if (VeichleSound) {
        VeichleSound->setClip(EngineStartSound);
        VeichleSound->Play();
    }
    // The delay is the length of the start clip, so the running clip takes over as the start clip
    // ends. With no start clip the delay is 0.
    CallLater(GW_METHOD(PlayerCar6, WaitForSound), EngineStartSound ? EngineStartSound->length() : 0.0f);
    if (UsingHorn) SetActive(HornButton, true);
    // Comes after the engine sound was started: StartTheVehicle plays only sources that are
    // silent, so it leaves the start clip running.
    StartTheVehicle(fromdualmachtask);
}

void PlayerCar6::StartTheVehicle(bool FromDualMachTask) {
    SetActive(OptionsMenuButt, true);
    if (OptionMenuScript) OptionMenuScript->StopOperating = false;
    // Releases the parked brake torque that StopTheVehicle put on the wheels.
    SetBrakeTorque(0);
    for (AudioSource* s : {VeichleSound, CarVolumeWithPedal})
        if (s && !s->isPlaying()) s->Play();
    SetMiniMap(true);
    if (MainCamScript) MainCamScript->ChangeTarget(ThisTransform, CameraDistance, FromDualMachTask);
    if (ThisVehicleFuelScript) {
        ThisVehicleFuelScript->CheckFuelLevel();
        // An empty tank has just stopped the vehicle and opened the out-of-fuel pop-up:
        // going on would let it drive without fuel.
        if (ThisVehicleFuelScript->RemainingFuel <= 0) return;
    }
    // From here on OnUpdate reads touches and OnPhysicsStep drives. It stays below the fuel check
    // because that check may just have stopped the vehicle again.
    StopOperating = false;
    EnableControls();
}

void PlayerCar6::StopTheTask() {
    if (OptionMenuScript) OptionMenuScript->ActivateMainCamera();
    CoupleTrailer(false);
    if (MiniMapScript) MiniMapScript->TaskFinished();
    SetActive(OptionsMenuButt, false);
    if (OptionMenuScript) OptionMenuScript->StopOperating = true;
    if (UsingHorn) SetActive(HornButton, false);
    // Passing true silences the engine as well, since the task is over.
    StopTheVehicle(true);
}

void PlayerCar6::StopTheVehicle(bool StopVehicleSound) {
    // Brakes every wheel at the parked torque, since no physics step of this component will act on
    // the wheels once StopOperating is set.
    if (!ColliderWheels.empty() && ColliderWheels[0]) SetBrakeTorque(kParkedBrakeTorque);
    StopOperating = true;
    // A caller passing false keeps the engine audible while the vehicle is held; the throttle
    // sound on the next line stops either way.
    if (StopVehicleSound && VeichleSound) VeichleSound->Stop();
    if (CarVolumeWithPedal) CarVolumeWithPedal->Stop();
    ResetGearAndPedals();
    if (MainCamScript) MainCamScript->Target = nullptr;
    if (VariableHolderScript) VariableHolderScript->ResetAllTouches();
    DisableControls();
    SetMiniMap(false);
    if (ThisVehicleFuelScript) ThisVehicleFuelScript->SaveFuelLevel();
}

void PlayerCar6::ResetGearAndPedals() {
    if (GearLeverT && GearLeverFwdPosObj) GearLeverT->setPosition(GearLeverFwdPosObj->position());
    // The two fields differ only in case. This one is the lever's direction, back to forward;
    // MoveTheCar below is the factor on the torque, and 0 means no drive until a pedal is pressed.
    movethecar = 1;
    lights_.ShowReverse(false);
    if (RevAlarm) RevAlarm->Stop();
    MoveTheCar = 0;
    HeldControl::ShowReleased(GasPedalT);
    HeldControl::ShowReleased(BrakePedalT);
    PedalsTouched = false;
    lights_.ShowBrake(false);
    // Clears steering, horn and gear request along with the pedals, so nothing held before the
    // stop carries over into the next start.
    Control = {};
    // Must follow the clearing, so that the drivetrain is given the empty record and not the old
    // pedal state.
    drivetrain_.MarkApplied(Control);
}

void PlayerCar6::EnableControls() {
    SetActive(PedalsObject, true);
    SetSteerObject();
}

void PlayerCar6::DisableControls() {
    SetActive(PedalsObject, false);
    // Nothing of the driving controls shows through a pause or a pump menu.
    SetActive(OptionsMenuButt, false);
    SetSteerControl(false);
}

void PlayerCar6::SetSteerObject() { SetSteerControl(true); }

void PlayerCar6::SetSteerControl(bool on) {
    // Read again on every call, so a steering choice changed in the settings is picked up the next
    // time the controls are shown.
    SteerID = world().prefs().GetInt(PrefKeys::SteerID, 0);
    // The setting comes from the player's file: a value with no control is reported, not
    // used as an index.
    if (SteerID < 0 || SteerID >= static_cast<int>(SteerControls.size())) {
        // Reported only when switching on; hiding the controls with the same bad setting returns
        // silently.
        if (on) Log::Error("vehicle \"" + sceneObject().name() + "\": no steering control for SteerID " +
                           std::to_string(SteerID));
        return;
    }
    SceneObject* control = SteerControls[static_cast<size_t>(SteerID)];
    if (!control) return;
    control->SetActive(on);
    if (!on) return;
    // Sent by reference: the list is not copied for the message.
    control->SendByName(GW_METHOD(SteerControl, ChangeWheelsForSteer), std::cref(WheelsForSteer));
    // Overwritten at each switch-on, so a control used by several vehicles acts on the one that
    // enabled it last.
    if (auto* steering = control->GetComponent<SteerControl>()) steering->Driven = this;
}

void PlayerCar6::SetMiniMap(bool on) { SetActive(MiniMap, on); }

void PlayerCar6::SetBrakeTorque(float torque) {
    // Sets the torque outright and does not add to it: 0 frees the wheels, whatever was applied
    // before.
    for (WheelCollider* w : ColliderWheels)
        if (w) w->brakeTorque = torque;
}

void PlayerCar6::ThroughSmokeNow() {
    if (Smoke) Smoke->Play();
}

void PlayerCar6::WaitForSound() {
    if (!VeichleSound) return;
    VeichleSound->setClip(FwdSound);
    VeichleSound->Play();
}

// ---- touches --------------------------------------------------------------------------

void PlayerCar6::OnUpdate() {
    // This and the pump offer run before the stop test because both matter to a standing vehicle:
    // its ad buttons still answer, and a pump offer is withdrawn once StopOperating is set.
    HandleAdButtons();
    OfferPump();
    if (StopOperating) return;
    for (const Touch& t : world().input().touches()) HandleTouch(t);
}

void PlayerCar6::OfferPump() {
    if (!inPumpZone_ || !BuyFuelMenuPumpButt) return;
    // The limit is exclusive: a vehicle at 5.9 is offered the pump, one at exactly 6 is not.
    bool offer = !StopOperating && CarSpeed < kPumpOfferSpeed;
    // Touches the button only when its state has to change, as this runs every frame inside a pump
    // zone.
    if (BuyFuelMenuPumpButt->activeSelf() != offer) BuyFuelMenuPumpButt->SetActive(offer);
}

void PlayerCar6::HandleAdButtons() {
    const Input& input = world().input();
    // Only the first active vehicle answers, so that one press asks for one video.
    if (!input.pointerPressedThisFrame() || world().FindComponent<PlayerCar6>() != this) return;
    // Without an ad network no video is shown, so neither the free vehicle nor the free fuel
    // is given for one (the fuel menus offer their own way out of an empty tank).
    if (!KRVGlobal::VideosShown()) return;
    Collider* hit = ControlHitTest::HitUnbounded(ControlsCam, input.pointerPosition());
    if (!hit) return;
    auto isButton = [hit, this](std::string_view name) {
        SceneObject* button = world().Find(name);
        // The hit is known not to be null here, so a button without a collider cannot match by
        // accident.
        return button && hit == button->GetComponent<Collider>();
    };
    // The rewards may arrive after this vehicle is gone; they need only the world.
    World& w = world();
    if (isButton(kFreeVehicleButton)) {
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [&w] { FreeVehicleReward(w); });
    } else if (isButton(kFreeFuelButton)) {
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [&w] { FreeFuelReward(w); });
    }
}

void PlayerCar6::FreeVehicleReward(World& world) { VideoRewardPayer::PayFirst(world, VideoReward::Vehicle, "free vehicle"); }

void PlayerCar6::FreeFuelReward(World& world) {
    // The gauge is looked up when the reward arrives, not when the button is pressed, so it is the
    // one active at that moment that is filled.
    if (auto* fuel = world.FindComponent<PlayerCarFuel6>()) fuel->RefuelNow();
    else Log::Warning("free fuel: no active fuel gauge to refill");
}

void PlayerCar6::HandleTouch(const Touch& t) {
    // Only a press is tested against the controls; any other touch gives no hit, so sliding a
    // finger onto a pedal does not press it.
    Collider* hit = HeldControl::IsPress(t) ? ControlHitTest::Hit(ControlsCam, t) : nullptr;
    if (hit) {
        // Kept out of the chain below and given no finger slot, so the horn can sound while
        // another finger holds a pedal.
        if (hit == HornButtColl) SoundHorn(true);
        if (hit == GasPedalColl) PedalsTouchBegan(GasPedalT, t.fingerId, 0, false);
        else if (hit == BrakePedalColl) PedalsTouchBegan(BrakePedalT, t.fingerId, PedalBrakeTorque, true);
        else if (hit == GearLeverColl) GearLeverTouched(t.fingerId);
    }
    if (!HeldControl::IsLift(t)) return;
    // The lift of any finger stops the horn.
    SoundHorn(false);
    // Only the finger in the slot lets go of the pedals; lifting another one leaves them held.
    if (HeldControl::Releases(FingerID, t)) {
        if (VariableHolderScript) VariableHolderScript->PedalsTouched = false;
        // A lever touch takes the slot without setting PedalsTouched, so when it was the only
        // touch there is no pedal to cancel.
        if (PedalsTouched) PedalsTouchCancel();
        FingerID = HeldControl::kFree;
    }
}

void PlayerCar6::TakeControls() {
    drivetrain_.Take(Control);
    // Applied again every step although the record may not have changed, because the lock it is a
    // share of depends on the current speed.
    ApplySteer();
    // Lets a record filled by something other than the screen sound the horn. After a touch the
    // two flags already agree and nothing happens.
    if (Control.horn != HornPlaying) SoundHorn(Control.horn);
}

void PlayerCar6::SteerBy(float degrees) {
    // Also keeps the division below from dividing by zero.
    if (steerRange_ == 0) return;
    // Stored as a share of the full lock. With a range of -30, a request of 15 degrees becomes
    // -0.5, and ApplySteer's sign flip turns it back into +15 at low speed. Requests beyond the
    // lock are cut to a share of 1 or -1.
    Control.steer = std::clamp(degrees / steerRange_, -1.0f, 1.0f);
    ApplySteer();
}

float PlayerCar6::SteerLockNow() const {
    float full = std::abs(steerRange_);
    float speed = ThisRigidBody ? ThisRigidBody->velocity().magnitude() : 0.0f;
    // A standing vehicle would divide by zero below, and an unknown wheelbase gives nothing to
    // scale by; both get the full lock.
    if (wheelbase_ <= 0 || speed <= 0) return full;
    // With a wheelbase of 4 at speed 10 this is atan(4 × 4 / 100), about 9.1 degrees, so a 30
    // degree lock shrinks to that. At speed 2 it is atan(4), about 76 degrees, and the full 30
    // applies.
    float atSpeed = std::atan(wheelbase_ * kSteerSidewaysAcceleration / (speed * speed)) * kRad2Deg;
    return std::min(full, atSpeed);
}

void PlayerCar6::ApplySteer() {
    if (steerRange_ == 0) return;
    // The record asks for a share of the lock; the lock narrows with speed, so the same
    // finger or key turns a fast vehicle gently and a slow one sharply.
    float angle = Control.steer * SteerLockNow() * (steerRange_ < 0 ? -1.0f : 1.0f);
    // Only the first two steerable wheels are ever steered.
    for (size_t i = 0; i < WheelsForSteer.size() && i < 2; ++i)
        if (WheelsForSteer[i]) WheelsForSteer[i]->steerAngle = angle;
}

void PlayerCar6::SoundHorn(bool on) {
    // Written even without a sound source, and always together with the sound: if the record kept
    // its old value, TakeControls would undo the change at the next physics step.
    Control.horn = on;
    if (!HornSound) return;
    if (on) {
        HornSound->Play();
        HornPlaying = true;
    } else if (HornPlaying) {
        // Reached only while the horn is playing; HandleTouch asks for silence at every finger
        // lift, and most of those have no horn to stop.
        HornSound->Stop();
        HornPlaying = false;
    }
}

void PlayerCar6::PedalsTouchBegan(Transform* ThisPedal, int TouchID, float BrakeTorque, bool BrakeStatus) {
    if (VariableHolderScript) VariableHolderScript->PedalsTouched = true;
    FingerID = TouchID;
    HeldControl::ShowPressed(ThisPedal);
    // The null test matters when no gas pedal is assigned: two null pointers would otherwise
    // compare equal and open the throttle.
    bool gas = ThisPedal && ThisPedal == GasPedalT;
    // One finger slot: the pedal pressed last is the one held.
    Control.throttle = gas ? 1.0f : 0.0f;
    // The torque becomes a share of the vehicle's full brake: the brake pedal passes
    // PedalBrakeTorque itself, which gives 1, and the gas pedal passes 0. The test for a positive
    // torque guards the division.
    Control.brake = BrakeStatus && PedalBrakeTorque > 0 ? BrakeTorque / PedalBrakeTorque : 0.0f;
    PedalsTouched = true;
    // Handed over at once, without waiting for the next physics step.
    drivetrain_.Take(Control);
}

void PlayerCar6::PedalsTouchCancel() {
    // Both pedals are released because the shared finger slot does not record which one was down.
    // Steering and gear request are left alone, and the caller frees the slot.
    HeldControl::ShowReleased(GasPedalT);
    HeldControl::ShowReleased(BrakePedalT);
    PedalsTouched = false;
    Control.throttle = 0;
    Control.brake = 0;
    drivetrain_.Take(Control);
}

void PlayerCar6::GearLeverTouched(int gearfingerid) {
    if (VariableHolderScript) VariableHolderScript->PedalsTouched = true;
    FingerID = gearfingerid;
    // The finger slot is already taken at this point, so the lift of this finger clears the touch
    // flags even when the lever cannot move.
    if (!GearLeverT || !GearLeverFwdPosObj || !GearLeverRevPosObj) return;
    // A held gas pedal keeps its direction: MoveTheCar changes only with the next press.
    Control.gearRequest = -movethecar;
    drivetrain_.Take(Control);
}

// ---- physics --------------------------------------------------------------------------

void PlayerCar6::OnPhysicsStep() {
    // The order below counts: the record is taken first so that the drivetrain steps on this
    // step's input, and the visible wheels follow last.
    if (StopOperating) return;
    TakeControls();
    drivetrain_.Step();
    PlaceVisualWheels();
}

void PlayerCar6::PlaceVisualWheels() {
    // Bounded by both lengths: VisualWheels was sized at creation, while ColliderWheels is public
    // and could have changed since.
    for (size_t i = 0; i < static_cast<size_t>(WheelsLength) && i < ColliderWheels.size(); ++i) {
        if (!ColliderWheels[i] || !VisualWheels[i]) continue;
        ColliderWheels[i]->GetWorldPose(VisualWheelsPos, VisualWheelsRot);
        VisualWheels[i]->SetPositionAndRotation(VisualWheelsPos, VisualWheelsRot);
    }
}

// ---- contacts -------------------------------------------------------------------------

void PlayerCar6::OnTriggerEntered(Collider& other) {
    if (!other.sceneObject().CompareTag("Fuel") || !ThisVehicleFuelScript) return;
    // Capacity and remainder are cut to whole numbers separately, so a part-used unit counts as
    // missing: a capacity of 60 with 22.7 left gives 60 - 22 = 38.
    if (BuyFuelMenuPumpButtScript)
        BuyFuelMenuPumpButtScript->AssignValues(
            static_cast<int>(ThisVehicleFuelScript->FuelTankCapacity) -
                static_cast<int>(ThisVehicleFuelScript->RemainingFuel),
            ThisVehicleScript, ThisVehicleFuelScript);
    inPumpZone_ = true;
    // Offers the pump at once if the vehicle is already slow enough; otherwise OnUpdate keeps
    // checking while it stays in the zone.
    OfferPump();
}

void PlayerCar6::OnTriggerExited(Collider& other) {
    if (!other.sceneObject().CompareTag("Fuel")) return;
    inPumpZone_ = false;
    // Hidden here because OfferPump returns early outside a zone and would leave the button
    // showing.
    SetActive(BuyFuelMenuPumpButt, false);
}

void PlayerCar6::OnCollisionStarted(const Collision& collision) {
    SceneObject* other = collision.sceneObject;
    // Contacts with objects tagged "Deform" or "Cargo" stay silent. A contact that has no scene
    // object still sounds.
    if (!CollisionSound || (other && (other->CompareTag("Deform") || other->CompareTag("Cargo")))) return;
    // Overlapping crashes each get their own sound.
    CollisionSound->PlayOneShot(CollisionSound->clip());
}

} // namespace gw
