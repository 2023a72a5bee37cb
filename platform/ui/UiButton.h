#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// An interface button: a touch that begins on its element (or the elements inside it) and
/// ends there clicks it; a pointer press that is no touch clicks it at once. A click runs
/// the handlers added in code, then the method named in level data on `target`.
/// While held, its image shows `pressedTint`.
class UiButton : public Component {
    GW_COMPONENT(UiButton)
public:
    bool interactable = true;
    Component* target = nullptr;  ///< level data: the component whose method a click calls
    std::string method;           ///< level data: that method's name (no argument)
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};

    using Handler = std::function<void()>;
    void AddClickHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
    /// Runs the click as a finger lifted on the button would.
    void Click();
    bool pressed() const { return pressed_; }

private:
    friend class UiSystem;
    std::vector<Handler> handlers_;
    bool pressed_ = false;
};

} // namespace gw
