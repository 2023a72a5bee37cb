#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace gw {

/// The pause menu as the rest of a level reaches it: the money ledger operations, which also
/// show the new balance, on the sibling object named "PauseMenu" (MenuKit::FindPauseMenu).
/// The pause menu itself lives in shell/, above the vehicles and career menus that charge
/// and credit money, so those hold this base.
class PauseMenuBase : public Component {
public:
    static constexpr std::string_view kObjectName = "PauseMenu";

    virtual void AddMoney(int HowMuchToAdd) = 0;
    virtual void SubtractMoney(int HowMuchToSubtract) = 0;
};

} // namespace gw
