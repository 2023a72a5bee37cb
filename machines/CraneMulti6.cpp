/*
 * Works a jointed crane from on-screen bars or from a control record handed to Drive. Touches are
 * gathered each frame; each physics step merges the last request with the thumbs and passes every
 * worked part to JoystickWorking, which rotates it, slides it or feeds the rope. Stopping a crane
 * truck with wind-up runs a chain of routines (rope, boom sections, base, boom holder) that ends
 * by setting a flag on the linked task. StopOperating gates touches and physics steps, so player
 * input and wind-up do not move the joints together.
 */
#include "machines/CraneMulti6.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/VariableHolder6.h"
#include "machines/CraneBar.h"
#include "machines/CraneClosedReport.h"
#include "machines/CraneSupport6.h"
#include "machines/RopeController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"

namespace gw {

GW_REGISTER(CraneMulti6) {
    type.Field("VariableHolderScript", &CraneMulti6::VariableHolderScript)
        .Field("RopeScript", &CraneMulti6::RopeScript)
        .Field("ControlsCam", &CraneMulti6::ControlsCam)
        .Field("MainCamScript", &CraneMulti6::MainCamScript)
        .Field("NowPlay", &CraneMulti6::NowPlay)
        .Field("HydraulicStartSound", &CraneMulti6::HydraulicStartSound)
        .Field("HydraulicEndSound", &CraneMulti6::HydraulicEndSound)
        .Field("CranePartsSound", &CraneMulti6::CranePartsSound)
        .Field("CraneParts", &CraneMulti6::CraneParts)
        .Field("CraneControlsObject", &CraneMulti6::CraneControlsObject)
        .Field("Bars", &CraneMulti6::Bars)
        .Field("RotMovRop", &CraneMulti6::RotMovRop)
        .Field("CranePartAxis", &CraneMulti6::CranePartAxis)
        .Field("ItsMinLimit", &CraneMulti6::ItsMinLimit)
        .Field("ItsMaxLimit", &CraneMulti6::ItsMaxLimit)
        .Field("ChangeBarAxis", &CraneMulti6::ChangeBarAxis)
        .Field("CraneTopPosInArray", &CraneMulti6::CraneTopPosInArray)
        .Field("CameraTargetCrane", &CraneMulti6::CameraTargetCrane)
        .Field("CameraDistanceCrane", &CraneMulti6::CameraDistanceCrane)
        .Field("CameraPitchCrane", &CraneMulti6::CameraPitchCrane)
        .Field("IsThisCraneTruck", &CraneMulti6::IsThisCraneTruck)
        .Field("ArmBars", &CraneMulti6::ArmBars)
        .Field("ArmBarsMin", &CraneMulti6::ArmBarsMin)
        .Field("ArmBarsMax", &CraneMulti6::ArmBarsMax)
        .Field("CraneBase", &CraneMulti6::CraneBase)
        .Field("CraneArmHolder", &CraneMulti6::CraneArmHolder)
        .Field("ContainerLoader", &CraneMulti6::ContainerLoader)
        .Field("CanMoveForward", &CraneMulti6::CanMoveForward)
        .Field("CanMoveBackward", &CraneMulti6::CanMoveBackward)
        .Field("ConnectedDualMachTaskScript", &CraneMulti6::ConnectedDualMachTaskScript)
        .Field("ConnectedFillLandTaskScript", &CraneMulti6::ConnectedFillLandTaskScript)
        .Field("ConnectedDualMachTaskFModeScript", &CraneMulti6::ConnectedDualMachTaskFModeScript)
        .Method("StartTheCrane", &CraneMulti6::StartTheCrane)
        .Method("StopTheCrane", &CraneMulti6::StopTheCrane)
        .Method("GetCranePartsAngles", &CraneMulti6::GetCranePartsAngles);
}

namespace {

// The per-part lists are indexed by the part numbers the scene fields and methods give as int.
size_t AsIndex(int i) { return static_cast<size_t>(i); }

std::string Entry(const char* field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

} // namespace

// ---- level data -------------------------------------------------------------------------

void CraneMulti6::ValidateLevelData() const {
    ValidateArrays();
    for (size_t i = 0; i < RotMovRop.size(); ++i)
        if (RotMovRop[i] == kRope && !RopeScript)
            throw DataError(Entry("RotMovRop", i) + " is a rope part (2) but RopeScript is empty");
    // The links are plain Component pointers, so the cast has to find CraneClosedReport as a
    // second base at run time. ReportClosed silently skips a link that fails this cast, and its
    // task would wait for a flag that is not set; the load is refused instead.
    const std::pair<const char*, const Component*> links[] = {
        {"ConnectedDualMachTaskScript", ConnectedDualMachTaskScript},
        {"ConnectedFillLandTaskScript", ConnectedFillLandTaskScript},
        {"ConnectedDualMachTaskFModeScript", ConnectedDualMachTaskFModeScript}};
    for (auto [field, link] : links)
        if (link && !dynamic_cast<const CraneClosedReport*>(link))
            throw DataError(std::string(field) + " refers to a " + std::string(link->typeInfo().name()) +
                            ", which has no CraneIsClosedNow to report to");
    if (IsThisCraneTruck) ValidateCraneTruck();
}

void CraneMulti6::ValidateArrays() const {
    const size_t n = CraneParts.size();
    // Part numbers index the arm entries of the control record, so a longer list would run past
    // its end.
    if (n > ControlRecord::kArmParts)
        throw DataError("CraneParts: at most " + std::to_string(ControlRecord::kArmParts) + " parts, got " +
                        std::to_string(n));
    // The lists run in parallel: entry i of each one describes part i. The code further down
    // indexes them by part number without checking their lengths again.
    auto same = [n](const char* field, size_t size) {
        if (size != n)
            throw DataError(std::string(field) + ": " + std::to_string(size) + " entries, but CraneParts has " +
                            std::to_string(n));
    };
    same("CranePartsSound", CranePartsSound.size());
    same("Bars", Bars.size());
    same("RotMovRop", RotMovRop.size());
    same("CranePartAxis", CranePartAxis.size());
    same("ItsMinLimit", ItsMinLimit.size());
    same("ItsMaxLimit", ItsMaxLimit.size());
    same("ChangeBarAxis", ChangeBarAxis.size());
    for (size_t i = 0; i < n; ++i) {
        if (!CraneParts[i]) throw DataError(Entry("CraneParts", i) + " is empty");
        if (!Bars[i]) throw DataError(Entry("Bars", i) + " is empty");
        int shape = CraneBar::ShapeOf(Bars[i]->sceneObject().name());
        // With three parts, a four-way bar may sit at 0 or 1; at 2 it would need a part 3.
        if (shape == CraneBar::kFourWay && i + 1 == n)
            throw DataError(Entry("Bars", i) + " ('" + Bars[i]->sceneObject().name() +
                            "') is a four-way bar, which works parts i and i+1, but it is the last part");
        // A bar whose name gives no shape needs no thumb or renderer, but its entry must still be
        // set, because its name is read.
        if (shape == CraneBar::kNoShape) continue;
        Transform* thumb = Bars[i]->GetChild(0);
        if (!thumb || !thumb->sceneObject().GetComponent<Collider>())
            throw DataError(Entry("Bars", i) + " ('" + Bars[i]->sceneObject().name() +
                            "') needs a first child with a collider: its thumb");
        if (!Bars[i]->sceneObject().GetComponent<Renderer>())
            throw DataError(Entry("Bars", i) + " ('" + Bars[i]->sceneObject().name() +
                            "') needs a Renderer: its size lays it out");
    }
}

void CraneMulti6::ValidateCraneTruck() const {
    // Wind-up reads entry 1 of a range as the target and entry 0 as the end test, hence the
    // minimum of two sections.
    if (ArmBars.size() < 2 || ArmBarsMin.size() != ArmBars.size() || ArmBarsMax.size() != ArmBars.size())
        throw DataError("ArmBars, ArmBarsMin, ArmBarsMax: a crane truck needs at least two sections, each with a "
                        "min and a max");
    for (size_t j = 0; j < ArmBars.size(); ++j)
        if (!ArmBars[j]) throw DataError(Entry("ArmBars", j) + " is empty");
    // Wind-up retracts every section toward the second entry of the range but ends when the
    // first section passes its own entry: a second entry on the wrong side never ends it.
    if (ArmBarsMin[0] < 0 && ArmBarsMax[1] < ArmBarsMax[0])
        throw DataError("ArmBarsMax: the first section can go below z = 0, so wind-up retracts toward "
                        "ArmBarsMax[1] until the first passes ArmBarsMax[0]; ArmBarsMax[1] must not be below it");
    if (ArmBarsMax[0] > 0 && ArmBarsMin[1] > ArmBarsMin[0])
        throw DataError("ArmBarsMin: the first section can go above z = 0, so wind-up retracts toward "
                        "ArmBarsMin[1] until the first passes ArmBarsMin[0]; ArmBarsMin[1] must not be above it");
    if (!CraneBase) throw DataError("CraneBase: a crane truck needs its slewing base");
    if (!CraneArmHolder) throw DataError("CraneArmHolder: a crane truck needs its luffing boom holder");
    Transform* first = transform().GetChild(0);
    if (!first || !first->sceneObject().GetComponent<CraneSupport6>())
        throw DataError("IsThisCraneTruck: the outriggers' CraneSupport6 must be on the first child of '" +
                        sceneObject().name() + "'");
}

// ---- start-up and bar layout ----------------------------------------------------------

void CraneMulti6::OnStart() {
    // The length and NewRot must be set before GetCranePartsAngles, which loops over the one and
    // writes into the other.
    ArrayLength = static_cast<int>(CraneParts.size());
    NewRot.assign(CraneParts.size(), Vector3::zero());
    GetCranePartsAngles();
    if (IsThisCraneTruck) {
        Transform* first = transform().GetChild(0);
        CraneSupportScript = first ? first->sceneObject().GetComponent<CraneSupport6>() : nullptr;
    }
    // The hook's starting height is the mark that windupcrane0 later reels up to.
    if (CameraTargetCrane) RopeClosedPos = CameraTargetCrane->localPosition().y;
    OrganizeAll();
}

void CraneMulti6::GetCranePartsAngles() {
    // Seeds NewRot, the angles RotateIt counts on from, with the joints' present pose. Just the
    // driven axis is kept and the other two become 0. A part with an axis outside 0 to 2 keeps its
    // old entry.
    for (int i = 0; i < ArrayLength; ++i) {
        Vector3 e = CraneParts[AsIndex(i)]->localEulerAngles();
        int a = CranePartAxis[AsIndex(i)];
        if (a < 0 || a > 2) continue;
        Vector3 only = Vector3::zero();
        only[a] = e[a];
        // Angles read back lie in [0, 360): a joint whose range runs below 0 (one raised
        // toward negative angles, as a crane truck's boom) takes the reading nearer its range.
        auto off = [&](float v) { return std::max({ItsMinLimit[AsIndex(i)] - v, v - ItsMaxLimit[AsIndex(i)], 0.0f}); };
        // The lambda gives the distance outside the limits, 0 within them. With limits -80 to 0, a
        // reading of 300 is off by 300 while -60 is off by 0, so -60 is taken. With limits 0 to
        // 90, a reading of 45 stays, since -315 is further off.
        if (off(only[a] - 360) < off(only[a])) only[a] -= 360;
        NewRot[AsIndex(i)] = only;
    }
}

void CraneMulti6::OrganizeAll() {
    Vector2 screen{static_cast<float>(world().screenWidth()), static_cast<float>(world().screenHeight())};
    thumbs_.Layout(Bars, ControlsCam, screen);
}

// ---- touches, each frame --------------------------------------------------------------

void CraneMulti6::OnUpdate() {
    // A stopped crane ignores touches; StopTheCrane has already let go of the thumbs.
    if (StopOperating) return;
    for (const Touch& t : world().input().touches()) thumbs_.HandleTouch(t, ArrayLength, *this, VariableHolderScript);
}

void CraneMulti6::ThumbTaken(int bar) {
    if (bar == CraneTopPosInArray && NowPlay && HydraulicStartSound) NowPlay->PlayOneShot(HydraulicStartSound, kStartVolume);
}

void CraneMulti6::ThumbReleased(int bar) {
    StopPartSound(bar);
    // A four-way bar works two parts, so the second one's sound must end as well.
    if (Bars[AsIndex(bar)]->sceneObject().name().starts_with("Four")) StopPartSound(bar + 1);
    BarThumbDir = 0;
    SetRope(0);
    if (bar == CraneTopPosInArray && NowPlay && HydraulicEndSound) NowPlay->PlayOneShot(HydraulicEndSound, kEndVolume);
}

void CraneMulti6::PartIdle(int part) { StopPartSound(part); }

// ---- working, each physics step -------------------------------------------------------

void CraneMulti6::Drive(const ControlRecord& request) {
    // Compares the new request with the last one. A part is silenced when its request falls from
    // non-zero to 0 and no thumb holds it; without the Holds test, a request ending would cut off
    // the sound of a part the player is still working.
    for (int k = 0; k < ArrayLength; ++k)
        if (driven_.arm[AsIndex(k)] != 0 && request.arm[AsIndex(k)] == 0 && !thumbs_.Holds(k)) {
            StopPartSound(k);
            if (RotMovRop[AsIndex(k)] == kRope) SetRope(0);
        }
    // The request stays in force over later physics steps until the next Drive call or
    // StopTheCrane replaces it.
    driven_ = request;
}

void CraneMulti6::OnPhysicsStep() {
    if (StopOperating) return;
    // The request is copied first and the thumbs are laid over the copy, so driven_ keeps the bare
    // request for Drive to compare against.
    Controls = driven_;
    thumbs_.Overlay(Controls, ArrayLength, ChangeBarAxis, *this);
    for (int k = 0; k < ArrayLength; ++k) {
        const size_t i = AsIndex(k);
        // A thumb held at zero push still counts as working: the part's sound goes on and a rope
        // part gets input 0.
        worked_[i] = Controls.arm[i] != 0 || Controls.armHeld[i];
        // Working the first part of a four-way bar also stops the rope.
        stopsRope_[i] = worked_[i] && thumbs_.BarsShape[i] == CraneBar::kFourWay;
    }
    // Rising order matters here: a four-way bar's first part stops the rope, and if the part after
    // it is a rope part being worked, that one then sets the rope input again.
    for (int k = 0; k < ArrayLength; ++k)
        if (worked_[AsIndex(k)]) JoystickWorking(k, Controls.arm[AsIndex(k)], stopsRope_[AsIndex(k)]);
}

void CraneMulti6::JoystickWorking(int SeqNumber, float push, bool StopTheRope) {
    const size_t k = AsIndex(SeqNumber);
    AudioSource* sound = CranePartsSound[k];
    // This runs on each step a part is worked; without the isPlaying test the sound would restart
    // every time.
    if (sound && !sound->isPlaying()) sound->Play();
    if (StopTheRope) SetRope(0);
    // RotateIt and MoveIt read the direction from this shared member, so it has to be set before
    // the switch, afresh for each part.
    BarThumbDir = CraneBar::Direction(push);
    switch (RotMovRop[k]) {
    case kRotate: RotateIt(SeqNumber); break;
    case kSlide: MoveIt(SeqNumber); break;
    case kRope: SetRope(BarThumbDir * kRopeInput); break;
    default: break;
    }
}

void CraneMulti6::RotateIt(int WhichPart) {
    const size_t k = AsIndex(WhichPart);
    float step = kRotateSpeed * world().time().dt();
    int a = CranePartAxis[k];
    if (a < 0 || a > 2) return;
    // The angle is counted on in NewRot rather than read back from the joint, whose Euler angles
    // come back within 0 to 360 and would not fit limits below 0.
    float angle = NewRot[k][a] + step * BarThumbDir;
    if (ItsMaxLimit[k] - ItsMinLimit[k] >= kFullTurn) {
        // A slew whose range is the whole circle turns on past 0 either way: clamped, it
        // stopped dead at its start for a player swinging the other way first.
        angle = std::fmod(angle, 360.0f);
        // fmod keeps the sign of its first operand: 360.5 has become 0.5, while -0.5 is still -0.5
        // and becomes 359.5 here.
        if (angle < 0) angle += 360.0f;
    } else {
        angle = MathUtil::Clamp(angle, ItsMinLimit[k], ItsMaxLimit[k]);
    }
    NewRot[k][a] = angle;
    Transform* part = CraneParts[k];
    // The joint turns by at most one step toward the stored angles, so a joint that differs from
    // them closes the gap gradually instead of jumping.
    part->setLocalRotation(Quaternion::RotateTowards(part->localRotation(), Quaternion::Euler(NewRot[k]), step));
}

void CraneMulti6::MoveIt(int WhichPart) {
    float dt = world().time().dt();
    if (IsThisCraneTruck) {
        // On a crane truck one slide part drives the whole telescope: the sections move together
        // along local z, each held to its own range, and the part number is not used.
        for (size_t j = 0; j < ArmBars.size(); ++j)
            SetArmBarZ(static_cast<int>(j), MathUtil::Clamp(ArmBarZ(static_cast<int>(j)) + dt * BarThumbDir * kTelescopeSpeed,
                                                            ArmBarsMin[j], ArmBarsMax[j]));
        return;
    }
    const size_t k = AsIndex(WhichPart);
    int a = CranePartAxis[k];
    if (a < 0 || a > 2) return;
    Transform* part = CraneParts[k];
    NewPos = part->localPosition();
    // A container loader moves just in the directions its two flags allow; other cranes ignore the
    // flags. When a move is barred the position is still clamped to the limits below.
    bool allowed = !ContainerLoader || (BarThumbDir > 0 && CanMoveForward) || (BarThumbDir < 0 && CanMoveBackward);
    if (allowed) NewPos[a] += dt * BarThumbDir * kSlideSpeed;
    NewPos[a] = MathUtil::Clamp(NewPos[a], ItsMinLimit[k], ItsMaxLimit[k]);
    part->setLocalPosition(NewPos);
}

float CraneMulti6::ArmBarZ(int j) const { return ArmBars[AsIndex(j)]->localPosition().z; }

void CraneMulti6::SetArmBarZ(int j, float z) {
    newposbars = ArmBars[AsIndex(j)]->localPosition();
    newposbars.z = z;
    ArmBars[AsIndex(j)]->setLocalPosition(newposbars);
}

void CraneMulti6::StopPartSound(int k) {
    // Callers may pass bar + 1, so the index is checked here rather than at each call.
    if (k < 0 || k >= static_cast<int>(CranePartsSound.size())) return;
    if (AudioSource* sound = CranePartsSound[AsIndex(k)]) sound->Stop();
}

void CraneMulti6::SetRope(float input) {
    if (RopeScript) RopeScript->myrope(input);
}

// ---- start, stop, wind-up ---------------------------------------------------------------

void CraneMulti6::StartTheCrane(bool FromDualMachTask) {
    // The outriggers are told to open before the controls are shown and StopOperating is cleared.
    if (IsThisCraneTruck && CraneSupportScript) CraneSupportScript->OpenSupportNow();
    if (MainCamScript) {
        // A set pitch selects the fixed-pitch view, except when a dual-machine task starts the
        // crane: that goes through ChangeTarget, which is told of it.
        if (CameraPitchCrane > 0 && !FromDualMachTask)
            MainCamScript->ViewTarget(CameraTargetCrane, CameraDistanceCrane, 0, CameraPitchCrane);
        else
            MainCamScript->ChangeTarget(CameraTargetCrane, CameraDistanceCrane, FromDualMachTask);
    }
    if (CraneControlsObject) CraneControlsObject->SetActive(true);
    StopOperating = false;
}

void CraneMulti6::StopTheCrane(bool WindUpCrane) {
    // Set first, so that no further physics step works a part; wind-up needs the joints and the
    // rope to itself.
    StopOperating = true;
    driven_ = {};
    // The thumbs are let go before wind-up starts, because ThumbReleased sets the rope input to 0
    // and wind-up sets an input of its own.
    for (int i = 0; i < ArrayLength; ++i) thumbs_.Release(i, *this, VariableHolderScript);
    // With wind-up the report comes at the end of the last routine, many frames later perhaps;
    // otherwise the task hears at once.
    if (WindUpCrane && IsThisCraneTruck) windupcrane();
    else ReportClosed();
    if (CraneControlsObject) CraneControlsObject->SetActive(false);
    if (VariableHolderScript) VariableHolderScript->ResetAllTouches();
}

void CraneMulti6::windupcrane() {
    // A crane truck without a rope starts at the boom sections.
    if (RopeScript) StartRoutine(windupcrane0());
    else StartRetractStage();
}

void CraneMulti6::StartRetractStage() {
    // The sign of the first section's z tells which way it was extended: below 0 it is retracted
    // upward, above 0 downward, and at exactly 0 the stage is skipped.
    float z = ArmBarZ(0);
    if (z < 0) StartRoutine(windupcraneNegativeValues());
    else if (z > 0) StartRoutine(windupcranePositiveValues());
    else StartRoutine(windupcrane1());
}

Routine CraneMulti6::windupcrane0() {
    // A hook that settled lower than it stood at start (a rope longer than the path it was
    // built along), or that rests on something, never gets back up: once the rope is fully
    // in, reeling on would keep the task waiting for ever.
    while (CameraTargetCrane && CameraTargetCrane->localPosition().y < RopeClosedPos &&
           !RopeScript->IsReeledIn()) {
        SetRope(kWindUpRopeInput);
        co_await NextFrame{};
    }
    StartRetractStage();
}

Routine CraneMulti6::windupcraneNegativeValues() {
    // The wait sits inside the inner loop, so one section moves per frame: with three sections
    // each one moves every third frame, by that frame's dt. The end test on the first section is
    // made again after a full pass.
    while (ArmBarZ(0) < ArmBarsMax[0]) {
        for (size_t j = 0; j < ArmBars.size(); ++j) {
            int bar = static_cast<int>(j);
            SetArmBarZ(bar, MathUtil::MoveTowards(ArmBarZ(bar), ArmBarsMax[1], kRetractSpeed * world().time().dt()));
            co_await NextFrame{};
        }
    }
    StartRoutine(windupcrane1());
}

Routine CraneMulti6::windupcranePositiveValues() {
    // The mirror image of the routine above: the sections move down toward ArmBarsMin[1] until the
    // first is at or below ArmBarsMin[0].
    while (ArmBarZ(0) > ArmBarsMin[0]) {
        for (size_t j = 0; j < ArmBars.size(); ++j) {
            int bar = static_cast<int>(j);
            SetArmBarZ(bar, MathUtil::MoveTowards(ArmBarZ(bar), ArmBarsMin[1], kRetractSpeed * world().time().dt()));
            co_await NextFrame{};
        }
    }
    StartRoutine(windupcrane1());
}

namespace {

/// One wind-up step on one component of a local rotation: toward 0, the rest kept.
bool StraightenOneStep(Transform& t, float Quaternion::*component, float maxDelta) {
    Quaternion q = t.localRotation();
    // The exact comparison works because MoveTowards lands on 0 itself and normalising leaves a 0
    // at 0. The call that reaches 0 still returns false, so the caller sees true one frame later.
    if (q.*component == 0) return true;
    q.*component = MathUtil::MoveTowards(q.*component, 0, maxDelta);
    // Changing one component alone breaks the unit length a rotation needs, so it is restored
    // before the write. The step is in quaternion units, not degrees.
    t.setLocalRotation(q.normalized());
    return false;
}

} // namespace

Routine CraneMulti6::windupcrane1() {
    // The base slews about y, so y is the component brought to 0. The boom holder waits until this
    // has finished.
    while (CraneBase && !StraightenOneStep(*CraneBase, &Quaternion::y, kStraightenSpeed * world().time().dt()))
        co_await NextFrame{};
    StartRoutine(windupcrane2());
}

Routine CraneMulti6::windupcrane2() {
    while (CraneArmHolder && !StraightenOneStep(*CraneArmHolder, &Quaternion::x, kStraightenSpeed * world().time().dt()))
        co_await NextFrame{};
    // Wind-up turned the joints without touching NewRot. Unless the angles are read again, the
    // next RotateIt would count on from those before wind-up and swing the boom back toward them.
    GetCranePartsAngles();
    // The outriggers close after the boom is in and straight, and the report comes last, since a
    // waiting task may act on the flag.
    if (CraneSupportScript) CraneSupportScript->CloseSupportNow();
    ReportClosed();
}

void CraneMulti6::ReportClosed() {
    // The first link that can take the report gets it and the rest are not told; an empty link
    // casts to null and is passed over.
    for (Component* link : {ConnectedDualMachTaskScript, ConnectedFillLandTaskScript, ConnectedDualMachTaskFModeScript})
        if (auto* task = dynamic_cast<CraneClosedReport*>(link)) {
            task->CraneIsClosedNow = true;
            return;
        }
}

} // namespace gw
