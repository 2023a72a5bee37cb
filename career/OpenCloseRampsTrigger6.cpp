/*
 * Calls JobDone on the linked crane task when a collider with the ramps tag enters, then
 * deactivates its own object so that one contact ends the matter.
 */
#include "career/OpenCloseRampsTrigger6.h"

#include "career/CraneTask6.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace gw {

GW_REGISTER(OpenCloseRampsTrigger6) {
    type.Field("ConnectedCraneTaskScript", &OpenCloseRampsTrigger6::ConnectedCraneTaskScript);
}

void OpenCloseRampsTrigger6::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(kRampsTag)) return;
    if (ConnectedCraneTaskScript) ConnectedCraneTaskScript->JobDone();
    gameObject().SetActive(false);
}

} // namespace gw
