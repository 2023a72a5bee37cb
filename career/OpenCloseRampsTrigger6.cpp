/*
 * Reports the connected lift task as done when a suitably tagged object enters, then deactivates
 * its own object, even if no task is connected.
 */
#include "career/OpenCloseRampsTrigger6.h"

#include "career/CraneTask6.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(OpenCloseRampsTrigger6) {
    type.Field("ConnectedCraneTaskScript", &OpenCloseRampsTrigger6::ConnectedCraneTaskScript);
}

void OpenCloseRampsTrigger6::OnTriggerEntered(Collider& other) {
    if (!other.sceneObject().CompareTag(kRampsTag)) return;
    if (ConnectedCraneTaskScript) ConnectedCraneTaskScript->JobDone();
    sceneObject().SetActive(false);
}

} // namespace gw
