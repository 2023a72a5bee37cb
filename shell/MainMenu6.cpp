/*
 * Turns presses on three button colliders, seen through ControlsCam, into actions. OnUpdate goes
 * through all touches of the frame, so two fingers landing together are both handled. Play goes to
 * DoWork, which defers LoadSavedLevel; the other two go straight to Click, which DoWork uses as
 * well.
 */
#include "shell/MainMenu6.h"

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(MainMenu6) {
    type.Field("PlayButtColl", &MainMenu6::PlayButtColl)
        .Field("PlayButtAnimation", &MainMenu6::PlayButtAnimation)
        .Field("AudioSound", &MainMenu6::AudioSound)
        .Field("LevelLoadingIndicator", &MainMenu6::LevelLoadingIndicator)
        .Field("FacebookButtColl", &MainMenu6::FacebookButtColl)
        .Field("FacebookButtAnim", &MainMenu6::FacebookButtAnim)
        .Field("RateButtColl", &MainMenu6::RateButtColl)
        .Field("RateButtAnim", &MainMenu6::RateButtAnim)
        .Field("ControlsCam", &MainMenu6::ControlsCam)
        .Method("DoWork", &MainMenu6::DoWork)
        .Method("LoadSavedLevel", &MainMenu6::LoadSavedLevel);
}

void MainMenu6::OnUpdate() {
    for (const Touch& t : world().input().touches()) {
        if (!HeldControl::IsPress(t)) continue;
        Collider* hit = ControlHitTest::Hit(ControlsCam, t);
        if (!hit) continue;
        if (hit == PlayButtColl) DoWork();
        else if (hit == FacebookButtColl) Click(FacebookButtAnim);
        else if (hit == RateButtColl) Click(RateButtAnim);
    }
}

void MainMenu6::DoWork() {
    if (LevelLoadingIndicator) LevelLoadingIndicator->SetActive(true);
    Click(PlayButtAnimation);
    // The wait equals the length of the press clip, so the scene change does not cut the animation
    // short. With no animation assigned the delay is zero.
    CallLater(GW_METHOD(MainMenu6, LoadSavedLevel), PlayButtAnimation ? PlayButtAnimation->ClipLength() : 0.0f);
}

void MainMenu6::LoadSavedLevel() {
    world().scenes().LoadScene(world().prefs().GetInt(PrefKeys::SavedLevel, PrefValues::DefaultSavedLevel));
}

// Sound and animation are checked separately, so a button lacking one still plays the other.
void MainMenu6::Click(Animation* animation) {
    if (AudioSound) AudioSound->Play();
    if (animation) animation->Play();
}

} // namespace gw
