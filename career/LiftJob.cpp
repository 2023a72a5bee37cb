/*
 * Pairs the loads of a lifting job with their placement points and moves the highlight along the
 * pairs. SetUpPlacementPoints comes first, filling two lists that share an index.
 * PlacedObjectCount is both the number of loads placed and the index of the pair on show.
 */
#include "career/LiftJob.h"

#include <string>

#include "core/MenuKit.h"
#include "machines/PlaceLiftObject6.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"

namespace gw {

void LiftJob::SetUpPlacementPoints(SceneObject& task) {
    if (!PlacementPointHolder || !LiftObjectsHolder) return;
    TotalObjectsToPlace = PlacementPointHolder->childCount();
    PlacementPoints.assign(static_cast<size_t>(TotalObjectsToPlace), nullptr);
    LiftObjGuideMark.assign(static_cast<size_t>(TotalObjectsToPlace), nullptr);
    for (int i = 0; i < TotalObjectsToPlace; ++i) {
        SceneObject& point = PlacementPointHolder->GetChild(i)->sceneObject();
        PlacementPoints[static_cast<size_t>(i)] = &point;
        if (auto* place = point.GetComponent<PlaceLiftObject6>()) place->ConnectedTaskObject = &task;
        // The points set the total: with 3 points and 2 loads, index 2 gets a null mark and a
        // warning, and its point is later shown alone.
        Transform* load = i < LiftObjectsHolder->childCount() ? LiftObjectsHolder->GetChild(i) : nullptr;
        Transform* mark = load && load->childCount() > 0 ? load->GetChild(0) : nullptr;
        if (!mark) Log::Warning("lift job '" + task.name() + "': placement point " + std::to_string(i) + " has no load with a guide mark");
        LiftObjGuideMark[static_cast<size_t>(i)] = mark ? &mark->sceneObject() : nullptr;
    }
    ShowPair(0, true);
    ShowPlacedCount();
}

bool LiftJob::AdvanceToNextLoad() {
    // Hidden before the count moves, while it still names the current pair. With 3 points, the
    // third call hides pair 2, counts 3 and returns true.
    ShowPair(PlacedObjectCount, false);
    ++PlacedObjectCount;
    ShowPlacedCount();
    if (AllPlaced()) return true;
    ShowPair(PlacedObjectCount, true);
    return false;
}

void LiftJob::ShowPlacedCount() {
    if (PlacedCountText)
        MenuKit::SetText(PlacedCountText, std::to_string(PlacedObjectCount) + "/" + std::to_string(TotalObjectsToPlace));
}

SceneObject* LiftJob::At(const std::vector<SceneObject*>& list, int i) {
    // An index outside the list gives null, so showing pair 0 of an empty job does nothing.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

void LiftJob::ShowPair(int i, bool shown) {
    for (SceneObject* o : {At(PlacementPoints, i), At(LiftObjGuideMark, i)})
        if (o) o->SetActive(shown);
}

} // namespace gw
