/*
 * Holds back a career level until the player owns each vehicle pictured in the menu. OnCreate
 * gathers the photos into parallel vectors that share one index, and HidePhoto keeps the owned
 * flags and the hidden count in step. LoadWhenComplete compares that count with the number of
 * photos, both on opening and after a purchase. A touch on a photo hands the purchase to the task
 * organizer, and VehiclePurchaseDone takes the answer.
 */
#include "shell/RequiredVehiclesMenu6.h"

#include <charconv>
#include <string>

#include "core/MenuKit.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "shell/LevelsMenu6.h"
#include "shell/MenuSounds.h"

namespace gw {

GW_REGISTER(RequiredVehiclesMenu6) {
    type.Field("ButtonSoundClip", &RequiredVehiclesMenu6::ButtonSoundClip)
        .Field("TaskOrgScript", &RequiredVehiclesMenu6::TaskOrgScript)
        .Field("ControlsCam", &RequiredVehiclesMenu6::ControlsCam)
        .Field("CanUseTouch", &RequiredVehiclesMenu6::CanUseTouch)
        .Method("WaitAndEnableTouch", &RequiredVehiclesMenu6::WaitAndEnableTouch);
}

namespace {

// The whole name has to be a number: "12" gives 12, while "12a" parses as 12 but stops before the
// end and so gives -1, as does an empty name.
int VehicleIndexOfName(const std::string& name) {
    int index = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size()) {
        Log::Warning("required-vehicle photo '" + name + "' is not named by a vehicle index; it is never counted owned");
        return -1;
    }
    return index;
}

} // namespace

void RequiredVehiclesMenu6::OnCreate() {
    ThisScript = this;
    Transform& menu = transform();
    if (Transform* close = menu.GetChild(1)) CloseButtonColl = close->sceneObject().GetComponent<Collider>();
    if (Transform* parent = menu.parent(); parent && parent->parent())
        ConnLevelMenuScript = parent->parent()->sceneObject().GetComponent<LevelsMenu6>();
    if (Transform* photos = menu.GetChild(0)) {
        for (int i = 0; i < photos->childCount(); ++i) {
            SceneObject& photo = photos->GetChild(i)->sceneObject();
            VehiclesPhotos.push_back(&photo);
            VehiclesPhotosColl.push_back(photo.GetComponent<Collider>());
            // All three lists grow on every pass, even for a badly named photo, so that index i
            // means the same photo in each.
            VehiclesIdentity.push_back(VehicleIndexOfName(photo.name()));
        }
    }
    VehiclesPhotosLength = static_cast<int>(VehiclesPhotos.size());
    OwnedVehicles.assign(VehiclesPhotos.size(), 0);
    HideOwnedPhotos();
    AudioSound = sceneObject().GetComponent<AudioSource>();
    if (AudioSound) MenuSoundClip = AudioSound->clip();
}

// Walks the child objects because the vectors are empty until OnCreate has run.
bool RequiredVehiclesMenu6::OwnsEverything() const {
    Transform* photos = transform().GetChild(0);
    if (!TaskOrgScript || !photos || photos->childCount() == 0) return false;
    for (int i = 0; i < photos->childCount(); ++i)
        if (!TaskOrgScript->Owns(VehicleIndexOfName(photos->GetChild(i)->sceneObject().name()))) return false;
    return true;
}

bool RequiredVehiclesMenu6::Owned(int photo) const {
    return TaskOrgScript && TaskOrgScript->Owns(VehiclesIdentity[photo]);
}

// Callers check OwnedVehicles first. Counting one photo twice would let a menu of three reach its
// total with a vehicle still missing.
void RequiredVehiclesMenu6::HidePhoto(int photo) {
    MenuKit::Show(VehiclesPhotos[photo], false);
    OwnedVehicles[photo] = 1;
    ++TotalDisabVehiclesPhotos;
}

void RequiredVehiclesMenu6::HideOwnedPhotos() {
    for (int i = 0; i < VehiclesPhotosLength; ++i)
        if (!OwnedVehicles[i] && Owned(i)) HidePhoto(i);
}

bool RequiredVehiclesMenu6::LoadWhenComplete() {
    if (TotalDisabVehiclesPhotos < VehiclesPhotosLength) return false;
    if (ConnLevelMenuScript) ConnLevelMenuScript->LoadNewLevel();
    sceneObject().SetActive(false);
    return true;
}

void RequiredVehiclesMenu6::OnEnable() {
    MenuSounds::Opened(AudioSound, ButtonSoundClip);
    // When OnCreate found every vehicle owned, the count is already full and the level loads on
    // the first opening.
    if (LoadWhenComplete()) return;
    // A vehicle bought elsewhere since the last opening may have been the last one missing:
    // an empty menu would leave nothing to press, so the level loads then as well.
    HideOwnedPhotos();
    LoadWhenComplete();
}

void RequiredVehiclesMenu6::OnDisable() {
    MenuSounds::Closed(AudioSound, MenuSoundClip);
}

void RequiredVehiclesMenu6::OnUpdate() {
    // The lock covers the close button as well as the photos.
    if (!CanUseTouch) return;
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        for (int i = 0; i < VehiclesPhotosLength; ++i) {
            if (VehiclesPhotosColl[i] != &hit || !VehiclesPhotos[i]->activeSelf()) continue;
            VehicleToBuySeq = i;
            // VehicleToBuySeq remembers a single photo, so a second touch before the answer would
            // credit the purchase to the wrong one.
            CanUseTouch = false;
            if (TaskOrgScript) TaskOrgScript->BuyingFromLevelsMenu(VehiclesIdentity[i], ThisScript);
            return true;
        }
        if (&hit != CloseButtonColl) return false;
        sceneObject().SetActive(false);
        return true;
    });
}

void RequiredVehiclesMenu6::VehiclePurchaseDone(bool BoughtVehicle) {
    // The flag may already be set if HideOwnedPhotos ran between the touch and the answer.
    if (BoughtVehicle && !OwnedVehicles[VehicleToBuySeq]) {
        HidePhoto(VehicleToBuySeq);
        if (LoadWhenComplete()) return;
    }
    CallLater(GW_METHOD(RequiredVehiclesMenu6, WaitAndEnableTouch), kTouchPause);
}

void RequiredVehiclesMenu6::WaitAndEnableTouch() { CanUseTouch = true; }

} // namespace gw
