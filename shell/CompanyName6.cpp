#include "shell/CompanyName6.h"

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CompanyName6) {}

void CompanyName6::OnStart() {
    MenuKit::SetText(gameObject().GetComponent<TextMesh>(), world().prefs().GetString(PrefKeys::CompanyName, ""));
}

} // namespace gw
