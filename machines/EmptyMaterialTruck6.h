#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class ParticleEffect;
class Transform;

/// A dumping zone (a trigger): a loaded bucket or dumper body inside it pours its material
/// while tilted past a threshold, losing PourSpeed of level per second and playing the pour
/// stream. The tilt is the x component of the container's local rotation quaternion; a
/// negative threshold pours below it, a positive one above it.
class EmptyMaterialTruck6 : public Component {
    GW_COMPONENT(EmptyMaterialTruck6)
public:
    Transform* MaterialLevelTruck = nullptr;     ///< the pouring container's material mesh; local z scale = level
    float FillRate = 0;
    bool CanDropMaterial = false;                ///< the container is inside the zone
    ParticleEffect* MaterialPourEffect = nullptr;
    bool Dumper = false;                         ///< kind flags: the first set applies its preset
    bool Excavator = false;
    bool Loader = false;
    Transform* RotationToCheckObject = nullptr;  ///< the tilting container; its collider enters the zone
    float RotationValue = 0;                     ///< threshold on the local rotation's x component
    float PourSpeed = 0;                         ///< level lost per second while pouring

    void OnCreate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
    void OnPhysicsStep() override;
    void ValidateLevelData() const override;

private:
    void ApplyKindPreset();
    /// +1 tilted past the threshold, -1 back from it, 0 at it (or with a 0 threshold).
    int TiltSide() const;
    void Pour(float dt);
    void StopPour();
};

} // namespace gw
