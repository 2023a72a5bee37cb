/*
 * Registers and validates a renderer's scene data and derives its boxes in local and world space.
 * The shape fields give the local box, which the transform's pose turns into a world box. That
 * world box is cached with a key of the pose stamp and shape fields, so a change to either is
 * noticed at the next bounds() call. Enabling and disabling add the renderer to CameraSystem and
 * take it out.
 */
#include "platform/render/Renderer.h"

#include <cctype>
#include <cmath>

#include "platform/render/CameraSystem.h"
#include "platform/render/EnumNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

const EnumNames<PrimitiveMesh> kMeshNames = {
    {"box", PrimitiveMesh::Box},         {"cylinder", PrimitiveMesh::Cylinder},
    {"sphere", PrimitiveMesh::Sphere},   {"plane", PrimitiveMesh::Plane},
    {"capsule", PrimitiveMesh::Capsule}, {"model", PrimitiveMesh::Model},
};

} // namespace

void FieldCodec<PrimitiveMesh>::Decode(const nlohmann::json& j, PrimitiveMesh& out, LoadContext&) {
    out = DecodeEnumName(j, kMeshNames, TypeName());
}

nlohmann::json FieldCodec<PrimitiveMesh>::Encode(PrimitiveMesh m) { return EncodeEnumName(m, kMeshNames); }

// Color and emission are registered as properties because they live inside the material, not in
// members of the renderer itself.
GW_REGISTER(Renderer) {
    type.Field("mesh", &Renderer::mesh)
        .Field("size", &Renderer::size)
        .Field("center", &Renderer::center)
        .Field("model", &Renderer::model)
        .Field("texture", &Renderer::texture)
        .Field("textureTile", &Renderer::textureTile)
        .Property<Color>(
            "color", [](const Renderer& r) { return r.material.color; },
            [](Renderer& r, Color c) { r.material.color = c; })
        .Property<Color>(
            "emission", [](const Renderer& r) { return r.material.emission(); },
            [](Renderer& r, Color c) { r.material.setEmission(c); })
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

void Renderer::ValidateLevelData() const {
    // Written as a negated >= so that NaN is refused too; a plain "< 0" test would let it through.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) throw DataError("size must not be negative");
    if (mesh == PrimitiveMesh::Model && model.empty()) throw DataError("mesh \"model\" needs a model path");
    if (!(textureTile >= 0)) throw DataError("textureTile must not be negative");
    // An empty texture passes, meaning none. The cast matters because isalnum is undefined for
    // negative char values.
    for (char c : texture)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            throw DataError("texture \"" + texture + "\" is not a texture name (letters, digits, - and _)");
}

Bounds Renderer::localBounds() const {
    Vector3 s = size;
    // A plane has no thickness, so whatever size.y holds must not reach the bounds.
    if (mesh == PrimitiveMesh::Plane) s.y = 0;
    return Bounds(center, s);
}

bool Renderer::Encloses(Vector3 worldPoint) const {
    if (!bounds().Contains(worldPoint)) return false;  // the cheap test first
    Bounds local = localBounds();
    // The inverse transform undoes scale as well as rotation, so the point can be compared with
    // the unscaled local half-extents.
    Vector3 p = transform().InverseTransformPoint(worldPoint) - local.center;
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(p[a]) < local.extents[a])) return false;
    return true;
}

// A NaN in a shape field never equals itself, so such a key never matches and the bounds are
// derived again on each call.
bool Renderer::BoundsKey::Matches(const BoundsKey& o) const {
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return poseStamp == o.poseStamp && mesh == o.mesh && same(size, o.size) && same(center, o.center);
}

bool Renderer::boundsCurrent() const { return boundsKnown_ && CurrentKey().Matches(boundsKey_); }

Vector3 Renderer::WorldCentre() const { return transform().TransformPoint(localBounds().center); }

// With half-extents (3, 0, 4) and unit scale the length is 5 and the result about 5.0051.
float Renderer::BoundsRadius() const {
    // Each half-extent of the rotated box is a sum of the scaled local half-extents times the
    // absolute entries of one row of the rotation, at most the length of those half-extents;
    // widened well past float rounding.
    return Vector3::Scale(localBounds().extents, transform().lossyScale()).magnitude() * 1.001f + 1e-4f;
}

Bounds Renderer::bounds() const {
    BoundsKey key = CurrentKey();
    if (!boundsKnown_ || !key.Matches(boundsKey_)) {
        // The cached box and its key must be replaced together, or a later call would take an old
        // box for a current one.
        bounds_ = ComputeBounds();
        boundsKey_ = key;
        boundsKnown_ = true;
    }
    return bounds_;
}

Bounds Renderer::ComputeBounds() const {
    // The box through rotation and scale: each world half-extent is the sum of the local
    // half-extents projected on that axis.
    const Transform& t = transform();
    Bounds local = localBounds();
    Vector3 e = Vector3::Scale(local.extents, t.lossyScale());
    Quaternion q = t.rotation();
    // For example, half-extents (1, 0.5, 2) turned 90 degrees about Y put the 2 along world X and
    // the 1 along world Z, giving half (2, 0.5, 1) and a box of size (4, 1, 2). Absolute values
    // keep negative components from cancelling.
    Vector3 axes[3] = {q * Vector3::right() * e.x, q * Vector3::up() * e.y, q * Vector3::forward() * e.z};
    Vector3 half;
    for (Vector3 a : axes) half += Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    return Bounds(t.TransformPoint(local.center), half * 2.0f);
}

void Renderer::OnEnable() { world().system<CameraSystem>().Add(*this); }

void Renderer::OnDisable() {
    if (auto* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

} // namespace gw
