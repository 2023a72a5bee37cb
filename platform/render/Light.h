#pragma once
#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Written in scene data as "directional", "point" or "spot".
enum class LightType { Directional, Point, Spot };

template <> struct FieldCodec<LightType> {
    static const char* TypeName() { return "\"directional\", \"point\" or \"spot\""; }
    static void Decode(const nlohmann::json& j, LightType& out, LoadContext&);
    static nlohmann::json Encode(LightType t);
};

/// A light source. A directional light (the sun) shines along its transform's forward from
/// infinitely far away; a point light shines from its position out to `range`; a spot light
/// (a headlight) likewise, but only within a cone of `spotAngle` around its forward. Enabled lights
/// of active objects are listed by RenderSettings.
class Light : public Component {
    GW_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;   ///< multiplier of color; 0 is dark
    float range = 10;      ///< metres, point and spot lights
    float spotAngle = 30;  ///< degrees, the full angle of a spot light's cone
    bool shadows = false;  ///< casts shadows (drawn only while the shadow quality allows)

    /// The direction the light travels: the transform's forward.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSettings;
    int32_t listIndex_ = -1;  ///< slot in RenderSettings' list while enabled
};

} // namespace gw
