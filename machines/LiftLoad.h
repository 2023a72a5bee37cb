#pragma once
#include <string>

namespace gw {

class SceneObject;
class Transform;

/// The layout of a load that a crane hook lifts: child 0 its guide mark (a trigger tagged
/// "LiftObject"), child 1 its fake rope, child 2 the collider that is tagged "LiftObject"
/// while it hangs on a hook and "Untagged" once placed. Missing children are skipped, so a
/// load with a faulty layout is handled without a crash (its parts just do not show).
struct LiftLoad {
    static constexpr int kGuideMark = 0;
    static constexpr int kFakeRope = 1;
    static constexpr int kCollider = 2;

    static SceneObject* Child(Transform& load, int index);
    static SceneObject* FakeRope(Transform& load) { return Child(load, kFakeRope); }
    /// Tags the load's collider child.
    static void Tag(Transform& load, const std::string& tag);
    /// Puts every direct child of the load on `layer`.
    static void SetLayer(Transform& load, int layer);
    /// Shows or hides an optional object.
    static void Show(SceneObject* object, bool shown);
};

} // namespace gw
