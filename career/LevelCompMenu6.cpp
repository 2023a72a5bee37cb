/*
 * Records a finished level, credits its money and answers the menu's buttons. Opening the menu
 * writes and saves the progress before any press is handled; each update then matches presses to
 * the continue and free-money buttons. Credits go through MoneyLedger into the preference store,
 * and the balance on screen is read back from there, so the store and not the menu holds the
 * money.
 */
#include "career/LevelCompMenu6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "core/MoneyLedger.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/SceneManager.h"

namespace gw {

GW_REGISTER(LevelCompMenu6) {
    type.Field("LevelMoneyEarned", &LevelCompMenu6::LevelMoneyEarned)
        .Field("LevelMoneyEarnedText", &LevelCompMenu6::LevelMoneyEarnedText)
        .Field("AICars", &LevelCompMenu6::AICars)
        .Field("ControlsCam", &LevelCompMenu6::ControlsCam)
        .Field("ButtonSoundClip", &LevelCompMenu6::ButtonSoundClip)
        .Field("ContinueButtColl", &LevelCompMenu6::ContinueButtColl)
        .Field("ContinueButtAnimation", &LevelCompMenu6::ContinueButtAnimation)
        .Field("Free3000Coll", &LevelCompMenu6::Free3000Coll)
        .Field("TotalMoneyText", &LevelCompMenu6::TotalMoneyText)
        .Method("UpdateTaskEarnings", &LevelCompMenu6::UpdateTaskEarnings)
        .Method("ResetFree3000Coll", &LevelCompMenu6::ResetFree3000Coll);
}

void LevelCompMenu6::OnCreate() {
    AudioSound = sceneObject().GetComponent<AudioSource>();
    // Kept so that OnDisable can put it back and the next opening plays the same sound, whatever
    // clip the source was given in between.
    MenuSoundClip = AudioSound ? AudioSound->clip() : nullptr;
}

void LevelCompMenu6::OnEnable() {
    if (AudioSound) AudioSound->Play();
    // Without an ad network there is no video to watch, so no money for watching one.
    if (!KRVGlobal::VideosShown()) MenuKit::Show(Free3000Coll ? &Free3000Coll->sceneObject() : nullptr, false);
    // Flushed before any button is touched: quitting here still counts the level as done.
    Preferences& prefs = world().prefs();
    const std::string& scene = world().scenes().activeSceneName();
    // The progress and done-once keys are built from the scene name, while SavedLevel is a single
    // key shared by the levels, so each level that opens this menu overwrites it.
    prefs.SetInt(PrefKeys::LevelProgressKey(scene), PrefValues::LevelCompleted);
    prefs.SetInt(PrefKeys::SavedLevel, kContinueBuildIndex);
    prefs.SetInt(PrefKeys::DoneOnceKey(scene), PrefValues::FlagSet);
    prefs.Save();
}

void LevelCompMenu6::OnDisable() {
    if (AudioSound) AudioSound->setClip(MenuSoundClip);
}

// The two amounts are separate: LevelMoneyEarned is only displayed, MoneyEarned is what gets
// credited. With 9000 and 2000, the earnings line shows 9000 but the ledger is asked to credit
// 2000. Each call credits again, so it belongs once to each reward.
void LevelCompMenu6::UpdateTaskEarnings(int MoneyEarned) {
    MenuKit::SetText(LevelMoneyEarnedText, "+ " + MoneyLedger::TextN0(LevelMoneyEarned));
    const int32_t balance = MoneyLedger::Credit(world().prefs(), MoneyEarned);
    MenuKit::SetText(TotalMoneyText, MoneyLedger::TextN0(balance));
}

void LevelCompMenu6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == ContinueButtColl) {
            LoadingNew(ContinueButtAnimation, kContinueBuildIndex);
            CallLater(GW_METHOD(LevelCompMenu6, ResetFree3000Coll), kFreeMoneyButtonBackSeconds);
        } else if (&hit == Free3000Coll && KRVGlobal::VideosShown()) {
            // The reward may arrive after this scene is gone, so it holds the store, not the menu.
            Preferences& prefs = world().prefs();
            KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [&prefs] {
                MoneyLedger::Credit(prefs, kFreeMoneyReward);
            });
            // Once per opening, whether or not the video pays.
            hit.sceneObject().SetActive(false);
        }
        return false;
    });
    // Read again on each update because the video callback credits the store without telling the
    // menu; the new balance appears here by itself.
    MenuKit::SetText(TotalMoneyText, MoneyLedger::TextN0(MoneyLedger::Balance(world().prefs(), 0)));
}

void LevelCompMenu6::LoadingNew(Animation* animation, int LevelToLoad) {
    // Saved before the scene is replaced, so that money credited while the menu was open goes with
    // it.
    world().prefs().Save();
    if (AudioSound) AudioSound->Play();
    MenuKit::PlayPress(animation);
    world().scenes().LoadScene(LevelToLoad);
}

void LevelCompMenu6::ResetFree3000Coll() {
    // Follows the same rule as OnEnable: where videos are not shown, this hides the button instead
    // of bringing it back.
    MenuKit::Show(Free3000Coll ? &Free3000Coll->sceneObject() : nullptr, KRVGlobal::VideosShown());
}

} // namespace gw
