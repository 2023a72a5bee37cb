/*
 * Registers the confirmation's handlers to be called by name. Confirming saves the preferences
 * first and only then requests the quit; a failed save is logged and the quit still goes ahead.
 * Without a panel, opening and closing do nothing.
 */
#include "ads/exit.h"

#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(exit) {
    type.Field("ExitPanel", &exit::ExitPanel)
        .Method("Show", &exit::Show)
        .Method("Yes", &exit::Yes)
        .Method("No", &exit::No)
        .Method("OnBtnClickMoreGame", &exit::OnBtnClickMoreGame);
}

void exit::Show() {
    if (ExitPanel) ExitPanel->SetActive(true);
}

void exit::Yes() {
    // What the player changed is on disk before the game goes.
    if (!world().prefs().Save()) Log::Warning("quitting with preferences that could not be saved");
    world().RequestQuit();
}

void exit::No() {
    if (ExitPanel) ExitPanel->SetActive(false);
}

} // namespace gw
