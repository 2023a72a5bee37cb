/*
 * Finds the component that pays a given reward by searching the world's objects, and supplies the
 * reward names used in the warning when none is found.
 */
#include "core/VideoReward.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

std::string_view NameOf(VideoReward reward) {
    switch (reward) {
    case VideoReward::Refuel: return "refuel";
    case VideoReward::PumpFill: return "free fill at the pump";
    case VideoReward::CarFuel: return "free fill in the vehicle";
    case VideoReward::LevelStart: return "free level start";
    case VideoReward::Vehicle: return "free vehicle";
    }
    return "?";
}

// Returns right after the first match, so one video pays once even if several payers are active,
// and the loops do not go on over lists that the payout may have changed.
bool VideoRewardPayer::PayFirst(World& world, VideoReward reward, std::string_view who) {
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            // Payers share no component base, so the cast tests each component for the interface
            // and gives null for the rest.
            auto* payer = dynamic_cast<VideoRewardPayer*>(c.get());
            if (payer && c->isActiveAndEnabled() && !c->destroyed() && payer->reward() == reward) {
                payer->PayReward();
                return true;
            }
        }
    }
    Log::Warning(std::string(who) + ": nothing active pays the " + std::string(NameOf(reward)) + " reward");
    return false;
}

} // namespace gw
