/*
 * Runs the pause menu as a set of sub-menus and turns each press into a sub-menu switch, a scene
 * load or a rewarded video. OnCreate picks the layout from the active scene's name, and Press
 * later uses that same choice to decide which buttons count. AlreadyOpenedMenu and
 * AlreadyHighLightedButt carry the current selection between OnEnable, OpenSubMenu and OnDisable,
 * so they must change together. The balance itself lives in the preferences behind MoneyLedger;
 * TotalMoney is a copy for display that is not written back.
 */
#include "shell/PauseMenu6.h"

#include "shell/ModesMenu6.h"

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
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(PauseMenu6) {
    type.Field("ControlsCam", &PauseMenu6::ControlsCam)
        .Field("PauseMenuButt", &PauseMenu6::PauseMenuButt)
        .Field("TotalMoneyTxt", &PauseMenu6::TotalMoneyTxt)
        .Field("newHelp2", &PauseMenu6::newHelp2)
        .Field("newHelp3", &PauseMenu6::newHelp3)
        .Field("CloseButtColl", &PauseMenu6::CloseButtColl)
        .Field("CloseButtAnimation", &PauseMenu6::CloseButtAnimation)
        .Field("SettingsMenu", &PauseMenu6::SettingsMenu)
        .Field("SettingsMenuButtColl", &PauseMenu6::SettingsMenuButtColl)
        .Field("SettingsMenuButtAnimation", &PauseMenu6::SettingsMenuButtAnimation)
        .Field("SettingMenuButtHighLighter", &PauseMenu6::SettingMenuButtHighLighter)
        .Field("InfoMenu", &PauseMenu6::InfoMenu)
        .Field("InfoMenuButtColl", &PauseMenu6::InfoMenuButtColl)
        .Field("InfoMenuButtAnimation", &PauseMenu6::InfoMenuButtAnimation)
        .Field("InfoMenuButtHighLighter", &PauseMenu6::InfoMenuButtHighLighter)
        .Field("FreeModeButt", &PauseMenu6::FreeModeButt)
        .Field("FreeModeButtColl", &PauseMenu6::FreeModeButtColl)
        .Field("FreeModeAnimation", &PauseMenu6::FreeModeAnimation)
        .Field("LevelsButtColl", &PauseMenu6::LevelsButtColl)
        .Field("LevelsButtAnimation", &PauseMenu6::LevelsButtAnimation)
        .Field("RestartTaskButt", &PauseMenu6::RestartTaskButt)
        .Field("RestartTaskButtColl", &PauseMenu6::RestartTaskButtColl)
        .Field("RestartTaskButtAnimation", &PauseMenu6::RestartTaskButtAnimation)
        .Field("VehiclesMenu", &PauseMenu6::VehiclesMenu)
        .Field("VehiclesMenuButt", &PauseMenu6::VehiclesMenuButt)
        .Field("VehiclesMenuButtColl", &PauseMenu6::VehiclesMenuButtColl)
        .Field("VehiclesMenuButtAnimation", &PauseMenu6::VehiclesMenuButtAnimation)
        .Field("VehiclesMenuButtHighLighter", &PauseMenu6::VehiclesMenuButtHighLighter)
        .Field("ModeMenu", &PauseMenu6::ModeMenu)
        .Field("ModeMenuButt", &PauseMenu6::ModeMenuButt)
        .Field("ModeMenuButtColl", &PauseMenu6::ModeMenuButtColl)
        .Field("ModeMenuButtAnimation", &PauseMenu6::ModeMenuButtAnimation)
        .Field("ModeMenuButtHighLighter", &PauseMenu6::ModeMenuButtHighLighter)
        .Field("MainMenuButt", &PauseMenu6::MainMenuButt)
        .Field("MainMenuButtColl", &PauseMenu6::MainMenuButtColl)
        .Field("MainMenuButtAnimation", &PauseMenu6::MainMenuButtAnimation)
        .Field("ResetVehiclePosButt", &PauseMenu6::ResetVehiclePosButt)
        .Field("FreeMoneyColl", &PauseMenu6::FreeMoneyColl)
        .Field("ActiveLevelsMenu", &PauseMenu6::ActiveLevelsMenu)
        .Field("TotalMoney", &PauseMenu6::TotalMoney)
        .Method("AddMoney", &PauseMenu6::AddMoney)
        .Method("SubtractMoney", &PauseMenu6::SubtractMoney);
}

void PauseMenu6::OnCreate() {
    // The hints are hidden only as a pair: if one is unassigned, the other stays as the scene has
    // it.
    if (world().prefs().GetInt(PrefKeys::Help2, 0) == PrefValues::FlagSet && newHelp2 && newHelp3) {
        newHelp2->SetActive(false);
        newHelp3->SetActive(false);
    }
    ThisMenu = &sceneObject();
    AudioSound = sceneObject().GetComponent<AudioSource>();
    // Kept beyond the layout check below, because the restart button reloads the scene by this
    // name.
    CurrentLevel = world().scenes().activeSceneName();
    if (CurrentLevel == kFreeModeScene) UseFreeModeLayout();
}

void PauseMenu6::UseFreeModeLayout() {
    ThisIsFreeMode = true;
    MenuKit::Show(FreeModeButt, false);
    MenuKit::Show(RestartTaskButt, false);
    for (SceneObject* shown : {ModeMenuButt, VehiclesMenuButt, ResetVehiclePosButt, MainMenuButt})
        MenuKit::Show(shown, true);
    // Without an ad network there is no video to watch, so no money for watching one.
    if (FreeMoneyColl && !KRVGlobal::VideosShown()) MenuKit::Show(&FreeMoneyColl->sceneObject(), false);
    Transform& frame = transform();
    // Moves the frame's second child under its first, and only if both exist. The frame then has
    // one direct child fewer, so child indices from 1 up no longer mean what they did before.
    if (Transform* first = frame.GetChild(0); first && frame.GetChild(1)) frame.GetChild(1)->SetParent(first, true);
}

void PauseMenu6::OnEnable() {
    MenuKit::Show(PauseMenuButt, false);
    // Each opening starts on the information menu, whatever was selected last. Nothing is hidden
    // here: OnDisable has already put away the previous selection.
    AlreadyOpenedMenu = InfoMenu;
    AlreadyHighLightedButt = InfoMenuButtHighLighter;
    MenuKit::Show(AlreadyOpenedMenu, true);
    MenuKit::Show(AlreadyHighLightedButt, true);
    // Must run before the first OnUpdate, which reads the balance with a fallback of 0 instead of
    // the starting balance.
    TotalMoney = MoneyLedger::EnsureStartingBalance(world().prefs());
    MenuKit::SetText(TotalMoneyTxt, MoneyLedger::TextN0(TotalMoney));
}

void PauseMenu6::OnUpdate() {
    // Read again every frame, so money that arrives while the menu is open, such as a video
    // reward, appears without anyone notifying the menu.
    MenuKit::SetText(TotalMoneyTxt, MoneyLedger::TextPlain(MoneyLedger::Balance(world().prefs(), 0)));
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) { return Press(hit); });
}

// Tests the buttons common to both layouts first, then hands the rest to the handler for the
// current one. The result tells ForEachPress whether the press was handled; a collider that no
// handler knows gives false.
bool PauseMenu6::Press(Collider& hit) {
    if (&hit == SettingsMenuButtColl) {
        OpenSubMenu(SettingsMenu, SettingsMenuButtAnimation, SettingMenuButtHighLighter);
    } else if (&hit == InfoMenuButtColl) {
        OpenSubMenu(InfoMenu, InfoMenuButtAnimation, InfoMenuButtHighLighter);
    } else if (&hit == CloseButtColl) {
        OpenSubMenu(nullptr, CloseButtAnimation, nullptr);
    } else {
        return ThisIsFreeMode ? PressFreeMode(hit) : PressCareer(hit);
    }
    return true;
}

bool PauseMenu6::PressFreeMode(Collider& hit) {
    Preferences& prefs = world().prefs();
    if (&hit == VehiclesMenuButtColl) {
        OpenSubMenu(VehiclesMenu, VehiclesMenuButtAnimation, VehiclesMenuButtHighLighter);
    } else if (&hit == ModeMenuButtColl) {
        OpenSubMenu(ModeMenu, ModeMenuButtAnimation, ModeMenuButtHighLighter);
        // Happens once per store: the first opening of the modes menu swaps the first hint for the
        // second and writes Help2, so later presses skip this block.
        if (prefs.GetInt(PrefKeys::Help2, 0) == 0) {
            prefs.SetInt(PrefKeys::Help2, PrefValues::FlagSet);
            MenuKit::Show(newHelp2, false);
            MenuKit::Show(newHelp3, true);
        }
    } else if (&hit == MainMenuButtColl) {
        Leave(MainMenuButtAnimation, std::string(kMainMenuScene));
    } else if (&hit == FreeMoneyColl && KRVGlobal::VideosShown()) {
        // The reward may arrive after this scene is gone, so it holds the store, not the menu.
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [&prefs] {
            // Touches no member of the menu. The added 5000 reaches the text through the balance
            // that OnUpdate reads, if a menu is open by then.
            MoneyLedger::Credit(prefs, kFreeMoneyReward);
        });
    } else {
        return false;
    }
    return true;
}

bool PauseMenu6::PressCareer(Collider& hit) {
    if (&hit == RestartTaskButtColl) {
        Leave(RestartTaskButtAnimation, CurrentLevel);
    } else if (&hit == FreeModeButtColl) {
        Leave(FreeModeAnimation, std::string(kFreeModeScene));
    } else if (&hit == LevelsButtColl) {
        // Static, so it survives the scene change, and set before the load is requested. In the
        // free mode PauseButton6 finds it, clears it and calls OpenCareerLevels.
        levelsRequested = true;
        Leave(LevelsButtAnimation, std::string(kFreeModeScene));
    } else {
        return false;
    }
    return true;
}

void PauseMenu6::OpenCareerLevels() {
    // Activation comes first because OnEnable selects the information menu, which OpenSubMenu then
    // replaces with the modes menu. In the reverse order OnEnable would overwrite the selection
    // and leave both sub-menus showing.
    sceneObject().SetActive(true);
    OpenSubMenu(ModeMenu, nullptr, ModeMenuButtHighLighter);
    if (auto* modes = ModeMenu ? ModeMenu->GetComponent<ModesMenu6>() : nullptr) {
        modes->LevelsMenuToOpenSeq = 0;  // the career
        modes->OpenNewLevelsMenu();
    }
}

void PauseMenu6::OpenSubMenu(SceneObject* menu, Animation* animation, SceneObject* highlighter) {
    if (AudioSound) AudioSound->Play();
    MenuKit::PlayPress(animation);
    // Hiding comes before showing so that pressing the button of the sub-menu already open leaves
    // it visible. With the order turned round, the same object would be shown and then hidden.
    MenuKit::Show(AlreadyOpenedMenu, false);
    MenuKit::Show(ActiveLevelsMenu, false);
    if (!menu) {
        // The highlighter needs no handling on this path: deactivating the object leads to
        // OnDisable, which hides it and brings the pause button back.
        sceneObject().SetActive(false);
        return;
    }
    MenuKit::Show(AlreadyHighLightedButt, false);
    // Recorded so that the next switch, or OnDisable, knows what to hide. A sub-menu shown without
    // passing through here would stay on screen after the menu closes.
    AlreadyOpenedMenu = menu;
    AlreadyHighLightedButt = highlighter;
    MenuKit::Show(menu, true);
    MenuKit::Show(highlighter, true);
}

void PauseMenu6::Leave(Animation* animation, const std::string& scene) {
    MenuKit::PlayPress(animation);
    if (AudioSound) AudioSound->Play();
    world().scenes().LoadScene(scene);
}

void PauseMenu6::OnDisable() {
    // Serves both closing and leaving the scene. The two pointers keep their old values, which
    // does no harm because OnEnable assigns them before using them.
    MenuKit::Show(AlreadyOpenedMenu, false);
    MenuKit::Show(AlreadyHighLightedButt, false);
    // Leaving the scene from the menu ends it without telling the task to resume.
    if (!world().unloadingScene()) MenuKit::Show(PauseMenuButt, true);
}

// The ledger updates the store and returns the resulting balance, so the menu shows that figure
// and does no arithmetic on its own copy.
void PauseMenu6::AddMoney(int HowMuchToAdd) { ShowBalance(MoneyLedger::Add(world().prefs(), HowMuchToAdd)); }

void PauseMenu6::SubtractMoney(int HowMuchToSubtract) {
    ShowBalance(MoneyLedger::Subtract(world().prefs(), HowMuchToSubtract));
}

void PauseMenu6::ShowBalance(int32_t balance) {
    TotalMoney = balance;
    MenuKit::SetText(TotalMoneyTxt, MoneyLedger::TextN0(TotalMoney));
}

} // namespace gw
