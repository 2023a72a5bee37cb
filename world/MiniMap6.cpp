/*
 * Keeps a top-down camera over the player's car and shows where the targets are. The lists run in
 * parallel, one slot per pointer pivot, and the last slot is refilled by StartTheTask. While a
 * target is out of the camera's view, OnUpdate turns its pivot toward it from the car; once
 * InCameraRange reports it visible, the pointer leaves the pivot and sits on the target.
 * TaskFinished undoes both the attachment to the car and the detached pointers.
 */
#include "world/MiniMap6.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/World.h"
#include "world/MiniMapTarget6.h"

namespace gw {

GW_REGISTER(MiniMap6) {
    type.Field("ControlsCam", &MiniMap6::ControlsCam)
        .Field("MiniCam", &MiniMap6::MiniCam)
        .Field("InCarItemsObj", &MiniMap6::InCarItemsObj)
        .Field("TargetIconsObj", &MiniMap6::TargetIconsObj)
        .Method("TaskFinished", &MiniMap6::TaskFinished)
        .Method("InitializeTheVariables", &MiniMap6::InitializeTheVariables);
}

void MiniMap6::OnCreate() {
    // StartTheTask may have initialized the map already; a second run would clear the slots,
    // including the target it had just set.
    if (!VariablesAreInitialized) InitializeTheVariables();
}

void MiniMap6::OnFieldsLoaded() {
    // A vehicle's mini-map is first started in play (the machine a task hands over): the
    // lists InitializeTheVariables fills get their room at load.
    Transform* pivots = InCarItemsObj ? InCarItemsObj->GetChild(0) : nullptr;
    const size_t icons = pivots ? size_t(pivots->childCount()) : 0;
    InCarIconParents.reserve(icons);
    InCarIconChilds.reserve(icons);
    pointerTurns_.reserve(icons);
    TargetIconsT.reserve(icons);
    TargetIconsPos.reserve(icons);
    CamCanSee.reserve(icons);
}

void MiniMap6::InitializeTheVariables() {
    ownObject_ = &sceneObject();
    MiniCamT = MiniCam ? &MiniCam->transform() : nullptr;
    Transform* pivots = InCarItemsObj ? InCarItemsObj->GetChild(0) : nullptr;
    TotalIcons = pivots ? pivots->childCount() : 0;
    // With no icons this is -1, so uses of the index are guarded by TotalIcons > 0.
    ChangeableIconArrayIndex = TotalIcons - 1;
    InCarIconParents.assign(size_t(TotalIcons), nullptr);
    InCarIconChilds.assign(size_t(TotalIcons), nullptr);
    pointerTurns_.assign(size_t(TotalIcons), Quaternion::identity());
    TargetIconsT.assign(size_t(TotalIcons), nullptr);
    TargetIconsPos.assign(size_t(TotalIcons), Vector3::zero());
    CamCanSee.assign(size_t(TotalIcons), false);
    for (int i = 0; i < TotalIcons; ++i) {
        auto at = size_t(i);
        InCarIconParents[at] = pivots->GetChild(i);
        InCarIconChilds[at] = InCarIconParents[at]->GetChild(0);
        // The pointer's turn relative to its pivot is noted while it is still attached, for
        // ReturnPointer to restore.
        if (InCarIconChilds[at]) pointerTurns_[at] = InCarIconChilds[at]->localRotation();
        FillSlot(i, TargetIconsObj ? TargetIconsObj->GetChild(i) : nullptr);
    }
    VariablesAreInitialized = true;
}

void MiniMap6::FillSlot(int i, Transform* icon) {
    auto at = size_t(i);
    TargetIconsT[at] = icon;
    if (!icon) return;
    // The position is read once, when the slot is filled: a pointer placed on its target uses this
    // value, while OnUpdate aims at the live transform.
    TargetIconsPos[at] = icon->position();
    if (auto* target = icon->sceneObject().GetComponent<MiniMapTarget6>()) target->AssignIndex(i);
}

void MiniMap6::OnStart() { PlaceViewport(); }

void MiniMap6::PlaceViewport() {
    const int w = world().screenWidth(), h = world().screenHeight();
    // The size is noted even if the placing is skipped below, so OnUpdate tries again only when
    // the size changes.
    viewportWidth_ = w;
    viewportHeight_ = h;
    if (!MiniCam || w <= 0 || h <= 0) return;
    MiniCam->rect = Viewport(w, h);
}

// A square a third of the screen high, 1% in from the top-right corner.
Rect MiniMap6::Viewport(int w, int h) {
    // The rectangle is in fractions of the screen, so the width is scaled by the aspect ratio. On
    // 1280 by 720, a height of a third (240 pixels) gives a width of 0.1875, also 240 pixels.
    const float width = kMapHeight * float(h) / float(w);
    return {kMapRight - width, kMapBottom, width, kMapHeight};
}

void MiniMap6::OnUpdate() {
    // The desktop window can be resized: the square is kept square.
    if (world().screenWidth() != viewportWidth_ || world().screenHeight() != viewportHeight_) PlaceViewport();
    if (!PlayerCar || !MiniCamT) return;
    const Vector3 car = PlayerCar->position();
    // The camera takes the car's x and z but keeps its own height. Below, it takes only the car's
    // heading, so hills and body roll don't tilt the map.
    MiniCamT->setPosition({car.x, MiniCamT->position().y, car.z});
    const Vector3 own = MiniCamT->eulerAngles();
    MiniCamT->setEulerAngles({own.x, PlayerCar->eulerAngles().y, own.z});
    for (int i = 0; i < TotalIcons; ++i) {
        auto at = size_t(i);
        // A visible target's pointer is detached and already lies on it, so turning the pivot or
        // moving the pointer here would pull it away.
        if (CamCanSee[at] || !TargetIconsT[at] || !InCarIconParents[at]) continue;
        InCarIconParents[at]->LookAt(*TargetIconsT[at]);
        // LookAt has aimed the pivot's z axis at the target, so this offset puts the pointer on
        // the target's side of the car. It also restores the distance after ReturnPointer, which
        // sets only parent and rotation.
        if (InCarIconChilds[at]) InCarIconChilds[at]->setLocalPosition({0, 0, kPointerDistance});
    }
}

void MiniMap6::InCameraRange(bool CanBeSeen, int Selected) {
    if (Selected < 0 || Selected >= TotalIcons) return;
    auto at = size_t(Selected);
    CamCanSee[at] = CanBeSeen;
    Transform* pointer = InCarIconChilds[at];
    if (!pointer) return;
    if (CanBeSeen) {
        // Detached first, so that the car's movement no longer carries the pointer along.
        pointer->SetParent(nullptr);
        pointer->setPosition(TargetIconsPos[at]);
    } else {
        ReturnPointer(Selected);
    }
}

void MiniMap6::ReturnPointer(int i) {
    auto at = size_t(i);
    // The caller must have checked that the pointer exists. The parent is set first because the
    // saved rotation is relative to the pivot.
    InCarIconChilds[at]->SetParent(InCarIconParents[at]);
    InCarIconChilds[at]->setLocalRotation(pointerTurns_[at]);
}

void MiniMap6::StartTheTask(Transform* playercar, Transform* targeticon) {
    if (!VariablesAreInitialized) InitializeTheVariables();
    if (InCarItemsObj && playercar) {
        // The local pose is cleared after the new parent is set, which centres the pivots on the
        // car and aligns them with it.
        InCarItemsObj->SetParent(playercar);
        InCarItemsObj->setLocalPosition(Vector3::zero());
        InCarItemsObj->setLocalRotation(Quaternion::identity());
        InCarItemsObj->sceneObject().SetActive(true);
    }
    if (TotalIcons > 0) {
        // A task without a target empties the slot and hides its pointer, which would
        // otherwise keep pointing at the previous task's target.
        if (targeticon) targeticon->sceneObject().SetActive(true);
        // A null target makes OnUpdate skip this slot.
        FillSlot(ChangeableIconArrayIndex, targeticon);
        if (Transform* pointer = InCarIconChilds[size_t(ChangeableIconArrayIndex)])
            pointer->sceneObject().SetActive(targeticon != nullptr);
    }
    PlayerCar = playercar;
}

void MiniMap6::TaskFinished() {
    // Without a car OnUpdate returns before it touches the camera or the pivots.
    PlayerCar = nullptr;
    if (InCarItemsObj) {
        InCarItemsObj->sceneObject().SetActive(false);
        // Takes the items out of the car's hierarchy, so they no longer depend on that car.
        InCarItemsObj->SetParent(ownObject_ ? ownObject_->transform().parent() : nullptr);
        InCarItemsObj->setPosition(Vector3::zero());
    }
    for (int i = 0; i < TotalIcons; ++i) {
        auto at = size_t(i);
        if (InCarIconChilds[at]) {
            ReturnPointer(i);
            InCarIconChilds[at]->setPosition(Vector3::zero());
        }
        // Otherwise the next task would start with this slot counted as visible, and its pivot
        // would not turn.
        CamCanSee[at] = false;
    }
    // Only the changeable slot's icon is hidden; the other targets stay as they are.
    if (TotalIcons > 0 && TargetIconsT[size_t(ChangeableIconArrayIndex)])
        TargetIconsT[size_t(ChangeableIconArrayIndex)]->sceneObject().SetActive(false);
    if (ownObject_) ownObject_->SetActive(false);
}

void MiniMap6::ValidateLevelData() const {
    if (!MiniCam) throw DataError("MiniCam is not set");
    if (!InCarItemsObj || !InCarItemsObj->GetChild(0))
        throw DataError("InCarItemsObj needs a first child holding one pointer pivot per target");
    if (!TargetIconsObj) throw DataError("TargetIconsObj is not set");
    Transform* pivots = InCarItemsObj->GetChild(0);
    // InitializeTheVariables pairs pivot i with target icon i, so unequal counts would leave a
    // pivot without a target or a target without a pointer.
    if (pivots->childCount() != TargetIconsObj->childCount())
        throw DataError("pointer pivots (" + std::to_string(pivots->childCount()) + ") and target icons (" +
                        std::to_string(TargetIconsObj->childCount()) + ") must pair up one to one");
    for (int i = 0; i < pivots->childCount(); ++i)
        if (pivots->GetChild(i)->childCount() == 0)
            throw DataError("pointer pivot " + std::to_string(i) + " ('" + pivots->GetChild(i)->sceneObject().name() +
                            "') has no pointer icon");
}

} // namespace gw
