#pragma once
#include <vector>

#include "platform/render/TextMesh.h"

namespace gw {

class SceneObject;
class Transform;

/// The loads and placement points of a lifting job, shared by the lift task and the
/// dual-machine task: load i is the i-th child of LiftObjectsHolder (its first child the
/// guide mark), placement point i the i-th child of PlacementPointHolder. One point and one
/// guide mark are shown at a time; each placement point reports "EnableNextGuideMark" to the
/// task object, which moves the highlight on. A job with a count text shows how many loads
/// are set down of how many ("1/3") from its start.
///
/// A task takes it as a second base beside its component base; RegisterLiftJobFields adds
/// the fields to the task's registered type.
class LiftJob {
public:
    int PlacedObjectCount = 0;
    int TotalObjectsToPlace = 0;
    std::vector<SceneObject*> LiftObjGuideMark;
    std::vector<SceneObject*> PlacementPoints;
    Transform* PlacementPointHolder = nullptr;  ///< level data
    Transform* LiftObjectsHolder = nullptr;     ///< level data
    TextMesh* PlacedCountText = nullptr;        ///< level data, optional: "placed/total"

protected:
    /// Pairs the points with the loads' guide marks, connects each point to `task` and shows
    /// the first pair. Nothing happens unless both holders are set.
    void SetUpPlacementPoints(SceneObject& task);
    /// Hides the current pair and counts it placed; true when that was the last one,
    /// otherwise shows the next pair.
    bool AdvanceToNextLoad();
    bool AllPlaced() const { return PlacedObjectCount >= TotalObjectsToPlace; }

private:
    void ShowPlacedCount();
    static SceneObject* At(const std::vector<SceneObject*>& list, int i);
    void ShowPair(int i, bool shown);
};

/// Adds the LiftJob fields to a task type T that derives from LiftJob.
template <class T, class Builder> void RegisterLiftJobFields(Builder& type) {
    type.template Field<int>("PlacedObjectCount", &T::PlacedObjectCount)
        .template Field<int>("TotalObjectsToPlace", &T::TotalObjectsToPlace)
        .template Field<std::vector<SceneObject*>>("LiftObjGuideMark", &T::LiftObjGuideMark)
        .template Field<std::vector<SceneObject*>>("PlacementPoints", &T::PlacementPoints)
        .template Field<Transform*>("PlacementPointHolder", &T::PlacementPointHolder)
        .template Field<Transform*>("LiftObjectsHolder", &T::LiftObjectsHolder)
        .template Field<TextMesh*>("PlacedCountText", &T::PlacedCountText);
}

} // namespace gw
