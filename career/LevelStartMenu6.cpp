/*
 * Holds the level at its opening menu until a button hands over to the first task. The play button
 * calls AllDone directly; the video button gets there through FreeAllDone once the reward callback
 * runs. AllDone switches the task on and this menu off. One audio source serves both the menu and
 * the button sound by swapping its clip.
 */
#include "career/LevelStartMenu6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace gw {

GW_REGISTER(LevelStartMenu6) {
    type.Field("TaskToOpen", &LevelStartMenu6::TaskToOpen)
        .Field("ControlsCam", &LevelStartMenu6::ControlsCam)
        .Field("ButtonSoundClip", &LevelStartMenu6::ButtonSoundClip)
        .Field("NoEnoughMoney", &LevelStartMenu6::NoEnoughMoney)
        .Field("NoPayCloseColl", &LevelStartMenu6::NoPayCloseColl)
        .Field("FreeStartColl", &LevelStartMenu6::FreeStartColl)
        .Method("AllDone", &LevelStartMenu6::AllDone)
        .Method("FreeAllDone", &LevelStartMenu6::FreeAllDone);
}

void LevelStartMenu6::OnCreate() {
    BecomeLatest(*this);
    ThisSound = sceneObject().GetComponent<AudioSource>();
    MenuSoundClip = ThisSound ? ThisSound->clip() : nullptr;
    // The play button is found by position, so it has to stay the first child. Without one both
    // pointers stay null, and no press matches a null collider.
    if (Transform* play = transform().GetChild(0)) {
        PlayButtonColl = play->sceneObject().GetComponent<Collider>();
        PlayButtonAnimation = play->sceneObject().GetComponent<Animation>();
    }
}

void LevelStartMenu6::OnStart() { MoneyScript = MenuKit::FindPauseMenu(sceneObject()); }

void LevelStartMenu6::OnEnable() {
    // Without an ad network there is no video, so no start "after a video": the play button
    // starts the level, free, as it always does.
    if (FreeStartColl && !KRVGlobal::VideosShown()) MenuKit::Show(&FreeStartColl->sceneObject(), false);
    if (!ThisSound) return;
    // The order matters: Play starts the menu clip, and the swap after it makes the Play in
    // AllDone use the button clip.
    ThisSound->Play();
    ThisSound->setClip(ButtonSoundClip);
}

void LevelStartMenu6::OnDisable() {
    if (ThisSound) ThisSound->setClip(MenuSoundClip);
}

void LevelStartMenu6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == PlayButtonColl) {
            AllDone();
            // The menu has just switched itself off, unlike after the other presses, which return
            // false and leave it open.
            return true;
        }
        if (&hit == NoPayCloseColl) {
            MenuKit::Show(NoEnoughMoney, false);
        } else if (&hit == FreeStartColl && KRVGlobal::VideosShown()) {
            Log::Info("free start button tapped");
            // The callback captures nothing and asks for the current instance when it runs, so a
            // menu that is gone by then is simply skipped.
            KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [] {
                if (LevelStartMenu6* menu = instance()) menu->FreeAllDone();
            });
        }
        return false;
    });
}

void LevelStartMenu6::AllDone() {
    if (ThisSound) ThisSound->Play();
    MenuKit::PlayPress(PlayButtonAnimation);
    MenuKit::Show(TaskToOpen, true);
    sceneObject().SetActive(false);
}

void LevelStartMenu6::FreeAllDone() {
    Log::Info("level started after the rewarded video");
    AllDone();
}

} // namespace gw
