#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Switches a list of objects off every time its own object is switched on.
class DisableObjets6 : public Component {
    GW_COMPONENT(DisableObjets6)
public:
    std::vector<SceneObject*> ObjectToDisable;  ///< switched off in list order

    void OnEnable() override;
};

} // namespace gw
