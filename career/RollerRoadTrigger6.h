#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class CarTask6;
class Collider;
class TextMesh;

/// The road roller's counter: a trigger on the roller that counts the road markers
/// ("Roller") it rolls over, hides each, and completes the drive task once all are rolled.
/// The markers are the children of the first child of the drive task's object. A count
/// text, when the level gives one, shows the markers rolled of how many ("2/5").
class RollerRoadTrigger6 : public Component {
    GW_COMPONENT(RollerRoadTrigger6)
public:
    static constexpr std::string_view kMarkerTag = "Roller";

    CarTask6* ConnTaskScript = nullptr;       ///< set by the drive task
    SceneObject* RollerDrumCollObj = nullptr;  ///< the drum's collider, on while counting
    int CountToComplete = 0;
    int CurrentBoxesCount = 0;
    TextMesh* CountText = nullptr;  ///< level data, optional: "rolled/total"

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEntered(Collider& other) override;

private:
    void ShowCount();
};

} // namespace gw
