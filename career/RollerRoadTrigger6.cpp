/*
 * Counts markers as they enter the trigger and tells the drive task when the total is reached; the
 * drum's collider object is switched on and off together with this component.
 */
#include "career/RollerRoadTrigger6.h"

#include <string>

#include "career/CarTask6.h"
#include "core/MenuKit.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"

namespace gw {

GW_REGISTER(RollerRoadTrigger6) {
    type.Field("ConnTaskScript", &RollerRoadTrigger6::ConnTaskScript)
        .Field("RollerDrumCollObj", &RollerRoadTrigger6::RollerDrumCollObj)
        .Field("CountToComplete", &RollerRoadTrigger6::CountToComplete)
        .Field("CurrentBoxesCount", &RollerRoadTrigger6::CurrentBoxesCount)
        .Field("CountText", &RollerRoadTrigger6::CountText);
}

void RollerRoadTrigger6::OnEnable() { MenuKit::Show(RollerDrumCollObj, true); }

void RollerRoadTrigger6::OnDisable() { MenuKit::Show(RollerDrumCollObj, false); }

// ConnTaskScript must be set before this runs. The number of markers found then replaces the
// CountToComplete given by the level data.
void RollerRoadTrigger6::OnStart() {
    if (!ConnTaskScript) return;
    if (Transform* markers = ConnTaskScript->transform().GetChild(0)) CountToComplete = markers->childCount();
    ShowCount();
}

void RollerRoadTrigger6::ShowCount() {
    if (CountText) MenuKit::SetText(CountText, std::to_string(CurrentBoxesCount) + "/" + std::to_string(CountToComplete));
}

void RollerRoadTrigger6::OnTriggerEntered(Collider& other) {
    if (other.sceneObject().CompareTag(kMarkerTag)) {
        ++CurrentBoxesCount;
        // A hidden marker cannot enter again and be counted twice. With five markers the text goes
        // from "0/5" to "1/5", and the fifth one calls JobDone.
        other.sceneObject().SetActive(false);
        ShowCount();
    }
    if (CurrentBoxesCount >= CountToComplete && ConnTaskScript) ConnTaskScript->JobDone();
}

} // namespace gw
