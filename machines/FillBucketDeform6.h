#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class ParticleEffect;
class Transform;

/// A digging bucket: while it touches ground tagged "Deform" it fills by 0.1 per physics
/// step, shown by its material mesh whose local z scale is the level. Each step of digging
/// goes on from the mesh's level, so a dumping zone that emptied the same mesh hands its
/// level back to the bucket. The full notice shows while the bucket is
/// full and digs on, and goes as soon as the level drops below full (poured out).
class FillBucketDeform6 : public Component {
    GW_COMPONENT(FillBucketDeform6)
public:
    static constexpr float kFillPerStep = 0.1f;

    Transform* ObjToScale = nullptr;        ///< the material mesh; local z scale = level
    float FillRate = 0;                     ///< current level, 0 empty, 1 full (may reach 1.1)
    ParticleEffect* DustEffect = nullptr;   ///< played when digging starts
    SceneObject* BucketFullNotice = nullptr; ///< shown when a full bucket digs on, hidden once not full

    void OnStart() override;
    void OnDisable() override;
    void OnCollisionStarted(const Collision& collision) override;
    void OnCollisionContinued(const Collision& collision) override;
    void OnPhysicsStep() override;

    /// One step of digging.
    void Fill();

    /// The bucket's level as shown: the material mesh's, which a dumping zone lowers, or the
    /// bucket's own without a mesh.
    float Level() const;

private:
    static bool IsDiggable(const Collision& collision);
};

} // namespace gw
