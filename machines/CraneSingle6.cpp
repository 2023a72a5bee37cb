/*
 * Turns the drag of one thumb, or a stored Drive() request, into the motion of one joint. OnStart
 * takes the present angles as targets and measures the bar; from then on OnUpdate only follows the
 * finger and places the thumb, while OnPhysicsStep reads the thumb's place as a push and works the
 * joint. FingerId links the two: while it holds a finger the thumb decides, otherwise the request
 * does. StopOperating halts both halves.
 */
#include "machines/CraneSingle6.h"

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/VariableHolder6.h"
#include "machines/CraneBar.h"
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

GW_REGISTER(CraneSingle6) {
    type.Field("VariableHolderScript", &CraneSingle6::VariableHolderScript)
        .Field("ControlsCam", &CraneSingle6::ControlsCam)
        .Field("MainCamScript", &CraneSingle6::MainCamScript)
        .Field("RopeScript", &CraneSingle6::RopeScript)
        .Field("NowPlay", &CraneSingle6::NowPlay)
        .Field("SoundClip", &CraneSingle6::SoundClip)
        .Field("Bar", &CraneSingle6::Bar)
        .Field("CranePart", &CraneSingle6::CranePart)
        .Field("CraneControlsObject", &CraneSingle6::CraneControlsObject)
        .Field("RotMovRop", &CraneSingle6::RotMovRop)
        .Field("CranePartAxis", &CraneSingle6::CranePartAxis)
        .Field("ItsMinLimit", &CraneSingle6::ItsMinLimit)
        .Field("ItsMaxLimit", &CraneSingle6::ItsMaxLimit)
        .Field("ChangeBarAxis", &CraneSingle6::ChangeBarAxis)
        .Field("CameraTargetCrane", &CraneSingle6::CameraTargetCrane)
        .Field("CameraDistanceCrane", &CraneSingle6::CameraDistanceCrane)
        .Field("SecondCranePart", &CraneSingle6::SecondCranePart)
        .Field("LogisticTruck", &CraneSingle6::LogisticTruck)
        .Field("RecoveryTruck", &CraneSingle6::RecoveryTruck)
        .Field("DumperTruck", &CraneSingle6::DumperTruck)
        .Field("ForkLift", &CraneSingle6::ForkLift)
        .Field("CanMoveDown", &CraneSingle6::CanMoveDown)
        .Field("LastSavedRotAngle2", &CraneSingle6::LastSavedRotAngle2)
        .Method("StartTheCrane", &CraneSingle6::StartTheCrane)
        .Method("StopTheCrane", &CraneSingle6::StopTheCrane)
        .Method("GetCranePartsAngles", &CraneSingle6::GetCranePartsAngles);
}

void CraneSingle6::ValidateLevelData() const {
    if (!CranePart) throw DataError("CranePart is empty");
    if (!Bar) throw DataError("Bar is empty");
    int shape = CraneBar::ShapeOf(Bar->sceneObject().name());
    if (shape == CraneBar::kFourWay)
        throw DataError("Bar ('" + Bar->sceneObject().name() + "'): a four-way bar cannot work a single joint; name it "
                        "Hori.. or Vert..");
    // A bar whose name gives no shape needs no thumb or Renderer here, because OrganizeAll then
    // skips the layout and a held thumb's push stays 0.
    if (shape != CraneBar::kNoShape) {
        Transform* thumb = Bar->GetChild(0);
        if (!thumb || !thumb->sceneObject().GetComponent<Collider>())
            throw DataError("Bar ('" + Bar->sceneObject().name() + "') needs a first child with a collider: its thumb");
        if (!Bar->sceneObject().GetComponent<Renderer>())
            throw DataError("Bar ('" + Bar->sceneObject().name() + "') needs a Renderer: its size lays it out");
    }
    if (RotMovRop == kRope && !RopeScript) throw DataError("RotMovRop is a rope joint (2) but RopeScript is empty");
}

void CraneSingle6::OnStart() {
    GetCranePartsAngles();
    OrganizeAll();
}

// The targets start from the pose the parts already have, so the first turn goes on from there
// instead of swinging toward zero. Only the worked axis is copied; the others are 0 in the target,
// so the joint is expected to have no angle on them.
void CraneSingle6::GetCranePartsAngles() {
    if (CranePart && CranePartAxis >= 0 && CranePartAxis <= 2) {
        Vector3 e = CranePart->localEulerAngles();
        NewRot1 = Vector3::zero();
        NewRot1[CranePartAxis] = e[CranePartAxis];
    }
    if (!SecondCranePart) return;
    Vector3 s = SecondCranePart->localEulerAngles();
    if (LogisticTruck) NewRot2 = {0, 0, s.z};
    else if (RecoveryTruck || DumperTruck) NewRot2 = {s.x, 0, 0};
}

void CraneSingle6::OrganizeAll() {
    Thumb = Bar ? Bar->GetChild(0) : nullptr;
    ThumbColl = Thumb ? Thumb->sceneObject().GetComponent<Collider>() : nullptr;
    if (!Bar || !ControlsCam) return;
    const std::string& name = Bar->sceneObject().name();
    int shape = CraneBar::ShapeOf(name);
    auto* renderer = Bar->sceneObject().GetComponent<Renderer>();
    if (shape == CraneBar::kNoShape || !renderer) return;
    Vector2 screen{static_cast<float>(world().screenWidth()), static_cast<float>(world().screenHeight())};
    CraneBar::Span span = CraneBar::Layout(*ControlsCam, *Bar, *renderer, shape, CraneBar::AnchorOf(name), screen);
    BarMin = span.min;
    BarMax = span.max;
    BarsCenter = shape == CraneBar::kHorizontal ? span.centre.x : span.centre.y;
    BarsCenterDist = span.radius;
    // The shape doubles as the index of the thumb's coordinate, with which HandleTouch and
    // OnPhysicsStep pick x or y.
    ThumbAxis = shape;
}

void CraneSingle6::OnUpdate() {
    if (StopOperating) return;
    for (const Touch& t : world().input().touches()) HandleTouch(t);
}

void CraneSingle6::HandleTouch(const Touch& t) {
    if (Collider* hit = ControlHitTest::Hit(ControlsCam, t)) {
        if (HeldControl::IsPress(t) && hit == ThumbColl) {
            TouchStarted(t.fingerId);
        } else if (HeldControl::Tracks(FingerId, t) && Thumb) {
            Vector3 p = ControlsCam->ScreenToWorldPoint({t.position.x, t.position.y, 0});
            NewPos = {p.x, p.y};
            Vector3 at = Thumb->position();
            at[ThumbAxis] = MathUtil::Clamp(ThumbAxis == 0 ? NewPos.x : NewPos.y, BarMin, BarMax);
            Thumb->setPosition(at);
        }
    }
    // Checked outside the hit test, so a finger lifted away from the controls still lets go of the
    // thumb.
    if (HeldControl::Releases(FingerId, t)) TouchFinished();
}

void CraneSingle6::TouchStarted(int FingerID) {
    FingerId = FingerID;
    if (VariableHolderScript) VariableHolderScript->ControlsTouched = true;
    if (NowPlay) NowPlay->setClip(SoundClip);
}

void CraneSingle6::TouchFinished() {
    if (Thumb) Thumb->setLocalPosition(Vector3::zero());
    if (VariableHolderScript) VariableHolderScript->ControlsTouched = false;
    ReleaseWork();
    FingerId = HeldControl::kFree;
}

// Leaves FingerId and driven_ alone, so it serves both a lifted finger and a request gone back to
// 0. If a request still stands, the next physics step works the joint again.
void CraneSingle6::ReleaseWork() {
    BarThumbDir = 0;
    if (RotMovRop == kRope && RopeScript) RopeScript->myrope(0);
    if (NowPlay) NowPlay->Stop();
}

void CraneSingle6::Drive(const ControlRecord& request) {
    // Releases only on the change from non-zero to 0, so repeated zero requests do nothing more,
    // and a held thumb keeps its sound and motion.
    if (driven_ != 0 && request.arm[0] == 0 && FingerId == HeldControl::kFree) ReleaseWork();
    driven_ = request.arm[0];
}

void CraneSingle6::OnPhysicsStep() {
    if (StopOperating) return;
    Controls = {};
    if (FingerId != HeldControl::kFree) {
        // The push is positive toward the low end of the bar: with centre 2 and radius 0.5, a
        // thumb at 1.75 gives (2 - 1.75) / 0.5 = 0.5 and one at 2.5 gives -1. A radius of 0 means
        // the bar was not laid out, and the test keeps it out of the division.
        float push = (Thumb && BarsCenterDist > 0) ? (BarsCenter - Thumb->position()[ThumbAxis]) / BarsCenterDist : 0;
        Controls.arm[0] = ChangeBarAxis ? -push : push;
        DoWork(Controls.arm[0]);
    } else if (driven_ != 0) {
        Controls.arm[0] = driven_;
        // A finger sets the clip in TouchStarted; a driven joint has no press, so its clip is set
        // here, when it differs.
        if (NowPlay && NowPlay->clip() != SoundClip) NowPlay->setClip(SoundClip);
        DoWork(driven_);
    }
}

void CraneSingle6::DoWork(float push) {
    if (NowPlay && !NowPlay->isPlaying()) NowPlay->Play();
    BarThumbDir = CraneBar::Direction(push);
    switch (RotMovRop) {
    case kRope:
        if (RopeScript) RopeScript->myrope(BarThumbDir);
        break;
    case kSlide: MoveIt(); break;
    case kRotate: RotateIt(); break;
    default: break;
    }
}

void CraneSingle6::RotateIt() {
    if (CranePartAxis < 0 || CranePartAxis > 2) return;
    // A 0.02 s step gives 15 * 0.02 = 0.3 degrees. The same value advances the target and caps the
    // turn, so the joint keeps up, and the clamp stops the target from running on past a limit
    // while the thumb is held.
    float step = kRotateSpeed * world().time().dt();
    NewRot1[CranePartAxis] = MathUtil::Clamp(NewRot1[CranePartAxis] + step * BarThumbDir, ItsMinLimit, ItsMaxLimit);
    CranePart->setLocalRotation(Quaternion::RotateTowards(CranePart->localRotation(), Quaternion::Euler(NewRot1), step));
    if (SecondCranePart) TurnSecondPart(step);
}

// Works from the push, not from the first joint's angle, so the second part can go on to its own
// end after the first has met its limit. A positive BarThumbDir takes its angle toward 0, a
// negative one toward its maximum.
void CraneSingle6::TurnSecondPart(float step) {
    float dt = world().time().dt();
    float limit = step;
    if (LogisticTruck) {
        NewRot2.z = MathUtil::Clamp(NewRot2.z - step * BarThumbDir, 0.0f, kLogisticMax);
    } else if (RecoveryTruck) {
        NewRot2.x = MathUtil::Clamp(NewRot2.x - 0.5f * step * BarThumbDir, 0.0f, kRecoveryMax);
    } else if (DumperTruck) {
        NewRot2.x = MathUtil::Clamp(NewRot2.x - kDumperSpeed * dt * BarThumbDir, 0.0f, kDumperMax);
        // The dumper's target moves faster than step, 20 * 0.02 = 0.4 degrees against 0.3, so
        // without a higher cap the part would lag behind it.
        limit = kDumperSpeed * dt;
    } else {
        return;
    }
    SecondCranePart->setLocalRotation(
        Quaternion::RotateTowards(SecondCranePart->localRotation(), Quaternion::Euler(NewRot2), limit));
}

void CraneSingle6::MoveIt() {
    if (CranePartAxis < 0 || CranePartAxis > 2) return;
    NewPos2 = CranePart->localPosition();
    // A blocked forklift ignores directions of 0 or below but can still rise; the clamp to the
    // limits runs either way.
    bool heldUp = ForkLift && !CanMoveDown && BarThumbDir <= 0;
    if (!heldUp) NewPos2[CranePartAxis] += world().time().dt() * BarThumbDir * kSlideSpeed;
    NewPos2[CranePartAxis] = MathUtil::Clamp(NewPos2[CranePartAxis], ItsMinLimit, ItsMaxLimit);
    CranePart->setLocalPosition(NewPos2);
}

void CraneSingle6::StartTheCrane(bool FromDualMachTask) {
    StopOperating = false;
    if (CraneControlsObject) CraneControlsObject->SetActive(true);
    if (MainCamScript) MainCamScript->ChangeTarget(CameraTargetCrane, CameraDistanceCrane, FromDualMachTask);
}

void CraneSingle6::StopTheCrane() {
    StopOperating = true;
    driven_ = 0;
    if (CraneControlsObject) CraneControlsObject->SetActive(false);
    if (VariableHolderScript) VariableHolderScript->ResetAllTouches();
    if (MainCamScript) MainCamScript->Target = nullptr;
    // OnUpdate ignores touches once StopOperating is set, so the finger's release would go unseen.
    // Letting go here recentres the thumb, stops rope and sound, and frees FingerId for the next
    // start.
    TouchFinished();
}

} // namespace gw
