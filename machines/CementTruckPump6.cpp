/*
 * Runs the two cement streams of a pump truck, boom and tray, from two on-screen buttons. One
 * button switches the selected pump by moving between two marker positions, and the other starts
 * or stops the selected pump's stream. The rest follows from whether the streams are emitting: the
 * boom unfolds while its own stream runs, and the mixer's work brake is held while either does.
 * OnStart has to read the markers and find the mixer before any of this works.
 */
#include "machines/CementTruckPump6.h"

#include "core/MenuKit.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/MainCamera6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(CementTruckPump6) {
    type.Field("ControlsCam", &CementTruckPump6::ControlsCam)
        .Field("CementPumpBoom", &CementTruckPump6::CementPumpBoom)
        .Field("CementPumpTray", &CementTruckPump6::CementPumpTray)
        .Field("MainCamScript", &CementTruckPump6::MainCamScript)
        .Field("MainCamTargetBoomT", &CementTruckPump6::MainCamTargetBoomT)
        .Field("MainCamTargetTrayT", &CementTruckPump6::MainCamTargetTrayT)
        .Field("PumpBoom", &CementTruckPump6::PumpBoom)
        .Field("PumpBoomTip", &CementTruckPump6::PumpBoomTip)
        .Field("BoomWorkTurn", &CementTruckPump6::BoomWorkTurn)
        .Field("TipWorkTurn", &CementTruckPump6::TipWorkTurn)
        .Field("BoomStowTurn", &CementTruckPump6::BoomStowTurn)
        .Field("TipStowTurn", &CementTruckPump6::TipStowTurn)
        .Method("SelectPump", &CementTruckPump6::SelectPump)
        .Method("PourCement", &CementTruckPump6::PourCement);
}

namespace {
/// The button is moved by setting its world position, which goes through its parent's
/// transform; a millimetre covers the rounding of that round trip.
constexpr float kAtMarker = 1e-3f;
} // namespace

// Checks the child order that OnStart relies on and throws at the first thing missing. The loop
// comes first because the collider test below dereferences child 0.
void CementTruckPump6::ValidateLevelData() const {
    const Transform& self = transform();
    for (int i = 0; i < 3; ++i)
        if (!self.GetChild(i))
            throw DataError("SelectPumpButt: the pump object needs child " + std::to_string(i) +
                            " (the selection button, then the boom and the tray markers)");
    if (!self.GetChild(0)->sceneObject().GetComponent<Collider>())
        throw DataError("SelectPumpButtColl: the selection button \"" + self.GetChild(0)->sceneObject().name() +
                        "\" needs a collider");
    // The pour button is looked up from the parent, as its child 2, and not among the pump's own
    // children.
    Transform* pour = self.parent() ? self.parent()->GetChild(2) : nullptr;
    if (!pour || !pour->sceneObject().GetComponent<Collider>())
        throw DataError("PourCementButtColl: the pump object's parent needs the pour button, with a collider, as child 2");
}

void CementTruckPump6::OnStart() {
    Transform& self = transform();
    SelectPumpButt = self.GetChild(0);
    if (SelectPumpButt) SelectPumpButtColl = SelectPumpButt->sceneObject().GetComponent<Collider>();
    // Marker places are read once, as world positions; later presses compare the button with these
    // stored values and not with the marker objects.
    if (Transform* boom = self.GetChild(1)) SelectPumpButtBoomPos = boom->position();
    if (Transform* tray = self.GetChild(2)) SelectPumpButtTrayPos = tray->position();
    if (Transform* pour = self.parent() ? self.parent()->GetChild(2) : nullptr)
        PourCementButtColl = pour->sceneObject().GetComponent<Collider>();
    if (SelectPumpButt) SelectPumpButt->setPosition(SelectPumpButtBoomPos);
    ActivePump = kBoom;
    // The pump's controls sit in the mixer's rig beside the vehicle, not on it.
    for (Transform* t = self.parent(); t && !mixer_; t = t->parent())
        mixer_ = t->sceneObject().GetComponentInChildren<PlayerCar6>();
    boomUnfolded_ = true;  // whatever the scene set, the pose below is the one that counts
    // With the flag forced to true, a boom that is not emitting counts as a change, so its stow
    // angles are written even if the scene left it unfolded.
    PoseBoom();
}

// Turns the boom parts only when the stream's state differs from the remembered one, so calling it
// every frame costs little and it can follow any change to the stream. With no boom stream the
// boom counts as stowed.
void CementTruckPump6::PoseBoom() {
    const bool unfold = CementPumpBoom && CementPumpBoom->isEmitting();
    if (unfold == boomUnfolded_) return;
    boomUnfolded_ = unfold;
    const Vector3 boom = unfold ? BoomWorkTurn : BoomStowTurn, tip = unfold ? TipWorkTurn : TipStowTurn;
    if (PumpBoom) PumpBoom->setLocalEulerAngles(boom);
    if (PumpBoomTip) PumpBoomTip->setLocalEulerAngles(tip);
}

void CementTruckPump6::OnPhysicsStep() {
    if (!mixer_) return;
    // Written on every physics step, true or false, so a value set elsewhere lasts only until the
    // next one.
    mixer_->WorkBrake = Pouring();
}

// Both streams count, whichever pump is selected: a boom left pouring after a switch to the tray
// still holds the brake.
bool CementTruckPump6::Pouring() const {
    return (CementPumpBoom && CementPumpBoom->isEmitting()) || (CementPumpTray && CementPumpTray->isEmitting());
}

void CementTruckPump6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == SelectPumpButtColl) SelectPump();
        else if (&hit == PourCementButtColl) PourCement();
        return false;
    });
    // Also when a task stops the stream itself.
    PoseBoom();
}

// The streams are stopped first because PoseBoom reads the boom stream's state to decide on
// folding. The brake is let go here since otherwise only the physics step clears it.
void CementTruckPump6::OnDisable() {
    if (CementPumpBoom) CementPumpBoom->Stop();
    if (CementPumpTray) CementPumpTray->Stop();
    if (mixer_) mixer_->WorkBrake = false;
    PoseBoom();
}

// Compares by distance, not equality: half a millimetre off still counts as at the marker, two
// millimetres do not.
bool CementTruckPump6::ButtonAt(const Vector3& marker) const {
    return SelectPumpButt && (SelectPumpButt->position() - marker).magnitude() < kAtMarker;
}

void CementTruckPump6::SelectPump() {
    // The button's place is the selection: anywhere else (moved by something else), nothing.
    if (ButtonAt(SelectPumpButtBoomPos)) Select(SelectPumpButtTrayPos, kTray, MainCamTargetTrayT);
    else if (ButtonAt(SelectPumpButtTrayPos)) Select(SelectPumpButtBoomPos, kBoom, MainCamTargetBoomT);
}

// Moving the button is what makes the next press choose the other pump. No stream is touched, so
// one already running goes on. The button needs no null test, as ButtonAt has already made it.
void CementTruckPump6::Select(const Vector3& marker, int pump, Transform* cameraTarget) {
    SelectPumpButt->setPosition(marker);
    ActivePump = pump;
    if (MainCamScript) MainCamScript->Target = cameraTarget;
}

// Acts on the selected pump alone; to stop the other stream by this button, that pump has to be
// selected again first.
void CementTruckPump6::PourCement() {
    ParticleEffect* stream = ActivePump == kBoom ? CementPumpBoom : CementPumpTray;
    if (!stream) return;
    if (stream->isEmitting()) stream->Stop();
    else stream->Play();
    // Unfolded before the stream's first particles leave the nozzle.
    PoseBoom();
}

} // namespace gw
