/*
 * Copies the stored company name, or an empty text when none is stored, into the text mesh on its
 * own object, at start and on each RefreshAll, which passes over objects inactive in the
 * hierarchy.
 */
#include "shell/CompanyName6.h"

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CompanyName6) { type.Method("Refresh", &CompanyName6::Refresh); }

void CompanyName6::OnStart() { Refresh(); }

void CompanyName6::Refresh() {
    MenuKit::SetText(sceneObject().GetComponent<TextMesh>(), world().prefs().GetString(PrefKeys::CompanyName, ""));
}

void CompanyName6::RefreshAll(World& world) {
    for (auto& object : world.objects())
        if (auto* display = object->GetComponent<CompanyName6>(); display && object->activeInHierarchy()) display->Refresh();
}

} // namespace gw
