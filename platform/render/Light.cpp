/*
 * Maps light types to and from their scene names, registers a light's fields for scene data, and
 * keeps the light in RenderSettings' list while it is enabled. OnEnable and OnDisable are the pair
 * that maintain that listing.
 */
#include "platform/render/Light.h"

#include "platform/render/EnumNames.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

const EnumNames<LightType> kLightNames = {
    {"directional", LightType::Directional},
    {"point", LightType::Point},
    {"spot", LightType::Spot},
};

} // namespace

void FieldCodec<LightType>::Decode(const nlohmann::json& j, LightType& out, LoadContext&) {
    out = DecodeEnumName(j, kLightNames, TypeName());
}

nlohmann::json FieldCodec<LightType>::Encode(LightType t) { return EncodeEnumName(t, kLightNames); }

GW_REGISTER(Light) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { world().system<RenderSettings>().Add(*this); }

// Looks the settings up with findSystem and tests the result, since the system may be absent;
// there is then no list to leave.
void Light::OnDisable() {
    if (auto* s = world().findSystem<RenderSettings>()) s->Remove(*this);
}

} // namespace gw
