/*
 * Lets a finger drag a strip of photos and loads a scene when one is tapped. SlidingStrip does the
 * dragging and the slide back, calling Began for touches that come down on a collider, while the
 * tap tracker decides separately whether a press on a photo was a tap. Both work from the same
 * touches.
 */
#include "shell/SlidingMenuSwipe6.h"

#include "core/MenuKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace gw {

GW_REGISTER(SlidingMenuSwipe6) {
    type.Field("ThisMenu", &SlidingMenuSwipe6::ThisMenu)
        .Field("ThisMenuCloseButtColl", &SlidingMenuSwipe6::ThisMenuCloseButtColl)
        .Field("ControlsCam", &SlidingMenuSwipe6::ControlsCam)
        .Field("LevelPhotosColl", &SlidingMenuSwipe6::LevelPhotosColl)
        .Field("PauseMenu", &SlidingMenuSwipe6::PauseMenu)
        .Field("AudioSound", &SlidingMenuSwipe6::AudioSound)
        .Field("ButtonSoundClip", &SlidingMenuSwipe6::ButtonSoundClip)
        .Field("MenuSoundClip", &SlidingMenuSwipe6::MenuSoundClip);
}

void SlidingMenuSwipe6::OnStart() {
    MenuSlider = &transform();
    ArrayLength = static_cast<int>(LevelPhotosColl.size());
}

void SlidingMenuSwipe6::OnUpdate() {
    // No cards are passed to Update, so a strip let go at x = 13 stays there, while one let go at
    // 28 slides back to 27.
    const SlidingStrip strip{kLower, kUpper, kUpperSnap, true};
    strip.Update(*this, *MenuSlider, ControlsCam, FingerID, [this](const Touch& t, Collider& hit) { Began(t, hit); });
    // Follow runs after Update, so a press that Began registers in this frame is already known to
    // the tracker.
    if (const Collider* photo = tap_.Follow(world().input(), world().screenHeight()))
        for (int i = 0; i < ArrayLength; ++i)
            if (LevelPhotosColl[i] == photo) return world().scenes().LoadScene(i);
}

void SlidingMenuSwipe6::Began(const Touch& touch, Collider& hit) {
    // A slide still running from an earlier release would move the strip against the new finger,
    // so it is stopped first.
    StopAllRoutines();
    if (&hit == ThisMenuCloseButtColl) {
        MenuKit::Show(ThisMenu, false);
        world().input().UseUp(touch.fingerId);
        // Returning here keeps the closing touch from being taken as the dragging finger or as a
        // tap.
        return;
    }
    FingerID = touch.fingerId;
    // Touches on other colliders can still drag the strip; the tap tracker hears of photos alone.
    for (int i = 0; i < ArrayLength; ++i)
        if (LevelPhotosColl[i] == &hit) tap_.Pressed(touch, hit);
}

} // namespace gw
