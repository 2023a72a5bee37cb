/*
 * Builds a Bullet triangle-mesh shape from the corner list, with the scale multiplied into each
 * corner, and gives the short key that stands for that list when edits are looked for.
 */
#include "platform/physics/MeshCollider.h"

#include <memory>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/io/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

// A base class, listed first, so that the mesh exists before Bullet's constructor builds its tree
// from it and is freed only after the shape's own destructor.
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};

/// A triangle-mesh shape that owns its triangles (Bullet's shape only refers to them).
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshStorage{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

} // namespace

GW_REGISTER(MeshCollider) { type.Base<Collider>().Field("triangles", &MeshCollider::triangles); }

btCollisionShape* MeshCollider::CreateShape(Vector3 scale) const {
    // Whole triangles only: 7 corners give 2, and the corner at index 6 is left out.
    size_t count = triangles.size() / 3;
    if (triangles.size() % 3 != 0)
        Log::Warning("MeshCollider on '" + sceneObject().name() + "': " + std::to_string(triangles.size()) +
                     " corners is not a whole number of triangles; the last " +
                     std::to_string(triangles.size() % 3) + " are ignored");
    if (count == 0) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < count; ++i)
        mesh->addTriangle(ToBt(Vector3::Scale(triangles[3 * i], scale)), ToBt(Vector3::Scale(triangles[3 * i + 1], scale)),
                          ToBt(Vector3::Scale(triangles[3 * i + 2], scale)));
    return new OwnedMeshShape(std::move(mesh));
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    // front() on an empty vector is undefined, so an empty list gives four zeros.
    Vector3 first = triangles.empty() ? Vector3{} : triangles.front();
    return {static_cast<float>(triangles.size()), first.x, first.y, first.z};
}

} // namespace gw
