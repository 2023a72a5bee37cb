/*
 * Drains a container while it is tilted inside this trigger zone. Entering reads the fill from the
 * mesh's z scale and arms the zone; each physics step then compares the tilt with RotationValue
 * and pours or pauses, and leaving or running empty disarms it. CanDropMaterial carries that state
 * from the trigger callbacks to OnPhysicsStep.
 */
#include "machines/EmptyMaterialTruck6.h"

#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(EmptyMaterialTruck6) {
    type.Field("MaterialLevelTruck", &EmptyMaterialTruck6::MaterialLevelTruck)
        .Field("FillRate", &EmptyMaterialTruck6::FillRate)
        .Field("MaterialPourEffect", &EmptyMaterialTruck6::MaterialPourEffect)
        .Field("Dumper", &EmptyMaterialTruck6::Dumper)
        .Field("Excavator", &EmptyMaterialTruck6::Excavator)
        .Field("Loader", &EmptyMaterialTruck6::Loader)
        .Field("RotationToCheckObject", &EmptyMaterialTruck6::RotationToCheckObject)
        .Field("RotationValue", &EmptyMaterialTruck6::RotationValue)
        .Field("PourSpeed", &EmptyMaterialTruck6::PourSpeed);
}

void EmptyMaterialTruck6::ValidateLevelData() const {
    if (!RotationToCheckObject) throw DataError("RotationToCheckObject: the zone needs the tilting container");
    if (!MaterialLevelTruck) throw DataError("MaterialLevelTruck: the zone needs the container's material mesh");
}

void EmptyMaterialTruck6::OnCreate() { ApplyKindPreset(); }

void EmptyMaterialTruck6::ApplyKindPreset() {
    struct Preset {
        bool EmptyMaterialTruck6::*flag;
        float rotation, speed;
    };
    static constexpr Preset kPresets[] = {
        {&EmptyMaterialTruck6::Dumper, -0.2f, 0.04f},
        {&EmptyMaterialTruck6::Excavator, -0.4f, 0.2f},
        {&EmptyMaterialTruck6::Loader, 0.5f, 0.2f},
    };
    // The first flag set wins, in table order, and its values replace RotationValue and PourSpeed;
    // with no flag set both stay as they were.
    for (const Preset& p : kPresets) {
        if (!(this->*p.flag)) continue;
        RotationValue = p.rotation;
        PourSpeed = p.speed;
        return;
    }
}

void EmptyMaterialTruck6::OnTriggerEntered(Collider& other) {
    if (&other.transform() != RotationToCheckObject) return;
    if (MaterialLevelTruck) FillRate = MaterialLevelTruck->localScale().z;
    CanDropMaterial = true;
}

void EmptyMaterialTruck6::OnTriggerExited(Collider& other) {
    if (&other.transform() != RotationToCheckObject) return;
    CanDropMaterial = false;
    // Once disarmed, OnPhysicsStep returns early and could not stop the effect, so it is stopped
    // here.
    StopPour();
}

void EmptyMaterialTruck6::OnPhysicsStep() {
    if (!CanDropMaterial) return;
    if (FillRate <= 0) {
        StopPour();
        FillRate = 0;
        CanDropMaterial = false;
        return;
    }
    switch (TiltSide()) {
    case 1: Pour(world().time().fixedDeltaTime); break;
    case -1: StopPour(); break;
    default: break;
    }
}

int EmptyMaterialTruck6::TiltSide() const {
    if (!RotationToCheckObject || RotationValue == 0) return 0;
    // This is the quaternion's x component, not degrees: for a turn about x alone it is the sine
    // of half the angle, so 0.5 is reached at 60 degrees. The sign of RotationValue picks the
    // side: with -0.2, a tilt of -0.3 pours and -0.1 stops.
    float q = RotationToCheckObject->localRotation().x;
    if (q == RotationValue) return 0;
    bool past = RotationValue < 0 ? q < RotationValue : q > RotationValue;
    return past ? 1 : -1;
}

void EmptyMaterialTruck6::Pour(float dt) {
    // At a PourSpeed of 0.2, a fill of 1 lasts 5 seconds.
    FillRate -= PourSpeed * dt;
    if (MaterialLevelTruck) MaterialLevelTruck->setLocalScale({1, 1, FillRate});
    if (MaterialPourEffect && !MaterialPourEffect->isEmitting()) MaterialPourEffect->Play();
}

void EmptyMaterialTruck6::StopPour() {
    if (MaterialPourEffect) MaterialPourEffect->Stop();
}

} // namespace gw
