/*
 * Draws the stored balance on enabling, then polls it every frame and redraws on a difference.
 */
#include "shell/MoneyDisplay6.h"

#include "core/MenuKit.h"
#include "core/MoneyLedger.h"
#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(MoneyDisplay6) {}

void MoneyDisplay6::OnEnable() {
    text_ = sceneObject().GetComponent<TextMesh>();
    // Forced, because shown_ starts at 0 and a balance of 0 would otherwise pass as already drawn.
    Show(true);
}

void MoneyDisplay6::OnUpdate() { Show(false); }

void MoneyDisplay6::Show(bool always) {
    const int32_t balance = MoneyLedger::Balance(world().prefs(), PrefValues::StartingBalance);
    if (!always && balance == shown_) return;
    shown_ = balance;
    MenuKit::SetText(text_, MoneyLedger::TextN0(balance));
}

} // namespace gw
