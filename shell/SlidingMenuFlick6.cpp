/*
 * Steps a camera through a row of positions, one per flick. OnUpdate remembers the finger that
 * came down on a collider and passes the movement of its release to Released, which picks the
 * neighbouring position. With the camera at rest it starts MoveCamera; with the camera under way
 * it leaves the new index in NewCamNextXPos and raises AnotherSwipe for the running routine to
 * pick up. CamCurrXPos is where the camera last came to rest, CamNextXPos where it is heading.
 */
#include "shell/SlidingMenuFlick6.h"

#include "core/ControlHitTest.h"
#include "core/MenuKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "shell/MenuSounds.h"

namespace gw {

GW_REGISTER(SlidingMenuFlick6) {
    type.Field("ThisMenu", &SlidingMenuFlick6::ThisMenu)
        .Field("ThisMenuCloseButtColl", &SlidingMenuFlick6::ThisMenuCloseButtColl)
        .Field("PauseMenu", &SlidingMenuFlick6::PauseMenu)
        .Field("AudioSound", &SlidingMenuFlick6::AudioSound)
        .Field("ButtonSoundClip", &SlidingMenuFlick6::ButtonSoundClip)
        .Field("MenuSoundClip", &SlidingMenuFlick6::MenuSoundClip)
        .Field("ControlsCam", &SlidingMenuFlick6::ControlsCam)
        .Field("ControlsCamXPos", &SlidingMenuFlick6::ControlsCamXPos)
        .Field("VehiclesPhotosT", &SlidingMenuFlick6::VehiclesPhotosT)
        .Field("VehiclesPhotosColl", &SlidingMenuFlick6::VehiclesPhotosColl);
}

void SlidingMenuFlick6::OnStart() {
    ArrayLength = static_cast<int>(VehiclesPhotosT.size());
    ControlsCamT = ControlsCam ? &ControlsCam->transform() : nullptr;
    CamCurrXPos = 0;
}

void SlidingMenuFlick6::OnEnable() {
    MenuKit::Show(PauseMenu, false);
    MenuSounds::Opened(AudioSound, ButtonSoundClip);
}

void SlidingMenuFlick6::OnDisable() {
    // While the scene unloads, the pause menu is left alone; the gallery is then going away with
    // the scene, not being closed by the player.
    if (!world().unloadingScene()) MenuKit::Show(PauseMenu, true);
    MenuSounds::Closed(AudioSound, MenuSoundClip);
}

void SlidingMenuFlick6::OnUpdate() {
    const Input& input = world().input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            if (Collider* hit = ControlHitTest::Hit(ControlsCam, touch)) {
                if (hit == ThisMenuCloseButtColl) {
                    MenuKit::Show(ThisMenu, false);
                    world().input().UseUp(touch.fingerId);
                } else {
                    // A flick has to start on a collider other than the close button, but its
                    // release may be anywhere on the screen.
                    FingerID = touch.fingerId;
                }
            }
        }
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (released && touch.fingerId == FingerID) Released(touch.deltaPosition.x);
    }
}

void SlidingMenuFlick6::Released(float dx) {
    // The target indexes ControlsCamXPos, so the shorter of the two lists sets the end: 5 camera
    // positions and 4 photos give limit 4 and a last index of 3.
    const int limit = static_cast<int>(std::min(ControlsCamXPos.size(), static_cast<size_t>(ArrayLength)));
    if (dx > kFlickPixels) {
        // Under way, the step counts from the photo being approached, not from the one left
        // behind: heading from 1 to 2, a leftward flick asks for 3.
        if (CamAlreadyMoving && CamNextXPos != 0) {
            AnotherSwipe = true;
            NewCamNextXPos = CamNextXPos - 1;
        } else if (!CamAlreadyMoving && CamCurrXPos != 0) {
            CamNextXPos = CamCurrXPos - 1;
            StartRoutine(MoveCamera());
        }
    }
    if (dx < -kFlickPixels) {
        if (CamAlreadyMoving && CamNextXPos + 1 < limit) {
            AnotherSwipe = true;
            NewCamNextXPos = CamNextXPos + 1;
        } else if (!CamAlreadyMoving && CamCurrXPos + 1 < limit) {
            CamNextXPos = CamCurrXPos + 1;
            StartRoutine(MoveCamera());
        }
    }
}

Routine SlidingMenuFlick6::MoveCamera() {
    // A second routine would pull the same camera toward its own target, so just one runs at a
    // time.
    if (CamAlreadyMoving || !ControlsCamT) co_return;
    CamAlreadyMoving = true;
    while (ControlsCamT->position() != ControlsCamXPos[CamNextXPos]->position()) {
        // The new target is taken over between two steps, so the camera turns toward it from where
        // it is without stopping first.
        if (AnotherSwipe) {
            AnotherSwipe = false;
            CamNextXPos = NewCamNextXPos;
        }
        const Vector3 target = ControlsCamXPos[CamNextXPos]->position();
        Vector3 at = Vector3::Lerp(ControlsCamT->position(), target, world().time().deltaTime * kEase);
        // Each step covers a share of the remaining distance, 0.02 s * 3 = 6 % for instance, which
        // shrinks without reaching zero. Setting the exact target once close is what lets the
        // loop's comparison end.
        if ((at - target).magnitude() < kLanding) at = target;
        ControlsCamT->setPosition(at);
        co_await NextFrame{};
    }
    FingerID = -1;
    CamCurrXPos = CamNextXPos;
    CamAlreadyMoving = false;
}

} // namespace gw
