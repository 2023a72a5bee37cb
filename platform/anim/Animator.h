#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// A state-machine animator reduced to what the game uses: its enabled switch, the name of
/// its current state and the last trigger set. It moves nothing by itself.
class Animator : public Component {
    GW_COMPONENT(Animator)
public:
    std::string state;    ///< current state name (level data)
    std::string trigger;  ///< last trigger set, until reset

    void Play(std::string stateName) { state = std::move(stateName); }
    void SetTrigger(std::string name) { trigger = std::move(name); }
    void ResetTrigger() { trigger.clear(); }
};

} // namespace gw
