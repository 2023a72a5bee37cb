#include "platform/ui/UiButton.h"

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(UiButton) {
    type.Field("interactable", &UiButton::interactable)
        .Field("target", &UiButton::target)
        .Field("method", &UiButton::method)
        .Field("pressedTint", &UiButton::pressedTint)
        .Method("Click", &UiButton::Click);
}

void UiButton::Click() {
    if (!interactable) return;
    // A handler may switch the button off or load a scene: run from a copy.
    std::vector<Handler> run = handlers_;
    for (auto& h : run) h();
    if (target && !method.empty() && !target->CallMethod(method))
        Log::Warning("button \"" + sceneObject().name() + "\": " + method + " is not a method of its target");
}

} // namespace gw
