/*
 * Gathers the gallery's entries from the children of its own transform and passes each frame's
 * touches to a SlidingStrip, which moves that transform. The strip is built anew for each call
 * from the slider limits, so what lasts between frames lives in FingerID and cards_.
 */
#include "shell/VehiclesMenu6.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "shell/MenuSounds.h"

namespace gw {

GW_REGISTER(VehiclesMenu6) {
    type.Field("ControlsCam", &VehiclesMenu6::ControlsCam)
        .Field("ButtonSoundClip", &VehiclesMenu6::ButtonSoundClip)
        .Field("SliderMin", &VehiclesMenu6::SliderMin)
        .Field("SliderMax", &VehiclesMenu6::SliderMax);
}

void VehiclesMenu6::OnCreate() {
    MenuSlider = &transform();
    ArrayLength = MenuSlider->childCount();
    // One slot per child in child order, so index i here matches child i of the slider.
    for (int i = 0; i < ArrayLength; ++i)
        VehiclesPhotosColl.push_back(MenuSlider->GetChild(i)->sceneObject().GetComponent<Collider>());
    AudioSound = sceneObject().GetComponent<AudioSource>();
    MenuSoundClip = AudioSound ? AudioSound->clip() : nullptr;
    cards_ = CardRest::Of(*MenuSlider);
}

void VehiclesMenu6::OnEnable() {
    MenuSounds::Opened(AudioSound, ButtonSoundClip);
    // Picks the resting card from where the strip stands now, so reopening the gallery keeps its
    // place.
    cards_.rest = cards_.Nearest(Strip(), transform().position().x);
}

void VehiclesMenu6::OnDisable() { MenuSounds::Closed(AudioSound, MenuSoundClip); }

void VehiclesMenu6::OnUpdate() {
    Strip().Update(
        *this, *MenuSlider, ControlsCam, FingerID,
        [this](const Touch& touch, Collider&) {
            StopAllRoutines();
            FingerID = touch.fingerId;
        },
        &cards_);
}

} // namespace gw
