/*
 * Turns ground contact into bucket level. The first contact and each continued one go through
 * IsDiggable to Fill, which reads the level back from the mesh, adds a step and writes it out
 * again. The mesh, when set, is therefore the real store and FillRate a copy refreshed on digging.
 * The physics step only takes the notice down.
 */
#include "machines/FillBucketDeform6.h"

#include "core/MenuKit.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(FillBucketDeform6) {
    type.Field("ObjToScale", &FillBucketDeform6::ObjToScale)
        .Field("FillRate", &FillBucketDeform6::FillRate)
        .Field("DustEffect", &FillBucketDeform6::DustEffect)
        .Field("BucketFullNotice", &FillBucketDeform6::BucketFullNotice);
}

void FillBucketDeform6::OnStart() {
    if (ObjToScale) ObjToScale->sceneObject().SetActive(true);
}

void FillBucketDeform6::OnDisable() {
    if (ObjToScale) ObjToScale->sceneObject().SetActive(false);
}

bool FillBucketDeform6::IsDiggable(const Collision& collision) {
    // The ground is usually a static collider without a body: its own object carries the tag.
    const SceneObject* other = collision.collider ? &collision.collider->sceneObject() : collision.sceneObject;
    return other && other->CompareTag("Deform");
}

void FillBucketDeform6::OnCollisionStarted(const Collision& collision) {
    if (!IsDiggable(collision)) return;
    Fill();
    // An effect still playing from an earlier contact is left to run on.
    if (DustEffect && !DustEffect->isPlaying()) DustEffect->Play();
}

void FillBucketDeform6::OnCollisionContinued(const Collision& collision) {
    if (IsDiggable(collision)) Fill();
}

float FillBucketDeform6::Level() const { return ObjToScale ? ObjToScale->localScale().z : FillRate; }

void FillBucketDeform6::OnPhysicsStep() {
    // Pouring happens elsewhere, through the shared mesh: the notice follows the level.
    if (BucketFullNotice && BucketFullNotice->activeSelf() && Level() < 1) MenuKit::Show(BucketFullNotice, false);
}

void FillBucketDeform6::Fill() {
    FillRate = Level();
    // There is no clamp: a level of 0.95 passes this test and ends near 1.05. The next call finds
    // the bucket full, adds nothing and shows the notice.
    if (FillRate < 1) {
        FillRate += kFillPerStep;
        if (ObjToScale) ObjToScale->setLocalScale({1, 1, FillRate});
    } else {
        MenuKit::Show(BucketFullNotice, true);
    }
}

} // namespace gw
