#include "ads/KRVTools.h"

#include "platform/io/Log.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(KRVTools) {}

namespace {
constexpr const char* kHostName = "KRVTools";

bool AnotherHostExists(const GameObject& self) {
    for (auto& o : self.world().objects())
        if (o.get() != &self && !o->destroyed() && o->name() == kHostName) return true;
    return false;
}
} // namespace

void KRVTools::OnCreate() {
    if (AnotherHostExists(gameObject())) {
        world().Destroy(gameObject());
        return;
    }
    gameObject().setName(kHostName);
    world().KeepAcrossLoads(gameObject());
}

void KRVTools::ShowToast(const std::string& msg, int fontSize) { Log::Info(msg); }

} // namespace gw
