#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class TextMesh;

/// The balance on the driving screen: the "Money" key in "n0" on the 3D text of its object,
/// refreshed when the balance changes (a reward, a purchase, a refill). A balance not yet
/// written shows the starting balance, which is what the pause menu grants the first time it
/// opens. The text is only rebuilt on a change, so a steady frame costs no string.
class MoneyDisplay6 : public Component {
    GW_COMPONENT(MoneyDisplay6)
public:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show(bool always);

    TextMesh* text_ = nullptr;
    int32_t shown_ = 0;
};

} // namespace gw
