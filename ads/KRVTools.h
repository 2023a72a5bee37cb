#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// The notice host: the object that shows the gateway's toasts and notice panels. Its object
/// is named "KRVTools"; there is one per process, kept across scene loads.
class KRVTools : public Component {
    GW_COMPONENT(KRVTools)
public:
    void OnCreate() override;
    /// Shows a short message at fontSize; the text is written to the debug log. (The on-screen
    /// toast panel comes with the notice panels.)
    void ShowToast(const std::string& msg, int fontSize);
};

} // namespace gw
